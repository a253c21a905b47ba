#pragma once

// FName: an interned, case-insensitive name. It keeps the spelling it was first created with.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

/** Well-known names. */
enum EName : uint32
{
	NAME_None = 0,
};

/** An interned name; comparison and hashing ignore case. */
class CORE_API FName
{
public:
	FName() = default;
	FName(EName InName) : ComparisonIndex(uint32(InName)), DisplayIndex(uint32(InName)) {}
	FName(const TCHAR* Name);
	FName(const ANSICHAR* Name);
	FName(const FString& Name) : FName(*Name) {}
	FName(int32 Len, const TCHAR* Name) : FName(FString(Len, Name)) {}

	/** The name's text; "None" for NAME_None. */
	FString ToString() const;
	/** Appends the name's text to Out. */
	void AppendString(FString& Out) const;
	/** Whether this is NAME_None. */
	bool IsNone() const { return ComparisonIndex == 0; }
	bool IsValid() const { return true; }
	/** Case-insensitive equality. */
	bool IsEqual(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
	/** Alphabetical comparison ignoring case: negative, zero or positive. */
	int32 Compare(const FName& Other) const;
	/** Fast arbitrary-but-stable ordering for sorted containers. */
	bool FastLess(const FName& Other) const { return ComparisonIndex < Other.ComparisonIndex; }
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	uint32 GetComparisonIndex() const { return ComparisonIndex; }
	int32 GetNumber() const { return 0; }

	bool operator==(const FName& Other) const { return ComparisonIndex == Other.ComparisonIndex; }
	bool operator!=(const FName& Other) const { return ComparisonIndex != Other.ComparisonIndex; }
	bool operator==(EName Other) const { return ComparisonIndex == uint32(Other); }
	bool operator!=(EName Other) const { return ComparisonIndex != uint32(Other); }
	// No ordering operators: there is no right default order for names. Callers choose LexicalLess
	// (alphabetical, stable across runs) or FastLess (cheap, stable only within one run).
	bool operator<(const FName& Other) const = delete;
	bool operator>(const FName& Other) const = delete;
	bool operator<=(const FName& Other) const = delete;
	bool operator>=(const FName& Other) const = delete;

	friend uint32 GetTypeHash(const FName& Name) { return Name.ComparisonIndex; }

private:
	uint32 ComparisonIndex = 0;
	uint32 DisplayIndex = 0;
};

/** Alphabetical order of names, ignoring case; the same on every run. */
struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

/** A cheap order of names that holds only while the process runs. */
struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

/** Text form of a name. */
inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}

/** Reads a name from text. */
inline void LexFromString(FName& OutValue, const TCHAR* Buffer)
{
	OutValue = FName(Buffer);
}
