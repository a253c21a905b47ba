/*
 * Reads dates from text in two strict forms: ISO 8601 with an optional time and zone offset,
 * converted to UTC, and the dotted form written by FDateTime::ToString(). Both step an FCursor
 * along a null-terminated string, require that nothing is left after the last field, and check the
 * fields with Validate before building the result.
 */
#include "Misc/DateTime.h"

// Reading dates and times from text.

namespace
{
	// A small cursor over the text being parsed.
	struct FCursor
	{
		// Points into the caller's string; its terminator stops every read, because it is neither
		// a digit nor an expected character.
		const TCHAR* At;

		// Reads exactly Count digits; on failure At stays put, but Out may hold a partial number.
		bool Digits(int32 Count, int32& Out)
		{
			Out = 0;
			for (int32 Index = 0; Index < Count; ++Index)
			{
				if (At[Index] < L'0' || At[Index] > L'9')
				{
					return false;
				}
				Out = Out * 10 + (At[Index] - L'0');
			}
			At += Count;
			return true;
		}

		bool Skip(TCHAR C)
		{
			if (*At == C)
			{
				++At;
				return true;
			}
			return false;
		}

		bool IsDigit() const { return *At >= L'0' && *At <= L'9'; }
	};
} // namespace

bool FDateTime::ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime)
{
	if (!DateTimeString)
	{
		return false;
	}
	FCursor C{DateTimeString};
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	if (!C.Digits(4, Year) || !C.Skip(L'-') || !C.Digits(2, Month) || !C.Skip(L'-') || !C.Digits(2, Day))
	{
		return false;
	}
	int64 OffsetMinutes = 0;
	// Without a time part the result is midnight, and no zone offset can follow.
	if (C.Skip(L'T') || C.Skip(L't'))
	{
		if (!C.Digits(2, Hour) || !C.Skip(L':') || !C.Digits(2, Minute))
		{
			return false;
		}
		if (C.Skip(L':'))
		{
			if (!C.Digits(2, Second))
			{
				return false;
			}
			if (C.Skip(L'.') || C.Skip(L','))
			{
				if (!C.IsDigit())
				{
					return false;
				}
				// Keep milliseconds; further digits are read and dropped.
				int32 Scale = 100;
				while (C.IsDigit())
				{
					// Scale falls to 0 after the third digit, so ".1234" gives 100 + 20 + 3 + 0 =
					// 123.
					Millisecond += (*C.At - L'0') * Scale;
					Scale /= 10;
					++C.At;
				}
			}
		}
		if (C.Skip(L'Z') || C.Skip(L'z'))
		{
		}
		else if (*C.At == L'+' || *C.At == L'-')
		{
			const int32 Sign = *C.At == L'-' ? -1 : 1;
			++C.At;
			int32 OffsetHours = 0, OffsetMins = 0;
			if (!C.Digits(2, OffsetHours))
			{
				return false;
			}
			// The offset minutes are optional, and so is the colon: "+05", "+0530" and "+05:30"
			// are all accepted.
			const bool bColon = C.Skip(L':');
			if (bColon || C.IsDigit())
			{
				if (!C.Digits(2, OffsetMins))
				{
					return false;
				}
			}
			if (OffsetHours > 23 || OffsetMins > 59)
			{
				return false;
			}
			OffsetMinutes = Sign * (OffsetHours * 60 + OffsetMins);
		}
	}
	if (*C.At != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}
	// Subtracting the offset gives UTC: 10:00+02:00 becomes 08:00.
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond) -
	              FTimespan(OffsetMinutes * ETimespan::TicksPerMinute);
	return true;
}

bool FDateTime::Parse(const FString& DateTimeString, FDateTime& OutDateTime)
{
	FCursor C{*DateTimeString};
	int32 Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
	if (!C.Digits(4, Year) || !C.Skip(L'.') || !C.Digits(2, Month) || !C.Skip(L'.') || !C.Digits(2, Day) ||
	    !C.Skip(L'-') || !C.Digits(2, Hour) || !C.Skip(L'.') || !C.Digits(2, Minute) || !C.Skip(L'.') ||
	    !C.Digits(2, Second))
	{
		return false;
	}
	// Milliseconds, when a colon follows the seconds, need exactly three digits, as in
	// "2024.03.01-13.05.09:250".
	if (C.Skip(L':') && !C.Digits(3, Millisecond))
	{
		return false;
	}
	if (*C.At != 0 || !Validate(Year, Month, Day, Hour, Minute, Second, Millisecond))
	{
		return false;
	}
	OutDateTime = FDateTime(Year, Month, Day, Hour, Minute, Second, Millisecond);
	return true;
}
