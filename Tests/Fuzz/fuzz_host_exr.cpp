// Host's EXR decoder, as the image wrapper runs it on note images and thumbnails from the service, on arbitrary
// bytes with the wrapper's limits: it may refuse them, never crash or leak, and what it decodes is the size its
// header declared.

#include "HostImageCodecs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FImageInfo Info;
	const bool bHeader = HostImageCodecs::ReadExrInfo(data, int64(size), Info);
	FImage Image;
	if (HostImageCodecs::DecodeExr(data, int64(size), Image) &&
	    (!bHeader || Image.SizeX != Info.SizeX || Image.SizeY != Info.SizeY ||
	     Image.RawData.Num() != Image.GetImageSizeBytes() || !HostImageCodecs::IsDecodable(Image)))
	{
		__builtin_trap();
	}
	return 0;
}
