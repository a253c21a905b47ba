// Lets a test make the platform's random generator fail. The plug-in calls OpenSSL's RAND_bytes
// exactly as it does on Windows; this definition in the test program takes precedence over the
// library's (the program's symbols come first in the dynamic lookup) and forwards to it unless
// the test asked for a failure.

#include <atomic>
#include <dlfcn.h>

namespace OstraLibTest
{
	std::atomic<bool> GRandomGeneratorFails{false};

	void SetRandomGeneratorFails(bool bFails)
	{
		GRandomGeneratorFails = bFails;
	}
} // namespace OstraLibTest

extern "C" int RAND_bytes(unsigned char* Buffer, int Count)
{
	if (OstraLibTest::GRandomGeneratorFails)
	{
		return 0;
	}
	using FRandBytes = int (*)(unsigned char*, int);
	static const FRandBytes Real = reinterpret_cast<FRandBytes>(dlsym(RTLD_NEXT, "RAND_bytes"));
	return Real ? Real(Buffer, Count) : 0;
}
