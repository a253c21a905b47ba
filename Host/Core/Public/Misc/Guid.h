#pragma once

// FGuid: a 128-bit identifier made of four 32-bit words.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Text layouts of a GUID. */
enum class EGuidFormats
{
	/** 32 upper-case hex digits: "00000000000000000000000000000000". */
	Digits,
	/** 32 lower-case hex digits. */
	DigitsLower,
	/** "00000000-0000-0000-0000-000000000000", upper case. */
	DigitsWithHyphens,
	/** "{00000000-0000-0000-0000-000000000000}". */
	DigitsWithHyphensInBraces,
	/** "(00000000-0000-0000-0000-000000000000)". */
	DigitsWithHyphensInParentheses,
	/** "{0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}". */
	HexValuesInBraces,
	/** "00000000-00000000-00000000-00000000". */
	UniqueObjectGuid,
	/** 22 characters of URL-safe base64 without padding. */
	Short,
	/** "00000000-0000-0000-0000-000000000000", lower case. */
	DigitsWithHyphensLower,
};

/** A globally unique identifier. */
struct CORE_API FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	/** A new random GUID. */
	static FGuid NewGuid();
	/** Reads a GUID in any of the hex layouts; false when the text is not one. */
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	/** Reads a GUID in exactly the given layout. */
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	/** Whether any word is non-zero. */
	bool IsValid() const { return (A | B | C | D) != 0; }
	/** Sets every word to zero. */
	void Invalidate() { A = B = C = D = 0; }
	/** The GUID as text; 32 upper-case hex digits by default. */
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	uint32& operator[](int32 Index);
	const uint32& operator[](int32 Index) const;
	bool operator==(const FGuid& Other) const { return A == Other.A && B == Other.B && C == Other.C && D == Other.D; }
	bool operator!=(const FGuid& Other) const { return !(*this == Other); }
	bool operator<(const FGuid& Other) const
	{
		return A != Other.A ? A < Other.A : B != Other.B ? B < Other.B : C != Other.C ? C < Other.C : D < Other.D;
	}

	friend uint32 GetTypeHash(const FGuid& Guid)
	{
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}
};

inline FString LexToString(const FGuid& Guid)
{
	return Guid.ToString();
}
