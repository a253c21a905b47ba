#include "JsonNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace JsonNumberText
{
	namespace
	{
		bool IsDigit(TCHAR C)
		{
			return C >= TEXT('0') && C <= TEXT('9');
		}

		// Parses snprintf output back so Shortest can test whether a precision reproduces the
		// value; from_chars leaves Value at 0 if nothing parses.
		double ReadBack(const char* Text)
		{
			double Value = 0.0;
			std::from_chars(Text, Text + std::char_traits<char>::length(Text), Value);
			return Value;
		}
	} // namespace

	// Returns 0, not a shorter prefix, once a fraction or exponent is started without a digit.
	// Example "-0.5e+3x" with Len 8 returns 7 and stops at 'x'. "01" returns 1, so ParseWhole
	// rejects it. "1." returns 0.
	int32 Scan(const TCHAR* Text, int32 Len)
	{
		int32 Pos = 0;
		if (Pos < Len && Text[Pos] == TEXT('-'))
		{
			++Pos;
		}
		if (Pos >= Len || !IsDigit(Text[Pos]))
		{
			return 0;
		}
		// No leading zeros: "0" stands alone before the fraction or exponent.
		if (Text[Pos] == TEXT('0'))
		{
			++Pos;
		}
		else
		{
			while (Pos < Len && IsDigit(Text[Pos]))
			{
				++Pos;
			}
		}
		if (Pos < Len && Text[Pos] == TEXT('.'))
		{
			++Pos;
			if (Pos >= Len || !IsDigit(Text[Pos]))
			{
				return 0;
			}
			while (Pos < Len && IsDigit(Text[Pos]))
			{
				++Pos;
			}
		}
		if (Pos < Len && (Text[Pos] == TEXT('e') || Text[Pos] == TEXT('E')))
		{
			++Pos;
			if (Pos < Len && (Text[Pos] == TEXT('+') || Text[Pos] == TEXT('-')))
			{
				++Pos;
			}
			if (Pos >= Len || !IsDigit(Text[Pos]))
			{
				return 0;
			}
			while (Pos < Len && IsDigit(Text[Pos]))
			{
				++Pos;
			}
		}
		return Pos;
	}

	double ToDouble(const TCHAR* Text, int32 Len)
	{
		std::string Narrow;
		Narrow.reserve(Len);
		for (int32 Index = 0; Index < Len; ++Index)
		{
			// Plain narrowing is enough because Scan accepted only ASCII digits, signs, '.', 'e'
			// and 'E'.
			Narrow.push_back(char(Text[Index]));
		}
		double Value = 0.0;
		const std::from_chars_result Result = std::from_chars(Narrow.data(), Narrow.data() + Narrow.size(), Value);
		// On out_of_range, from_chars leaves Value unchanged, so strtod computes it again.
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Too large gives an infinity, too small a zero, as strtod does.
			Value = std::strtod(Narrow.c_str(), nullptr);
		}
		return Value;
	}

	bool ParseWhole(const FString& Text, double& OutNumber)
	{
		const int32 Len = Text.Len();
		if (Len == 0 || Scan(*Text, Len) != Len)
		{
			return false;
		}
		OutNumber = ToDouble(*Text, Len);
		return true;
	}

	void AppendAscii(FString& Out, const char* Text)
	{
		for (; *Text; ++Text)
		{
			Out += TCHAR(*Text);
		}
	}

	void Append17g(FString& Out, double Value)
	{
		char Buffer[40];
		std::snprintf(Buffer, sizeof(Buffer), "%.17g", Value);
		AppendAscii(Out, Buffer);
	}

	FString Shortest(double Value)
	{
		char Buffer[40];
		// Integers up to 2^53 print exactly with "%.0f", so 3.0 gives "3" rather than "3.0".
		if (std::isfinite(Value) && Value == std::trunc(Value) && std::fabs(Value) <= 9007199254740992.0)
		{
			std::snprintf(Buffer, sizeof(Buffer), "%.0f", Value);
		}
		else
		{
			// Tries precisions 15, 16 and 17 in turn: 0.1 gives "0.1" at 15 and reads back equal,
			// so the loop stops there. Non-finite values leave after the first pass.
			for (int Precision = 15; Precision <= 17; ++Precision)
			{
				std::snprintf(Buffer, sizeof(Buffer), "%.*g", Precision, Value);
				if (!std::isfinite(Value) || ReadBack(Buffer) == Value)
				{
					break;
				}
			}
		}
		FString Out;
		AppendAscii(Out, Buffer);
		return Out;
	}
} // namespace JsonNumberText
