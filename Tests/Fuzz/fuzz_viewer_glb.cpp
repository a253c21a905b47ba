// The viewer's GLB loader on arbitrary bytes: it may refuse them, never crash, hang or leak.

#include "model/GlbModel.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	try
	{
		ostra::viewer::LoadGlbBytes(std::vector<unsigned char>(data, data + size), "fuzz.glb");
	}
	catch (const std::runtime_error&)
	{
	}
	return 0;
}
