#pragma once

#include "CoreMinimal.h"

/** Small helpers shared by requests, responses and the transports. */
namespace HostHttpHeaders
{
	/** Index of the first header of that name (ignoring case), or INDEX_NONE. */
	int32 Find(const TArray<TPair<FString, FString>>& Headers, const FString& Name);
	/** Headers as "Name: Value" lines. */
	TArray<FString> ToLines(const TArray<TPair<FString, FString>>& Headers);
	/** Bytes read as UTF-8 text. */
	FString Utf8ToString(const TArray<uint8>& Bytes);
	/** Text encoded as UTF-8 bytes. */
	TArray<uint8> StringToUtf8(const FString& Text);
} // namespace HostHttpHeaders
