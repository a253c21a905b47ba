// The viewer's data-file reader on arbitrary text: it never throws, whatever the text holds.

#include "data/AnnotationData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	ostra::viewer::AnnotationReadResult result =
	    ostra::viewer::ParseAnnotationData(std::string(reinterpret_cast<const char*>(data), size));
	ostra::viewer::RescaleForModel(result.data, 0.5f, 1.0f);
	ostra::viewer::InitialViewDirection(result.data);
	return 0;
}
