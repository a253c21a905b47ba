// The companion library's EXR decode on arbitrary bytes, with the tiler's panorama limits: it may refuse them,
// never crash, leak or stop the program.

#include "OstraExr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<float> rgba;
	int width = 0;
	int height = 0;
	std::string error;
	ostra::DecodeExrRgba(data, size, ostra::PanoramaExrLimits(), rgba, width, height, error);
	return 0;
}
