#include "Misc/Timespan.h"

#include <cmath>

namespace
{
	// Rounds to the nearest tick so that FromSeconds(0.1) is exactly one million ticks.
	int64 ToTicks(double Value, int64 TicksPerUnit)
	{
		return (int64)std::llround(Value * (double)TicksPerUnit);
	}
} // namespace

FTimespan::FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
    : Ticks(Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute + Seconds * ETimespan::TicksPerSecond)
{
}

FTimespan::FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
    : Ticks(Days * ETimespan::TicksPerDay + Hours * ETimespan::TicksPerHour + Minutes * ETimespan::TicksPerMinute +
            Seconds * ETimespan::TicksPerSecond + FractionNano / 100)
{
}

FTimespan FTimespan::FromDays(double Days)
{
	return FTimespan(ToTicks(Days, ETimespan::TicksPerDay));
}

FTimespan FTimespan::FromHours(double Hours)
{
	return FTimespan(ToTicks(Hours, ETimespan::TicksPerHour));
}

FTimespan FTimespan::FromMinutes(double Minutes)
{
	return FTimespan(ToTicks(Minutes, ETimespan::TicksPerMinute));
}

FTimespan FTimespan::FromSeconds(double Seconds)
{
	return FTimespan(ToTicks(Seconds, ETimespan::TicksPerSecond));
}

FTimespan FTimespan::FromMilliseconds(double Milliseconds)
{
	return FTimespan(ToTicks(Milliseconds, ETimespan::TicksPerMillisecond));
}

FTimespan FTimespan::FromMicroseconds(double Microseconds)
{
	return FTimespan(ToTicks(Microseconds, ETimespan::TicksPerMicrosecond));
}
