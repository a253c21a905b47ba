/*
 * Wraps OpenSSL for SHA-256 digests and random bytes, and encodes and decodes base64 by hand. Both
 * encoders share one routine over the standard alphabet. Base64 pads its output, while Base64Url
 * drops the padding and swaps '+' and '/' for '-' and '_'. RandomToken passes random bytes through
 * Base64Url, and Sha256Hex formats the raw Sha256 digest. A failure inside OpenSSL shows up as an
 * empty string.
 */
#include "ServiceCrypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace OstraReview
{
	namespace
	{
		const char StandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

		// Turns each 3 bytes into 4 six-bit indices; a final 1 or 2 bytes give 2 or 3 characters,
		// plus '=' up to 4 when bPad is set. Example: "Ma" is 0x4D6100, which gives indices 19, 22
		// and 4, so "TWE", or "TWE=" when padded.
		std::string EncodeWith(const std::string& Bytes, const char* Alphabet, bool bPad)
		{
			std::string Out;
			size_t Index = 0;
			while (Index + 3 <= Bytes.size())
			{
				const unsigned Chunk = (unsigned(uint8_t(Bytes[Index])) << 16) |
				                       (unsigned(uint8_t(Bytes[Index + 1])) << 8) | unsigned(uint8_t(Bytes[Index + 2]));
				Out += Alphabet[(Chunk >> 18) & 63];
				Out += Alphabet[(Chunk >> 12) & 63];
				Out += Alphabet[(Chunk >> 6) & 63];
				Out += Alphabet[Chunk & 63];
				Index += 3;
			}
			const size_t Rest = Bytes.size() - Index;
			if (Rest > 0)
			{
				unsigned Chunk = unsigned(uint8_t(Bytes[Index])) << 16;
				if (Rest == 2)
				{
					Chunk |= unsigned(uint8_t(Bytes[Index + 1])) << 8;
				}
				Out += Alphabet[(Chunk >> 18) & 63];
				Out += Alphabet[(Chunk >> 12) & 63];
				if (Rest == 2)
				{
					Out += Alphabet[(Chunk >> 6) & 63];
				}
				if (bPad)
				{
					Out.append(3 - Rest, '=');
				}
			}
			return Out;
		}
	} // namespace

	std::string ServiceCrypto::Sha256(const std::string& Bytes)
	{
		unsigned char Digest[EVP_MAX_MD_SIZE];
		unsigned int Length = 0;
		// When the digest fails the result is empty, and Sha256Hex then returns an empty string as
		// well.
		if (EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Length, EVP_sha256(), nullptr) != 1)
		{
			return std::string();
		}
		return std::string(reinterpret_cast<const char*>(Digest), Length);
	}

	std::string ServiceCrypto::Sha256Hex(const std::string& Bytes)
	{
		static const char Hex[] = "0123456789abcdef";
		std::string Out;
		for (const char C : Sha256(Bytes))
		{
			Out += Hex[(uint8_t(C) >> 4) & 15];
			Out += Hex[uint8_t(C) & 15];
		}
		return Out;
	}

	std::string ServiceCrypto::Base64Url(const std::string& Bytes)
	{
		std::string Out = EncodeWith(Bytes, StandardAlphabet, false);
		for (char& C : Out)
		{
			C = C == '+' ? '-' : (C == '/' ? '_' : C);
		}
		return Out;
	}

	std::string ServiceCrypto::Base64(const std::string& Bytes)
	{
		return EncodeWith(Bytes, StandardAlphabet, true);
	}

	bool ServiceCrypto::DecodeBase64(const std::string& Text, std::string& OutBytes)
	{
		OutBytes.clear();
		// Only padded input passes this check, so an unpadded 3-character base64url text of 2
		// bytes is refused.
		if (Text.size() % 4 != 0)
		{
			return false;
		}
		unsigned Chunk = 0;
		int Bits = 0;
		size_t Padding = 0;
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			const char C = Text[Index];
			if (C == '=')
			{
				// Padding only at the very end, at most two characters.
				if (Index + 2 < Text.size() || ++Padding > 2)
				{
					return false;
				}
				continue;
			}
			// Any character that follows a '=' is refused, so "TW=E" fails.
			if (Padding > 0)
			{
				return false;
			}
			const char* Found = std::char_traits<char>::find(StandardAlphabet, 64, C);
			if (Found == nullptr)
			{
				return false;
			}
			// Chunk keeps shifting left and its high bits wrap away; only the low Bits plus 8 bits
			// are read. Four characters give 24 bits and three bytes, while "TWE=" gives 18 bits,
			// which is two bytes with 2 bits left unread.
			Chunk = (Chunk << 6) | unsigned(Found - StandardAlphabet);
			Bits += 6;
			if (Bits >= 8)
			{
				Bits -= 8;
				OutBytes += char((Chunk >> Bits) & 0xFF);
			}
		}
		return true;
	}

	std::string ServiceCrypto::RandomToken(size_t ByteCount)
	{
		std::vector<unsigned char> Bytes(ByteCount);
		// 24 bytes encode to 32 characters. A zero count or a RAND_bytes failure gives an empty
		// token.
		if (ByteCount == 0 || RAND_bytes(Bytes.data(), int(Bytes.size())) != 1)
		{
			return std::string();
		}
		return Base64Url(std::string(Bytes.begin(), Bytes.end()));
	}

	bool ServiceCrypto::ConstantTimeEquals(const std::string& A, const std::string& B)
	{
		// A length mismatch alone makes the result false, but the loop still runs over the shorter
		// length.
		unsigned char Difference = A.size() == B.size() ? 0 : 1;
		const size_t Length = A.size() < B.size() ? A.size() : B.size();
		for (size_t Index = 0; Index < Length; ++Index)
		{
			Difference |= uint8_t(A[Index]) ^ uint8_t(B[Index]);
		}
		return Difference == 0;
	}
} // namespace OstraReview
