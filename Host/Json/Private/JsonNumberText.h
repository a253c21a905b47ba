#pragma once

// Number text shared by the reader, the writer and the value conversions.

#include "CoreMinimal.h"

namespace JsonNumberText
{
	/** Length of the JSON number at the start of Text (at most Len characters), 0 when there is none. */
	int32 Scan(const TCHAR* Text, int32 Len);
	/** The value of a number Scan accepted. */
	double ToDouble(const TCHAR* Text, int32 Len);
	/** Reads a whole string as one JSON number. */
	bool ParseWhole(const FString& Text, double& OutNumber);
	/** Appends Value in "%.17g" form. */
	void Append17g(FString& Out, double Value);
	/** Whole numbers up to 2^53 without a point, others in the shortest form that reads back the same. */
	FString Shortest(double Value);
	/** Appends ASCII text. */
	void AppendAscii(FString& Out, const char* Text);
} // namespace JsonNumberText
