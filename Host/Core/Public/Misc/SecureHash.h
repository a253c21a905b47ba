#pragma once

// FMD5: the MD5 digest (RFC 1321), for content fingerprints (never for security).

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** An MD5 computation fed in pieces. */
class CORE_API FMD5
{
public:
	FMD5();

	/** Adds bytes to the message. */
	void Update(const uint8* Input, uint64 InputLen);
	/** Finishes the message and writes its 16-byte digest; the object then starts a new message. */
	void Final(uint8* Digest);

	/** The digest of a string's characters as 8-bit text, as 32 lower-case hex digits. */
	static FString HashAnsiString(const TCHAR* String);
	/** The digest of bytes as 32 lower-case hex digits. */
	static FString HashBytes(const uint8* Input, uint64 InputLen);

private:
	void Transform(const uint8* Block);

	uint32 State[4];
	uint64 BitCount = 0;
	uint8 Buffer[64];
};

/** A finished MD5 digest, or none. */
struct CORE_API FMD5Hash
{
	FMD5Hash() = default;

	bool IsValid() const { return bIsValid; }
	/** Finishes Md5 and keeps its digest. */
	void Set(FMD5& Md5);
	const uint8* GetBytes() const { return Bytes; }
	static constexpr int32 GetSize() { return 16; }

	/** The digest of a file's bytes; invalid when it cannot be read. */
	static FMD5Hash HashFile(const TCHAR* Filename);

	friend bool operator==(const FMD5Hash& A, const FMD5Hash& B);
	/** 32 lower-case hex digits, or empty when invalid. */
	friend CORE_API FString LexToString(const FMD5Hash& Hash);

private:
	uint8 Bytes[16] = {};
	bool bIsValid = false;
};
