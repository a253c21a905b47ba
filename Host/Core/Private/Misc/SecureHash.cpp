#include "Misc/SecureHash.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	constexpr uint32 RoundConstants[64] = {
	    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
	constexpr uint32 Shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
	                               5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
	                               4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
	                               6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

	uint32 RotateLeft(uint32 Value, uint32 Count)
	{
		return (Value << Count) | (Value >> (32 - Count));
	}

	FString ToHex(const uint8* Bytes, int32 Count)
	{
		FString Hex;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Hex += FString::Printf(TEXT("%02x"), Bytes[Index]);
		}
		return Hex;
	}
} // namespace

FMD5::FMD5()
{
	State[0] = 0x67452301;
	State[1] = 0xefcdab89;
	State[2] = 0x98badcfe;
	State[3] = 0x10325476;
	std::memset(Buffer, 0, sizeof(Buffer));
}

void FMD5::Transform(const uint8* Block)
{
	uint32 Words[16];
	for (int32 Index = 0; Index < 16; ++Index)
	{
		Words[Index] = uint32(Block[Index * 4]) | (uint32(Block[Index * 4 + 1]) << 8) |
		               (uint32(Block[Index * 4 + 2]) << 16) | (uint32(Block[Index * 4 + 3]) << 24);
	}
	uint32 A = State[0], B = State[1], C = State[2], D = State[3];
	for (uint32 Step = 0; Step < 64; ++Step)
	{
		uint32 F = 0;
		uint32 G = 0;
		if (Step < 16)
		{
			F = (B & C) | (~B & D);
			G = Step;
		}
		else if (Step < 32)
		{
			F = (D & B) | (~D & C);
			G = (5 * Step + 1) % 16;
		}
		else if (Step < 48)
		{
			F = B ^ C ^ D;
			G = (3 * Step + 5) % 16;
		}
		else
		{
			F = C ^ (B | ~D);
			G = (7 * Step) % 16;
		}
		const uint32 Next = D;
		D = C;
		C = B;
		B = B + RotateLeft(A + F + RoundConstants[Step] + Words[G], Shifts[Step]);
		A = Next;
	}
	State[0] += A;
	State[1] += B;
	State[2] += C;
	State[3] += D;
}

void FMD5::Update(const uint8* Input, uint64 InputLen)
{
	uint64 Used = (BitCount / 8) % 64;
	BitCount += InputLen * 8;
	uint64 Offset = 0;
	while (Offset < InputLen)
	{
		const uint64 Take = std::min<uint64>(64 - Used, InputLen - Offset);
		std::memcpy(Buffer + Used, Input + Offset, size_t(Take));
		Used += Take;
		Offset += Take;
		if (Used == 64)
		{
			Transform(Buffer);
			Used = 0;
		}
	}
}

void FMD5::Final(uint8* Digest)
{
	const uint64 MessageBits = BitCount;
	const uint8 Padding = 0x80;
	Update(&Padding, 1);
	const uint8 Zero = 0;
	while ((BitCount / 8) % 64 != 56)
	{
		Update(&Zero, 1);
	}
	uint8 Length[8];
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Length[Index] = uint8(MessageBits >> (8 * Index));
	}
	Update(Length, 8);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		for (int32 Byte = 0; Byte < 4; ++Byte)
		{
			Digest[Index * 4 + Byte] = uint8(State[Index] >> (8 * Byte));
		}
	}
	*this = FMD5();
}

FString FMD5::HashAnsiString(const TCHAR* String)
{
	std::string Narrow;
	for (const TCHAR* C = String; C && *C; ++C)
	{
		Narrow.push_back(char(uint8(*C)));
	}
	return HashBytes(reinterpret_cast<const uint8*>(Narrow.data()), Narrow.size());
}

FString FMD5::HashBytes(const uint8* Input, uint64 InputLen)
{
	FMD5 Md5;
	Md5.Update(Input, InputLen);
	uint8 Digest[16];
	Md5.Final(Digest);
	return ToHex(Digest, 16);
}

void FMD5Hash::Set(FMD5& Md5)
{
	Md5.Final(Bytes);
	bIsValid = true;
}

FMD5Hash FMD5Hash::HashFile(const TCHAR* Filename)
{
	FMD5Hash Hash;
	std::ifstream File(std::string(TCHAR_TO_UTF8(Filename)), std::ios::binary);
	if (!File)
	{
		return Hash;
	}
	FMD5 Md5;
	std::vector<char> Chunk(1 << 16);
	while (File)
	{
		File.read(Chunk.data(), std::streamsize(Chunk.size()));
		Md5.Update(reinterpret_cast<const uint8*>(Chunk.data()), uint64(File.gcount()));
	}
	if (File.bad())
	{
		return Hash;
	}
	Hash.Set(Md5);
	return Hash;
}

bool operator==(const FMD5Hash& A, const FMD5Hash& B)
{
	return A.bIsValid == B.bIsValid && std::memcmp(A.Bytes, B.Bytes, 16) == 0;
}

FString LexToString(const FMD5Hash& Hash)
{
	return Hash.IsValid() ? ToHex(Hash.GetBytes(), 16) : FString();
}
