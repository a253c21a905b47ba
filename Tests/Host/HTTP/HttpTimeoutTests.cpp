// Time-outs: the [HTTP] settings as the engine reads them, a request's own time-outs over the module's,
// and the whole-request bound on both transports (the scripted one by the controllable clock, libcurl
// against a peer that trickles).

#include "HttpTestSupport.h"
#include "Host/HostClock.h"
#include "Misc/ConfigCacheIni.h"
#include "TricklingPeer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
	const TCHAR* const TimeoutKeys[] = {TEXT("HttpConnectionTimeout"), TEXT("HttpActivityTimeout"),
	                                    TEXT("HttpTotalTimeout"), TEXT("HttpTimeout")};

	/** Sets [HTTP] keys for a test and puts the module back on its defaults afterwards. */
	class HttpSettingsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ClearKeys();
			FHostHttp::Reset();
		}
		void TearDown() override
		{
			ClearKeys();
			FHostHttp::Reset();
			FHostClock::UseRealClock();
		}

		static void ClearKeys()
		{
			for (const TCHAR* Key : TimeoutKeys)
			{
				GConfig->RemoveKey(TEXT("HTTP"), Key, GEngineIni);
			}
			FHttpModule::Get().UpdateConfigs();
		}

		static void Set(const TCHAR* Key, const TCHAR* Value)
		{
			GConfig->SetString(TEXT("HTTP"), Key, Value, GEngineIni);
		}
	};

	/** A started request on the scripted transport, with its outcome. */
	struct FStarted
	{
		FHttpRequestRef Request;
		std::shared_ptr<FHttpOutcome> Outcome;
	};

	FStarted Start(TFunctionRef<void(IHttpRequest&)> Setup)
	{
		FStarted Started{FHttpModule::Get().CreateRequest(), std::make_shared<FHttpOutcome>()};
		Started.Request->SetURL(TEXT("https://review.ostra.example/ostra/me"));
		Setup(*Started.Request);
		BindOutcome(Started.Request, Started.Outcome);
		Started.Request->ProcessRequest();
		return Started;
	}

	void ExpectTimedOut(const FHttpOutcome& Outcome)
	{
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_TRUE(Outcome.bOnGameThread);
		EXPECT_FALSE(Outcome.bConnected);
		EXPECT_FALSE(Outcome.Response.IsValid());
		EXPECT_EQ(Outcome.Status, EHttpRequestStatus::Failed);
		EXPECT_EQ(Outcome.Reason, EHttpFailureReason::TimedOut);
	}
} // namespace

TEST_F(HttpSettingsTest, OutOfRangeOrUnreadableValuesNeverTurnATimeOutOff)
{
	// The same value in all three keys. The connection and activity time-outs fall back to their default
	// for anything but a positive number; for the whole-request bound 0 is the engine's documented
	// "no bound", and its default.
	struct FCase
	{
		const TCHAR* Value;
		float Connection;
		float Activity;
		float Total;
	};
	const FCase Cases[] = {
	    {nullptr, 30.0f, 30.0f, 0.0f},       {TEXT("0"), 30.0f, 30.0f, 0.0f},    {TEXT("-5"), 30.0f, 30.0f, 0.0f},
	    {TEXT("nan"), 30.0f, 30.0f, 0.0f},   {TEXT("NaN"), 30.0f, 30.0f, 0.0f},  {TEXT("inf"), 30.0f, 30.0f, 0.0f},
	    {TEXT("1e999"), 30.0f, 30.0f, 0.0f}, {TEXT(""), 30.0f, 30.0f, 0.0f},     {TEXT("soon"), 30.0f, 30.0f, 0.0f},
	    {TEXT("12.5"), 12.5f, 12.5f, 12.5f}, {TEXT("90s"), 90.0f, 90.0f, 90.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value ? Case.Value : TEXT("(unset)"));
		ClearKeys();
		if (Case.Value)
		{
			for (const TCHAR* Key :
			     {TEXT("HttpConnectionTimeout"), TEXT("HttpActivityTimeout"), TEXT("HttpTotalTimeout")})
			{
				Set(Key, Case.Value);
			}
		}
		FHttpModule::Get().UpdateConfigs();
		EXPECT_EQ(FHttpModule::Get().GetHttpConnectionTimeout(), Case.Connection);
		EXPECT_EQ(FHttpModule::Get().GetHttpActivityTimeout(), Case.Activity);
		EXPECT_EQ(FHttpModule::Get().GetHttpTotalTimeout(), Case.Total);
	}
}

