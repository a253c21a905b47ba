// The sign-in listener's request parser on whatever a loopback client sends.

#include "Core/OstraAuthFlow.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 8192) // the listener reads at most this much of a request
	{
		return 0;
	}
	FOstraAuthFlow::ParseLoopbackBytes(data, static_cast<int32>(size), TEXT("fuzz-state"));
	return 0;
}
