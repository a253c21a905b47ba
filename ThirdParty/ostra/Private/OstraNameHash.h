// The 32-bit name hash of the scene graph and the Cryptomatte id derived from it.

#pragma once

#include <cstddef>
#include <cstdint>

namespace ostra
{
	/** MurmurHash3, x86 32-bit variant. */
	uint32_t Murmur3_32(const void* Data, size_t Size, uint32_t Seed);

	/** A hash turned into a Cryptomatte id: read as a float it must be neither denormal/zero nor
	 * infinite/NaN, so bit 23 is flipped when the exponent bits are all zero or all one. */
	uint32_t CryptomatteFromHash(uint32_t Hash);
} // namespace ostra