TEST_F(HttpSettingsTest, TheWholeRequestBoundIsReadUnderItsEarlierNameToo)
{
	struct FCase
	{
		const TCHAR* Total;
		const TCHAR* Earlier;
		float Expected;
	};
	const FCase Cases[] = {
	    {nullptr, TEXT("40"), 40.0f},
	    {TEXT("20"), TEXT("40"), 20.0f},
	    {TEXT("0"), TEXT("40"), 0.0f}, // the current name, set, decides even when it says "no bound"
	    {nullptr, TEXT("-1"), 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*FString::Printf(TEXT("%s / %s"), Case.Total ? Case.Total : TEXT("(unset)"), Case.Earlier));
		ClearKeys();
		if (Case.Total)
		{
			Set(TEXT("HttpTotalTimeout"), Case.Total);
		}
		Set(TEXT("HttpTimeout"), Case.Earlier);
		FHttpModule::Get().UpdateConfigs();
		EXPECT_EQ(FHttpModule::Get().GetHttpTotalTimeout(), Case.Expected);
	}
}

TEST_F(HttpSettingsTest, ARequestsOwnTimeOutsOverrideTheModulesOnlyWhenUsable)
{
	Set(TEXT("HttpTotalTimeout"), TEXT("20"));
	Set(TEXT("HttpActivityTimeout"), TEXT("0"));
	FHttpModule::Get().UpdateConfigs();
	FHostHttp::UseScriptedTransport();
	const float NaN = std::nanf("");
	const float Inf = INFINITY;
	struct FCase
	{
		std::optional<float> Total;
		std::optional<float> Activity;
		float ExpectedTotal;
		float ExpectedActivity;
	};
	const FCase Cases[] = {
	    {std::nullopt, std::nullopt, 20.0f, 30.0f},
	    {5.0f, 2.0f, 5.0f, 2.0f},
	    {0.0f, 0.0f, 20.0f, 30.0f},
	    {-5.0f, -5.0f, 20.0f, 30.0f},
	    {NaN, NaN, 20.0f, 30.0f},
	    {Inf, Inf, 20.0f, 30.0f},
	    {100000.0f, 0.25f, 100000.0f, 0.25f},
	};
	for (const FCase& Case : Cases)
	{
		const int32 Index = FHostHttp::GetNumRecordedRequests();
		SCOPED_TRACE(Index);
		FStarted Started = Start(
		    [&Case](IHttpRequest& Request)
		    {
			    if (Case.Total)
			    {
				    Request.SetTimeout(*Case.Total);
			    }
			    if (Case.Activity)
			    {
				    Request.SetActivityTimeout(*Case.Activity);
			    }
		    });
		EXPECT_EQ(Started.Request->GetTimeout().IsSet(), Case.Total.has_value()) << "read back as set";
		const FHostHttpRecordedRequest Recorded = FHostHttp::GetRecordedRequests()[Index];
		EXPECT_EQ(Recorded.TotalTimeout, Case.ExpectedTotal);
		EXPECT_EQ(Recorded.ActivityTimeout, Case.ExpectedActivity);
		EXPECT_EQ(Recorded.ConnectionTimeout, 30.0f);
	}

	// Cleared, the request's bound gives way to the module's again.
	FStarted Cleared = Start(
	    [](IHttpRequest& Request)
	    {
		    Request.SetTimeout(5.0f);
		    EXPECT_EQ(Request.GetTimeout().GetValue(), 5.0f);
		    Request.ClearTimeout();
	    });
	EXPECT_FALSE(Cleared.Request->GetTimeout().IsSet());
	EXPECT_EQ(FHostHttp::GetRecordedRequests().Last().TotalTimeout, 20.0f);
}

