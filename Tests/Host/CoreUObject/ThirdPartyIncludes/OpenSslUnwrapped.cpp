// Parsed by a test that expects it to fail: OpenSSL's headers included after the object macros, as a
// plug-in source would include them without the engine's wrapping. Not built.

#include "UObject/ObjectMacros.h"

#include <openssl/rand.h>

int main()
{
	unsigned char Byte = 0;
	return RAND_bytes(&Byte, 1) == 1 ? 0 : 1;
}
