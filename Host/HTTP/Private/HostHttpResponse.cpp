/*
 * Builds the response a transport hands back: the constructor moves in URL, status, headers and
 * body; header lookup scans the stored pairs ignoring case, and header lines and text decoding go
 * to HostHttpHeaders.
 */
#include "HostHttpResponse.h"

#include "HostHttpHeaders.h"

FHostHttpResponse::FHostHttpResponse(FString InURL, FString InEffectiveURL, int32 InCode,
                                     TArray<TPair<FString, FString>> InHeaders, TArray<uint8> InContent)
    : URL(MoveTemp(InURL)), EffectiveURL(MoveTemp(InEffectiveURL)), Code(InCode), Headers(MoveTemp(InHeaders)),
      Content(MoveTemp(InContent))
{
}

FString FHostHttpResponse::GetHeader(const FString& HeaderName) const
{
	// A header sent more than once reads as its values joined, as one header line would carry them.
	FString Result;
	bool bFound = false;
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			// The separator goes only between matches: values "a" and "b" give "a, b", and no
			// match gives empty.
			if (bFound)
			{
				Result += TEXT(", ");
			}
			Result += Header.Value;
			bFound = true;
		}
	}
	return Result;
}

TArray<FString> FHostHttpResponse::GetAllHeaders() const
{
	return HostHttpHeaders::ToLines(Headers);
}

FString FHostHttpResponse::GetContentAsString() const
{
	return HostHttpHeaders::Utf8ToString(Content);
}