TEST_F(HttpSettingsTest, AScriptedRequestLeftWaitingEndsTimedOutWhenTheClockPassesItsBound)
{
	FHostHttp::UseScriptedTransport();
	FHostClock::UseManualClock();
	FHostLoop::Pump();
	FStarted Bounded = Start([](IHttpRequest& Request) { Request.SetTimeout(60.0f); });
	FStarted Unbounded = Start([](IHttpRequest&) {});

	FHostClock::Advance(59.5);
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FHostLoop::Pump();
	}
	EXPECT_EQ(Bounded.Outcome->Calls, 0) << "not before its bound";
	EXPECT_EQ(Bounded.Request->GetStatus(), EHttpRequestStatus::Processing);

	FHostClock::Advance(1.0);
	ASSERT_TRUE(WaitFor(Bounded.Outcome, 5.0));
	ExpectTimedOut(*Bounded.Outcome);
	EXPECT_FALSE(FHostHttp::Reply(0, FHostHttpScriptedReply::Json(200, TEXT("{}")))) << "no answer after the end";
	FHostLoop::Pump();
	EXPECT_EQ(Bounded.Outcome->Calls, 1);

	// Without a bound of its own or the module's, a request waits as long as the clock runs.
	FHostClock::Advance(24 * 3600.0);
	FHostLoop::Pump();
	FHostLoop::Pump();
	EXPECT_EQ(Unbounded.Outcome->Calls, 0);
	EXPECT_EQ(FHostHttp::GetPendingRequests(), TArray<int32>({1}));
}

TEST_F(HttpSettingsTest, APeerThatTricklesIsEndedByTheWholeRequestBound)
{
	// One byte every 0.2 s keeps a 0.5 s activity time-out from ever firing: only the 1 s bound on the
	// whole request can end it, set on the request or read from the settings (where an activity time-out
	// of 0 must not turn that off either).
	struct FCase
	{
		const TCHAR* Name;
		bool bOnRequest;
	};
	for (const FCase& Case : {FCase{TEXT("request"), true}, FCase{TEXT("settings"), false}})
	{
		SCOPED_TRACE(Case.Name);
		ClearKeys();
		if (!Case.bOnRequest)
		{
			Set(TEXT("HttpTotalTimeout"), TEXT("1"));
			Set(TEXT("HttpActivityTimeout"), TEXT("0"));
			FHttpModule::Get().UpdateConfigs();
		}
		FTricklingPeer Peer(std::chrono::milliseconds(200));
		ASSERT_TRUE(Peer.Start());
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(FString(Peer.Origin().c_str()) + TEXT("/ostra/me"));
		if (Case.bOnRequest)
		{
			Request->SetTimeout(1.0f);
			Request->SetActivityTimeout(0.5f);
		}
		auto Outcome = std::make_shared<FHttpOutcome>();
		BindOutcome(Request, Outcome);
		const double Start = FHostClock::RealSeconds();
		ASSERT_TRUE(Request->ProcessRequest());
		const bool bEnded = WaitFor(Outcome, 10.0);
		const double Took = FHostClock::RealSeconds() - Start;
		ASSERT_TRUE(bEnded) << "a peer that trickles must not hold a request for ever";
		ExpectTimedOut(*Outcome);
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_GE(Took, 1.0) << "not before the bound";
		EXPECT_LT(Took, 3.0) << "promptly after it";
		EXPECT_GE(Peer.BodyBytesSent(), 3) << "the peer was trickling, not silent";
		EXPECT_TRUE(FHostLoop::PumpUntil([&Peer] { return Peer.ClosedByClient() == 1; }, 5.0))
		    << "the connection is dropped, not left to trickle";
		EXPECT_EQ(FHostHttp::GetNumInFlight(), 0);
		Peer.Stop();
	}
}
