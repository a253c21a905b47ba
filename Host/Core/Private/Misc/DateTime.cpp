/*
 * Keeps a date and time as one tick count from midnight of 0001-01-01 in the Gregorian calendar,
 * and works out calendar fields from it when asked. The constructor turns fields into days with
 * DaysBeforeYear and DaysBeforeMonth, and GetDate reverses that with CivilFromDays; the year,
 * month and day getters and the % formatter all go through GetDate. Unix timestamps are offsets
 * from UnixEpochTicks, and UtcNow and Now read the host clock and the local time zone.
 */
#include "Misc/DateTime.h"

#include "Host/HostClock.h"

#include <cmath>
#include <ctime>
#include <cwchar>
#include <string>

namespace
{
	// 1970-01-01 as ticks: DaysBeforeYear(1970) is 719162 days, times 864,000,000,000 ticks a day.
	constexpr int64 UnixEpochTicks = 621355968000000000LL;

	// Starts at Monday, so the value of GetDayOfWeek() is used directly as the index.
	const wchar_t* const DayNames[7] = {L"Monday", L"Tuesday",  L"Wednesday", L"Thursday",
	                                    L"Friday", L"Saturday", L"Sunday"};
	const wchar_t* const MonthNames[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
	                                       L"July",    L"August",   L"September", L"October", L"November", L"December"};

	int64 DaysBeforeYear(int64 Year)
	{
		// Counts the days in every year before Year, plus one for each leap year among them: for
		// 2001, Y is 2000 and the sum is 730000 + 500 - 20 + 5 = 730485.
		const int64 Y = Year - 1;
		return Y * 365 + Y / 4 - Y / 100 + Y / 400;
	}

	int32 DaysBeforeMonth(int32 Year, int32 Month)
	{
		// Entry Month holds the days before that month in a common year (index 0 is unused), and
		// one day is added after February in leap years: March 2024 gives 59 + 1 = 60. Month must
		// be 1 to 12.
		static const int32 Cumulative[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
		return Cumulative[Month] + ((Month > 2 && FDateTime::IsLeapYear(Year)) ? 1 : 0);
	}

	// Splits a day number (0 = 0001-01-01) into year, month and day.
	void CivilFromDays(int64 Days, int32& OutYear, int32& OutMonth, int32& OutDay)
	{
		// No year is longer than 366 days, so this first guess is never past the true year and the
		// loop only counts upwards: day 730485 starts at 1996 and stops at 2001.
		int32 Year = (int32)(Days / 366) + 1;
		while (DaysBeforeYear(Year + 1) <= Days)
		{
			++Year;
		}
		int32 DayOfYear = (int32)(Days - DaysBeforeYear(Year));
		int32 Month = 1;
		while (Month < 12 && DaysBeforeMonth(Year, Month + 1) <= DayOfYear)
		{
			++Month;
		}
		OutYear = Year;
		OutMonth = Month;
		// Day 730485 has DayOfYear 0 and month 1, so the day is 1.
		OutDay = DayOfYear - DaysBeforeMonth(Year, Month) + 1;
	}

	std::wstring Pad(int64 Value, int32 Width)
	{
		// Pads the digits to at least Width with zeros and puts any minus sign in front: Pad(-5,
		// 2) is "-05", and longer numbers are never cut.
		std::wstring Digits = std::to_wstring(Value < 0 ? -Value : Value);
		if ((int32)Digits.size() < Width)
		{
			Digits.insert(0, Width - Digits.size(), L'0');
		}
		return Value < 0 ? L"-" + Digits : Digits;
	}
} // namespace

FDateTime::FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// Fields are not checked here; out-of-range values simply add more ticks, so the parsers call
	// Validate first.
	const int64 Days = DaysBeforeYear(Year) + DaysBeforeMonth(Year, Month) + (Day - 1);
	Ticks = Days * ETimespan::TicksPerDay + Hour * ETimespan::TicksPerHour + Minute * ETimespan::TicksPerMinute +
	        Second * ETimespan::TicksPerSecond + Millisecond * ETimespan::TicksPerMillisecond;
}

void FDateTime::GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const
{
	CivilFromDays(Ticks / ETimespan::TicksPerDay, OutYear, OutMonth, OutDay);
}

int32 FDateTime::GetYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Year;
}

int32 FDateTime::GetMonth() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Month;
}

int32 FDateTime::GetDay() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	return Day;
}

int32 FDateTime::GetDayOfYear() const
{
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	// One-based: 1 March 2024 is 60 + 1 = 61.
	return DaysBeforeMonth(Year, Month) + Day;
}

int32 FDateTime::GetHour12() const
{
	const int32 Hour = GetHour();
	// Hour 0 reads as 12, hours 13 to 23 as 1 to 11, and 12 stays 12.
	if (Hour < 1)
	{
		return 12;
	}
	return Hour > 12 ? Hour - 12 : Hour;
}

