/*
 * FTimespan holds a signed count of 100 ns ticks, and ETimespan gives the ticks in each unit. The
 * component getters split that count by truncating division and remainder, so a negative span
 * yields negative components. The GetTotal getters divide the whole count as a double. The
 * operators act directly on the raw tick counts.
 */
#pragma once

#include "CoreTypes.h"

#include <compare>

/** Ticks of the time types: 100 nanoseconds. */
namespace ETimespan
{
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerSecond = 10000000;
	// Each constant builds on the one below it, e.g. 60 * TicksPerSecond = 60 * 10000000 =
	// 600000000.
	inline constexpr int64 TicksPerMinute = 600000000;
	inline constexpr int64 TicksPerHour = 36000000000;
	inline constexpr int64 TicksPerDay = 864000000000;
	inline constexpr int64 TicksPerWeek = 6048000000000;
	inline constexpr int64 MaxTicks = INT64_MAX;
	inline constexpr int64 MinTicks = INT64_MIN;
} // namespace ETimespan

/** A signed span of time in 100 ns ticks. */
class CORE_API FTimespan
{
public:
	constexpr FTimespan() = default;
	explicit constexpr FTimespan(int64 InTicks) : Ticks(InTicks) {}
	FTimespan(int32 Hours, int32 Minutes, int32 Seconds);
	FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano = 0);

	static FTimespan FromDays(double Days);
	static FTimespan FromHours(double Hours);
	static FTimespan FromMinutes(double Minutes);
	static FTimespan FromSeconds(double Seconds);
	static FTimespan FromMilliseconds(double Milliseconds);
	static FTimespan FromMicroseconds(double Microseconds);
	static constexpr FTimespan Zero() { return FTimespan(0); }
	static constexpr FTimespan MaxValue() { return FTimespan(ETimespan::MaxTicks); }
	static constexpr FTimespan MinValue() { return FTimespan(ETimespan::MinTicks); }

	constexpr int64 GetTicks() const { return Ticks; }
	constexpr int32 GetDays() const { return (int32)(Ticks / ETimespan::TicksPerDay); }
	// Hours wrap by % 24, minutes and seconds by % 60, and C++ remainder keeps the sign of the
	// span. For example, -90 minutes is -54000000000 ticks, which gives hours -1 and minutes -30.
	constexpr int32 GetHours() const { return (int32)((Ticks / ETimespan::TicksPerHour) % 24); }
	constexpr int32 GetMinutes() const { return (int32)((Ticks / ETimespan::TicksPerMinute) % 60); }
	constexpr int32 GetSeconds() const { return (int32)((Ticks / ETimespan::TicksPerSecond) % 60); }
	constexpr int32 GetFractionMilli() const
	{
		// The sub-second ticks become whole milliseconds, e.g. 12345678 ticks leaves 2345678,
		// which gives 234.
		return (int32)((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
	}
	constexpr int32 GetFractionTicks() const { return (int32)(Ticks % ETimespan::TicksPerSecond); }
	constexpr double GetTotalDays() const { return (double)Ticks / ETimespan::TicksPerDay; }
	constexpr double GetTotalHours() const { return (double)Ticks / ETimespan::TicksPerHour; }
	constexpr double GetTotalMinutes() const { return (double)Ticks / ETimespan::TicksPerMinute; }
	constexpr double GetTotalSeconds() const { return (double)Ticks / ETimespan::TicksPerSecond; }
	constexpr double GetTotalMilliseconds() const { return (double)Ticks / ETimespan::TicksPerMillisecond; }
	constexpr double GetTotalMicroseconds() const { return (double)Ticks / ETimespan::TicksPerMicrosecond; }
	constexpr FTimespan GetDuration() const { return FTimespan(Ticks >= 0 ? Ticks : -Ticks); }
	constexpr bool IsZero() const { return Ticks == 0; }

	constexpr FTimespan operator+(const FTimespan& Other) const { return FTimespan(Ticks + Other.Ticks); }
	constexpr FTimespan operator-(const FTimespan& Other) const { return FTimespan(Ticks - Other.Ticks); }
	constexpr FTimespan operator-() const { return FTimespan(-Ticks); }
	// Scaling passes through double and truncates toward zero, e.g. 15 ticks * 0.5 = 7.5 gives 7
	// ticks.
	constexpr FTimespan operator*(double Scalar) const { return FTimespan((int64)((double)Ticks * Scalar)); }
	constexpr FTimespan operator/(double Scalar) const { return FTimespan((int64)((double)Ticks / Scalar)); }
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	// The defaulted comparison compares only Ticks, so spans are ordered by their signed tick
	// count.
	constexpr auto operator<=>(const FTimespan& Other) const = default;

private:
	// A default-constructed span equals Zero().
	int64 Ticks = 0;
};
