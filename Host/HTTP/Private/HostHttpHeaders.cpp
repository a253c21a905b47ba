/*
 * Provides the header lookup and text conversions used by requests, recorded requests and
 * transports. Headers are a plain ordered list of name/value pairs, searched linearly with names
 * compared without regard to case; bodies are converted between UTF-8 byte arrays and strings.
 */
#include "HostHttpHeaders.h"

#include "Containers/StringConv.h"

int32 HostHttpHeaders::Find(const TArray<TPair<FString, FString>>& Headers, const FString& Name)
{
	for (int32 Index = 0; Index < Headers.Num(); ++Index)
	{
		if (Headers[Index].Key.Equals(Name, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

TArray<FString> HostHttpHeaders::ToLines(const TArray<TPair<FString, FString>>& Headers)
{
	TArray<FString> Lines;
	for (const TPair<FString, FString>& Header : Headers)
	{
		// Values are joined as stored, so a pair ("Accept", "text/plain") becomes "Accept:
		// text/plain".
		Lines.Add(Header.Key + TEXT(": ") + Header.Value);
	}
	return Lines;
}

FString HostHttpHeaders::Utf8ToString(const TArray<uint8>& Bytes)
{
	// Empty input returns early with an empty string, so no conversion is done.
	if (Bytes.Num() == 0)
	{
		return FString();
	}
	FUTF8ToTCHAR Converted(Bytes.GetData(), Bytes.Num());
	return FString(Converted.Length(), Converted.Get());
}

TArray<uint8> HostHttpHeaders::StringToUtf8(const FString& Text)
{
	FTCHARToUTF8 Converted(*Text, Text.Len());
	TArray<uint8> Bytes;
	Bytes.Append(reinterpret_cast<const uint8*>(Converted.Get()), Converted.Length());
	return Bytes;
}
