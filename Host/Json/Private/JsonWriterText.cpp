#include "Serialization/JsonWriter.h"

#include "JsonNumberText.h"

#include <cmath>
#include <cstdio>

void FJsonWriterText::AppendString(FString& Out, const FString& Value)
{
	static const TCHAR* const Hex = TEXT("0123456789abcdef");
	Out += TEXT('"');
	const TCHAR* Chars = *Value;
	for (int32 Index = 0; Index < Value.Len(); ++Index)
	{
		const TCHAR C = Chars[Index];
		switch (C)
		{
		case TEXT('"'):
			Out += TEXT("\\\"");
			break;
		case TEXT('\\'):
			Out += TEXT("\\\\");
			break;
		case TEXT('\b'):
			Out += TEXT("\\b");
			break;
		case TEXT('\f'):
			Out += TEXT("\\f");
			break;
		case TEXT('\n'):
			Out += TEXT("\\n");
			break;
		case TEXT('\r'):
			Out += TEXT("\\r");
			break;
		case TEXT('\t'):
			Out += TEXT("\\t");
			break;
		default:
			if (uint32(C) < 0x20)
			{
				Out += TEXT("\\u00");
				Out += Hex[(uint32(C) >> 4) & 0xF];
				Out += Hex[uint32(C) & 0xF];
			}
			else
			{
				Out += C;
			}
			break;
		}
	}
	Out += TEXT('"');
}

void FJsonWriterText::AppendNumber(FString& Out, double Value)
{
	// JSON has no literals for infinity or NaN, so these are written as null.
	if (!std::isfinite(Value))
	{
		Out += TEXT("null");
		return;
	}
	JsonNumberText::Append17g(Out, Value);
}

void FJsonWriterText::AppendInteger(FString& Out, int64 Value)
{
	char Buffer[32];
	std::snprintf(Buffer, sizeof(Buffer), "%lld", static_cast<long long>(Value));
	JsonNumberText::AppendAscii(Out, Buffer);
}