bool FDateTime::IsLeapYear(int32 Year)
{
	return (Year % 4 == 0) && (Year % 100 != 0 || Year % 400 == 0);
}

int32 FDateTime::DaysInMonth(int32 Year, int32 Month)
{
	static const int32 Days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	// Returning 0 for a bad month makes Validate fail for any day.
	if (Month < 1 || Month > 12)
	{
		return 0;
	}
	return (Month == 2 && IsLeapYear(Year)) ? 29 : Days[Month];
}

bool FDateTime::Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond)
{
	// Seconds stop at 59, so leap seconds are refused.
	return Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= DaysInMonth(Year, Month) &&
	       Hour >= 0 && Hour <= 23 && Minute >= 0 && Minute <= 59 && Second >= 0 && Second <= 59 && Millisecond >= 0 &&
	       Millisecond <= 999;
}

FString FDateTime::ToIso8601() const
{
	// The Z is written as text and the ticks are not shifted, so the output is UTC only when the
	// value already is.
	return ToString(TEXT("%Y-%m-%dT%H:%M:%S.%sZ"));
}

FString FDateTime::ToString() const
{
	// Gives the layout that Parse reads back, without its optional milliseconds.
	return ToString(TEXT("%Y.%m.%d-%H.%M.%S"));
}

FString FDateTime::ToString(const TCHAR* Format) const
{
	std::wstring Out;
	if (!Format)
	{
		return FString();
	}
	int32 Year, Month, Day;
	GetDate(Year, Month, Day);
	for (const TCHAR* At = Format; *At; ++At)
	{
		// A % at the very end of the format is copied as is.
		if (*At != L'%' || At[1] == 0)
		{
			Out += *At;
			continue;
		}
		switch (*++At)
		{
		case L'a':
			Out += std::wstring(DayNames[(int32)GetDayOfWeek()]).substr(0, 3);
			break;
		case L'A':
			Out += DayNames[(int32)GetDayOfWeek()];
			break;
		case L'w':
			Out += Pad((int32)GetDayOfWeek(), 1);
			break;
		case L'y':
			// Two-digit year: 2024 gives 24.
			Out += Pad(Year % 100, 2);
			break;
		case L'Y':
			Out += Pad(Year, 4);
			break;
		case L'd':
			Out += Pad(Day, 2);
			break;
		case L'e':
			Out += Pad(Day, 1);
			break;
		case L'l':
			Out += Pad(GetDayOfYear(), 1);
			break;
		case L'j':
			Out += Pad(GetDayOfYear(), 3);
			break;
		case L'm':
			Out += Pad(Month, 2);
			break;
		case L'b':
			Out += std::wstring(MonthNames[Month - 1]).substr(0, 3);
			break;
		case L'B':
			Out += MonthNames[Month - 1];
			break;
		case L'H':
			Out += Pad(GetHour(), 2);
			break;
		case L'h':
			Out += Pad(GetHour12(), 2);
			break;
		case L'M':
			Out += Pad(GetMinute(), 2);
			break;
		case L'S':
			Out += Pad(GetSecond(), 2);
			break;
		case L's':
			Out += Pad(GetMillisecond(), 3);
			break;
		case L'p':
			Out += IsMorning() ? L"AM" : L"PM";
			break;
		case L'%':
			Out += L'%';
			break;
		default:
			// Unknown codes are kept, percent sign included.
			Out += L'%';
			Out += *At;
			break;
		}
	}
	return FString(std::move(Out));
}

int64 FDateTime::ToUnixTimestamp() const
{
	// One tick before 1970 gives a Delta of -1, which the negative branch turns into -1 second
	// instead of 0.
	const int64 Delta = Ticks - UnixEpochTicks;
	// Floor, so that instants before 1970 do not round towards it.
	return Delta >= 0 ? Delta / ETimespan::TicksPerSecond
	                  : -((-Delta + ETimespan::TicksPerSecond - 1) / ETimespan::TicksPerSecond);
}

FDateTime FDateTime::FromUnixTimestamp(int64 UnixTime)
{
	// Only whole seconds can be given.
	return FDateTime(UnixEpochTicks + UnixTime * ETimespan::TicksPerSecond);
}

FDateTime FDateTime::UtcNow()
{
	const double Seconds = FHostClock::UnixSeconds();
	// The clock's fractional seconds are kept down to one tick, rounding down.
	return FDateTime(UnixEpochTicks + (int64)std::floor(Seconds * ETimespan::TicksPerSecond));
}

FDateTime FDateTime::Now()
{
	const FDateTime Utc = UtcNow();
	const time_t UnixTime = (time_t)Utc.ToUnixTimestamp();
	struct tm Local;
	// tm_gmtoff, the seconds east of UTC, is a POSIX extension that localtime_r fills in; it is
	// taken at the current instant, so it follows daylight saving.
	localtime_r(&UnixTime, &Local);
	return Utc + FTimespan::FromSeconds((double)Local.tm_gmtoff);
}
