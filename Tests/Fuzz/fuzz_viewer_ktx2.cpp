// The viewer's KTX2 tile decoder on arbitrary bytes: it may refuse them, never crash or leak.

#include "panorama/TileDecoder.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	try
	{
		ostra::viewer::DecodeKtx2(std::vector<uint8_t>(data, data + size));
	}
	catch (const std::runtime_error&)
	{
	}
	return 0;
}
