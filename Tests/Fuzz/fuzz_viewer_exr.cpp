// The viewer's EXR tile reader on arbitrary bytes: it may refuse them, never crash or leak.

#include "panorama/ExrReader.h"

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
	ostra::viewer::ReadExrRgba(data, size, 4096, rgba, width, height, error);
	return 0;
}
