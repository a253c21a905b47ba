#include "OstraNameHash.h"

#include <cstring>

namespace ostra
{
	namespace
	{
		inline uint32_t Rotl(uint32_t X, int R)
		{
			return (X << R) | (X >> (32 - R));
		}
	} // namespace

	uint32_t Murmur3_32(const void* Data, size_t Size, uint32_t Seed)
	{
		const uint8_t* Bytes = static_cast<const uint8_t*>(Data);
		const size_t Blocks = Size / 4;
		const uint32_t C1 = 0xcc9e2d51;
		const uint32_t C2 = 0x1b873593;
		uint32_t H = Seed;
		for (size_t i = 0; i < Blocks; ++i)
		{
			uint32_t K;
			std::memcpy(&K, Bytes + 4 * i, 4); // little-endian hosts only, as the library ships
			K *= C1;
			K = Rotl(K, 15);
			K *= C2;
			H ^= K;
			H = Rotl(H, 13);
			H = H * 5 + 0xe6546b64;
		}
		const uint8_t* Tail = Bytes + 4 * Blocks;
		uint32_t K = 0;
		switch (Size & 3)
		{
		case 3:
			K ^= static_cast<uint32_t>(Tail[2]) << 16;
			[[fallthrough]];
		case 2:
			K ^= static_cast<uint32_t>(Tail[1]) << 8;
			[[fallthrough]];
		case 1:
			K ^= Tail[0];
			K *= C1;
			K = Rotl(K, 15);
			K *= C2;
			H ^= K;
		}
		H ^= static_cast<uint32_t>(Size);
		H ^= H >> 16;
		H *= 0x85ebca6b;
		H ^= H >> 13;
		H *= 0xc2b2ae35;
		H ^= H >> 16;
		return H;
	}

	uint32_t CryptomatteFromHash(uint32_t Hash)
	{
		const uint32_t Exponent = (Hash >> 23) & 0xFF;
		if (Exponent == 0 || Exponent == 0xFF)
		{
			Hash ^= 1u << 23;
		}
		return Hash;
	}
} // namespace ostra
