#include "Containers/Ticker.h"
#include "Host/HostClock.h"
#include "Host/HostLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

class FLoopTest : public testing::Test
{
protected:
	void SetUp() override
	{
		FHostClock::UseManualClock();
		FHostLoop::Reset();
		FTSTicker::GetCoreTicker().Reset();
		FHostLoop::Pump();
	}

	void TearDown() override
	{
		FTSTicker::GetCoreTicker().Reset();
		FHostLoop::Reset();
		FHostClock::UseRealClock();
	}

	/** Advances the manual clock, then runs one frame. */
	void Frame(double Seconds)
	{
		FHostClock::Advance(Seconds);
		FHostLoop::Pump();
	}
};

TEST_F(FLoopTest, TickersRunWhenDueAndFalseDropsThem)
{
	std::vector<float> Calls;
	int32 OneShot = 0;
	FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
	                                         [&](float Delta)
	                                         {
		                                         Calls.push_back(Delta);
		                                         return Calls.size() < 3;
	                                         }),
	                                     0.1f);
	FTSTicker::GetCoreTicker().AddTicker(TEXT("Retry"), 2.0f,
	                                     [&](float)
	                                     {
		                                     ++OneShot;
		                                     return false;
	                                     });
	Frame(0.05);
	EXPECT_TRUE(Calls.empty());
	Frame(0.05);
	ASSERT_EQ(Calls.size(), 1u);
	EXPECT_NEAR(Calls[0], 0.05f, 1e-6f);
	for (int32 Step = 0; Step < 40; ++Step)
	{
		Frame(0.1);
	}
	EXPECT_EQ(Calls.size(), 3u);
	EXPECT_EQ(OneShot, 1);
	EXPECT_EQ(FTSTicker::GetCoreTicker().Num(), 0);
}

TEST_F(FLoopTest, RemovingATickerInsideATickStopsIt)
{
	int32 FirstCalls = 0, SecondCalls = 0;
	FTSTicker::FDelegateHandle Second;
	FTSTicker::FDelegateHandle First = FTSTicker::GetCoreTicker().AddTicker(TEXT("First"), 0.f,
	                                                                        [&](float)
	                                                                        {
		                                                                        ++FirstCalls;
		                                                                        FTSTicker::RemoveTicker(Second);
		                                                                        FTSTicker::RemoveTicker(First);
		                                                                        return true;
	                                                                        });
	Second = FTSTicker::GetCoreTicker().AddTicker(TEXT("Second"), 0.f,
	                                              [&](float)
	                                              {
		                                              ++SecondCalls;
		                                              return true;
	                                              });
	EXPECT_TRUE(Second.IsValid());
	Frame(0.1);
	Frame(0.1);
	EXPECT_EQ(FirstCalls, 1);
	EXPECT_EQ(SecondCalls, 0);
	EXPECT_FALSE(First.IsValid());
	EXPECT_FALSE(Second.IsValid());
}

TEST_F(FLoopTest, WorkPostedFromAnotherThreadRunsOnTheGameThreadAtTheNextPump)
{
	ASSERT_TRUE(IsInGameThread());
	std::atomic<bool> bRan{false};
	std::atomic<bool> bOnGameThread{false};
	bool bWorkerSawGameThread = true;
	std::thread Worker(
	    [&]
	    {
		    bWorkerSawGameThread = IsInGameThread();
		    FHostLoop::PostToGameThread(
		        [&]
		        {
			        bOnGameThread = IsInGameThread();
			        bRan = true;
		        });
	    });
	Worker.join();
	EXPECT_FALSE(bWorkerSawGameThread);
	EXPECT_FALSE(bRan.load());
	EXPECT_TRUE(FHostLoop::PumpUntil([&] { return bRan.load(); }, 5.0));
	EXPECT_TRUE(bOnGameThread.load());
}

TEST_F(FLoopTest, TasksPostedDuringAPumpWaitForTheNextOne)
{
	int32 Runs = 0;
	FHostLoop::RunNextTick(
	    [&]
	    {
		    ++Runs;
		    FHostLoop::RunNextTick([&] { ++Runs; });
	    });
	FHostLoop::Pump();
	EXPECT_EQ(Runs, 1);
	FHostLoop::Pump();
	EXPECT_EQ(Runs, 2);
}

TEST_F(FLoopTest, TickCallbacksGetTheClockDeltaAndPumpUntilTimesOut)
{
	std::vector<float> Deltas;
	const FHostLoop::FTickHandle Handle = FHostLoop::AddTickCallback([&](float Delta) { Deltas.push_back(Delta); });
	Frame(0.25);
	Frame(0.5);
	FHostLoop::RemoveTickCallback(Handle);
	Frame(1.0);
	EXPECT_EQ(Deltas, (std::vector<float>{0.25f, 0.5f}));
	EXPECT_FALSE(FHostLoop::PumpUntil([] { return false; }, 0.05));
}
