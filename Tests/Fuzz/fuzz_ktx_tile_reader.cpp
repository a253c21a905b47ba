// The ktx tool's reader of tiles as the tiler writes them, on arbitrary bytes: it may pass them on to the
// general reader, never crash, read out of bounds or leak.

#include "ExrTileReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint16_t> rgba;
	int width = 0;
	int height = 0;
	ReadHalfRgbExr(data, size, rgba, width, height);
	return 0;
}
