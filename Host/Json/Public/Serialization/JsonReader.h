#pragma once

// A JSON reader over a string. FJsonSerializer::Deserialize does the parsing; the reader holds the
// text and the first error found in it.

#include "CoreMinimal.h"

/** JSON text to be read by FJsonSerializer::Deserialize. Only TCHAR text is supported. */
template <class CharType = TCHAR> class TJsonReader
{
	static_assert(sizeof(CharType) == sizeof(TCHAR), "JSON readers read TCHAR text");

public:
	explicit TJsonReader(const FString& InSource) : Source(InSource) {}

	/** Creates a reader over a copy of the text. */
	static TSharedRef<TJsonReader<CharType>> Create(const FString& InSource)
	{
		return MakeShared<TJsonReader<CharType>>(InSource);
	}

	/** The text being read. */
	const FString& GetSource() const { return Source; }

	/** The first error of the last Deserialize call ("" when it succeeded), with its line and column. */
	const FString& GetErrorMessage() const { return ErrorMessage; }

	/** Set by FJsonSerializer. */
	void SetErrorMessage(const FString& InMessage) { ErrorMessage = InMessage; }

private:
	FString Source;
	FString ErrorMessage;
};

/** Makes JSON readers. */
template <class CharType = TCHAR> class TJsonReaderFactory
{
public:
	/** A reader over the given text. */
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return TJsonReader<CharType>::Create(JsonString);
	}
};
