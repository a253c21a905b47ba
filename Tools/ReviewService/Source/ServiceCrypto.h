#pragma once

#include <string>

namespace OstraReview
{
	/** Hashing, random tokens and encodings used by the sign-in exchange and the session table. */
	class ServiceCrypto
	{
	public:
		/** SHA-256 of the bytes of a text, as 32 raw bytes. */
		static std::string Sha256(const std::string& Bytes);

		/** SHA-256 of a text as 64 lower-case hexadecimal digits. */
		static std::string Sha256Hex(const std::string& Bytes);

		/** Unpadded base64url of raw bytes. */
		static std::string Base64Url(const std::string& Bytes);

		/** Standard base64 with padding. */
		static std::string Base64(const std::string& Bytes);

		/** Decodes standard base64; false on malformed input. */
		static bool DecodeBase64(const std::string& Text, std::string& OutBytes);

		/** A fresh secret of the given number of random bytes, base64url encoded; empty when no randomness. */
		static std::string RandomToken(size_t ByteCount = 32);

		/** Equality of two texts in time that does not depend on where they differ. */
		static bool ConstantTimeEquals(const std::string& A, const std::string& B);
	};
} // namespace OstraReview
