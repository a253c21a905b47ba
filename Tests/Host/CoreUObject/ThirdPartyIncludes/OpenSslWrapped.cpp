// Parsed by a test that expects it to pass: the same include, wrapped as the engine's own modules wrap
// OpenSSL. Not built.

#include "UObject/ObjectMacros.h"

#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <openssl/rand.h>
THIRD_PARTY_INCLUDES_END
#undef UI

int main()
{
	unsigned char Byte = 0;
	return RAND_bytes(&Byte, 1) == 1 ? 0 : 1;
}
