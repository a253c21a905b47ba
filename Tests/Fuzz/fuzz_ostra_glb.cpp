// The companion library's GLB normaliser on arbitrary bytes: it returns a code, never throws or crashes.

#include "OstraGlb.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string normalised;
	ostra::NormalizeGlbBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz.glb", normalised);
	return 0;
}
