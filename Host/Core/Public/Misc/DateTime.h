#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/Timespan.h"

/** Days of the week, Monday first. */
enum class EDayOfWeek
{
	Monday = 0,
	Tuesday,
	Wednesday,
	Thursday,
	Friday,
	Saturday,
	Sunday
};

/** Months of the year, January = 1. */
enum class EMonthOfYear
{
	January = 1,
	February,
	March,
	April,
	May,
	June,
	July,
	August,
	September,
	October,
	November,
	December
};

/** A date and time of day in 100 ns ticks since 0001-01-01 00:00:00 (zero by default). */
class CORE_API FDateTime
{
public:
	constexpr FDateTime() = default;
	explicit constexpr FDateTime(int64 InTicks) : Ticks(InTicks) {}
	FDateTime(int32 Year, int32 Month, int32 Day, int32 Hour = 0, int32 Minute = 0, int32 Second = 0,
	          int32 Millisecond = 0);

	FDateTime operator+(const FTimespan& Span) const { return FDateTime(Ticks + Span.GetTicks()); }
	FDateTime operator-(const FTimespan& Span) const { return FDateTime(Ticks - Span.GetTicks()); }
	FTimespan operator-(const FDateTime& Other) const { return FTimespan(Ticks - Other.Ticks); }
	FDateTime& operator+=(const FTimespan& Span)
	{
		Ticks += Span.GetTicks();
		return *this;
	}
	FDateTime& operator-=(const FTimespan& Span)
	{
		Ticks -= Span.GetTicks();
		return *this;
	}
	constexpr auto operator<=>(const FDateTime& Other) const = default;

	constexpr int64 GetTicks() const { return Ticks; }

	/** The date at midnight. */
	FDateTime GetDate() const { return FDateTime(Ticks - Ticks % ETimespan::TicksPerDay); }

	/** Year, month and day at once. */
	void GetDate(int32& OutYear, int32& OutMonth, int32& OutDay) const;

	int32 GetYear() const;
	int32 GetMonth() const;
	EMonthOfYear GetMonthOfYear() const { return (EMonthOfYear)GetMonth(); }
	int32 GetDay() const;
	EDayOfWeek GetDayOfWeek() const { return (EDayOfWeek)((Ticks / ETimespan::TicksPerDay) % 7); }
	int32 GetDayOfYear() const;
	int32 GetHour() const { return (int32)((Ticks / ETimespan::TicksPerHour) % 24); }
	int32 GetHour12() const;
	int32 GetMinute() const { return (int32)((Ticks / ETimespan::TicksPerMinute) % 60); }
	int32 GetSecond() const { return (int32)((Ticks / ETimespan::TicksPerSecond) % 60); }
	int32 GetMillisecond() const { return (int32)((Ticks / ETimespan::TicksPerMillisecond) % 1000); }
	FTimespan GetTimeOfDay() const { return FTimespan(Ticks % ETimespan::TicksPerDay); }
	bool IsAfternoon() const { return GetHour() >= 12; }
	bool IsMorning() const { return GetHour() < 12; }

	/** "YYYY-MM-DDTHH:MM:SS.mmmZ". */
	FString ToIso8601() const;

	/** "YYYY.MM.DD-HH.MM.SS". */
	FString ToString() const;

	/**
	 * Formats with %Y %y %m %d %e %j %l %H %h %M %S %s (milliseconds) %p %a %A %b %B %w and %%;
	 * other characters are copied.
	 */
	FString ToString(const TCHAR* Format) const;

	/** Whole seconds since 1970-01-01 UTC (floored). */
	int64 ToUnixTimestamp() const;

	static FDateTime FromUnixTimestamp(int64 UnixTime);
	static int32 DaysInMonth(int32 Year, int32 Month);
	static int32 DaysInYear(int32 Year) { return IsLeapYear(Year) ? 366 : 365; }
	static bool IsLeapYear(int32 Year);
	static constexpr FDateTime MinValue() { return FDateTime(0); }
	static constexpr FDateTime MaxValue() { return FDateTime(3652059 * ETimespan::TicksPerDay - 1); }

	/** Local time now. */
	static FDateTime Now();

	/** UTC now. */
	static FDateTime UtcNow();

	/** Local date today, at midnight. */
	static FDateTime Today() { return Now().GetDate(); }

	/** Whether the parts make a real date and time. */
	static bool Validate(int32 Year, int32 Month, int32 Day, int32 Hour, int32 Minute, int32 Second, int32 Millisecond);

	/**
	 * Parses "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM[:SS[.fff]]" followed by nothing, "Z" or an offset
	 * "+HH:MM", "+HHMM" or "+HH" (also "-"). An offset is taken away so the result is UTC.
	 */
	static bool ParseIso8601(const TCHAR* DateTimeString, FDateTime& OutDateTime);

	/** Parses the ToString() form "YYYY.MM.DD-HH.MM.SS", optionally followed by ":mmm". */
	static bool Parse(const FString& DateTimeString, FDateTime& OutDateTime);

private:
	int64 Ticks = 0;
};
