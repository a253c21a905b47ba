#include "HAL/PlatformTime.h"
#include "Host/HostClock.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"

#include <gtest/gtest.h>

TEST(FDateTimeTest, ParsesIso8601IntoUtc)
{
	struct FCase
	{
		const TCHAR* Text;
		FDateTime Expected;
	};
	const FCase Cases[] = {
	    {TEXT("2024-03-05"), FDateTime(2024, 3, 5)},
	    {TEXT("2024-03-05T10:20:30Z"), FDateTime(2024, 3, 5, 10, 20, 30)},
	    {TEXT("2024-03-05T10:20:30.123Z"), FDateTime(2024, 3, 5, 10, 20, 30, 123)},
	    {TEXT("2024-03-05T10:20:30.5Z"), FDateTime(2024, 3, 5, 10, 20, 30, 500)},
	    {TEXT("2024-03-05T10:20:30.123456Z"), FDateTime(2024, 3, 5, 10, 20, 30, 123)},
	    {TEXT("2024-03-05T10:20:30+02:00"), FDateTime(2024, 3, 5, 8, 20, 30)},
	    {TEXT("2024-03-05T10:20:30-0130"), FDateTime(2024, 3, 5, 11, 50, 30)},
	    {TEXT("2024-03-05T01:00:00+03"), FDateTime(2024, 3, 4, 22, 0, 0)},
	    {TEXT("2024-03-05T10:20"), FDateTime(2024, 3, 5, 10, 20, 0)},
	    {TEXT("2024-02-29T00:00:00Z"), FDateTime(2024, 2, 29)},
	};
	for (const FCase& Case : Cases)
	{
		FDateTime Parsed;
		ASSERT_TRUE(FDateTime::ParseIso8601(Case.Text, Parsed)) << Case.Text;
		EXPECT_EQ(Parsed, Case.Expected) << Case.Text;
	}
}

TEST(FDateTimeTest, RejectsWhatIsNotIso8601AndLeavesTheOutputAlone)
{
	const TCHAR* Bad[] = {
	    TEXT(""),
	    TEXT("Tuesday afternoon"),
	    TEXT("yesterday afternoon"),
	    TEXT("2024-13-01"),
	    TEXT("2023-02-29"),
	    TEXT("2024-03-05T25:00:00Z"),
	    TEXT("2024-03-05T10:20:30Zjunk"),
	    TEXT("2024-3-5"),
	    TEXT("2024-03-05T10"),
	    TEXT("2024-03-05T10:20:30."),
	};
	for (const TCHAR* Text : Bad)
	{
		FDateTime Parsed(42);
		EXPECT_FALSE(FDateTime::ParseIso8601(Text, Parsed)) << Text;
		EXPECT_EQ(Parsed.GetTicks(), 42);
	}
	FDateTime Unused;
	EXPECT_FALSE(FDateTime::ParseIso8601(nullptr, Unused));
}

TEST(FDateTimeTest, PrintsAndTakesApart)
{
	const FDateTime Time(2024, 3, 5, 14, 7, 9, 45);
	EXPECT_EQ(Time.ToIso8601(), FString(TEXT("2024-03-05T14:07:09.045Z")));
	EXPECT_EQ(Time.ToString(), FString(TEXT("2024.03.05-14.07.09")));
	EXPECT_EQ(Time.ToString(TEXT("%Y%m%d")), FString(TEXT("20240305")));
	EXPECT_EQ(Time.ToString(TEXT("%d %b %Y %h:%M %p %%")), FString(TEXT("05 Mar 2024 02:07 PM %")));
	EXPECT_EQ(Time.GetYear(), 2024);
	EXPECT_EQ(Time.GetMonth(), 3);
	EXPECT_EQ(Time.GetDay(), 5);
	EXPECT_EQ(Time.GetHour(), 14);
	EXPECT_EQ(Time.GetMinute(), 7);
	EXPECT_EQ(Time.GetSecond(), 9);
	EXPECT_EQ(Time.GetMillisecond(), 45);
	EXPECT_EQ(Time.GetDayOfWeek(), EDayOfWeek::Tuesday);

	FDateTime RoundTrip;
	ASSERT_TRUE(FDateTime::ParseIso8601(*Time.ToIso8601(), RoundTrip));
	EXPECT_EQ(RoundTrip, Time);
}

TEST(FDateTimeTest, DefaultsToZeroAndComparesAndAdds)
{
	EXPECT_EQ(FDateTime().GetTicks(), 0);
	EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
	const FDateTime Start(2024, 12, 31, 23, 59, 59);
	const FDateTime Later = Start + FTimespan::FromSeconds(2);
	EXPECT_EQ(Later, FDateTime(2025, 1, 1, 0, 0, 1));
	EXPECT_TRUE(Later >= Start);
	EXPECT_TRUE(Start < Later);
	EXPECT_DOUBLE_EQ((Later - Start).GetTotalSeconds(), 2.0);
	EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
	EXPECT_EQ(FDateTime(2001, 9, 9, 1, 46, 40).ToUnixTimestamp(), 1000000000);
	EXPECT_GT(FDateTime::UtcNow(), FDateTime(2020, 1, 1));
}

TEST(FTimespanTest, ConvertsUnitsAndCompares)
{
	EXPECT_EQ(FTimespan::FromSeconds(0.25).GetTicks(), 2500000);
	EXPECT_EQ(FTimespan::FromMilliseconds(250), FTimespan::FromSeconds(0.25));
	EXPECT_DOUBLE_EQ(FTimespan::FromMinutes(1.5).GetTotalSeconds(), 90.0);
	EXPECT_DOUBLE_EQ(FTimespan(1, 2, 3).GetTotalSeconds(), 3723.0);
	EXPECT_LT(FTimespan::FromSeconds(1), FTimespan::FromSeconds(2));
	EXPECT_EQ(FTimespan::Zero(), FTimespan());
}

// Time-outs in the plug-in are measured with FPlatformTime; a test moves a manual clock instead of waiting.
TEST(FHostClockTest, ManualClockMovesOnlyWhenAdvanced)
{
	FHostClock::UseManualClock();
	const double Start = FPlatformTime::Seconds();
	const FDateTime StartDate = FDateTime::UtcNow();
	EXPECT_EQ(FPlatformTime::Seconds(), Start);
	FHostClock::Advance(300.5);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), Start + 300.5);
	EXPECT_NEAR((FDateTime::UtcNow() - StartDate).GetTotalSeconds(), 300.5, 1e-3);
	EXPECT_NEAR(FPlatformTime::ToSeconds64(FPlatformTime::Cycles64()), Start + 300.5, 1e-6);
	FHostClock::Advance(-10);
	EXPECT_DOUBLE_EQ(FPlatformTime::Seconds(), Start + 300.5);
	FHostClock::UseRealClock();
	EXPECT_FALSE(FHostClock::IsManual());
}
