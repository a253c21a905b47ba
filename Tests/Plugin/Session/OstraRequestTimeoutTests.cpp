// The request core's time-outs: every REST call goes out bounded as a whole and in silence, and a
// service that trickles its answer ends the call as a failure that the status log names.

#include "Core/OstraHttpTimeouts.h"
#include "HttpModule.h"
#include "Misc/ConfigCacheIni.h"
#include "SubsystemTestSupport.h"
#include "TricklingPeer.h"

using namespace OstraSubsystemTest;

namespace
{
	class FRequestTimeoutTest : public SubsystemTest
	{
	protected:
		void TearDown() override
		{
			GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpActivityTimeout"), GEngineIni);
			FHttpModule::Get().UpdateConfigs();
			SubsystemTest::TearDown();
		}

		TArray<FString> Statuses() const
		{
			TArray<FString> Lines;
			for (const FString& Event : Events)
			{
				if (Event.StartsWith(TEXT("Status: ")))
				{
					Lines.Add(Event.Mid(8));
				}
			}
			return Lines;
		}
	};

	TEST_F(FRequestTimeoutTest, EveryRestCallIsBoundedAsAWholeAndInSilence)
	{
		StartSignedIn();
		FOstraNote Note;
		Note.Id = TEXT("n1");
		// A call whose body takes long at the floor rate is given that time on top of the call's own.
		const FString LongReply = FString::ChrN(2 << 20, TEXT('r'));
		Subsystem->FetchProjectsAsync([](bool, TArray<FOstraProject>) {});
		Subsystem->AddReplyAsync(Note, LongReply, [](bool) {});
		const TArray<FHostHttpRecordedRequest> Sent = FHostHttp::GetRecordedRequests();
		ASSERT_EQ(Sent.Num(), 3);
		for (int32 Index = 0; Index < Sent.Num(); ++Index)
		{
			SCOPED_TRACE(*Sent[Index].URL);
			EXPECT_EQ(Sent[Index].ActivityTimeout, 30.0f);
			const float BodySeconds = (float)(Sent[Index].Body.Num() / (64 * 1024));
			EXPECT_EQ(Sent[Index].TotalTimeout, 60.0f + BodySeconds);
		}
		EXPECT_EQ(Sent[0].TotalTimeout, 60.0f) << "the resumed session's user lookup";
		EXPECT_EQ(Sent[1].TotalTimeout, 60.0f) << "a listing";
		EXPECT_GE(Sent[2].TotalTimeout, 60.0f + 32.0f) << "a two-megabyte reply to a note";
	}

	TEST_F(FRequestTimeoutTest, AServiceThatTricklesItsAnswerEndsTheCallAsAFailureInTheStatusLog)
	{
		StartSignedIn();
		FollowEvents();
		// A settings file that turns the activity time-out off changes nothing: the call has its own.
		GConfig->SetString(TEXT("HTTP"), TEXT("HttpActivityTimeout"), TEXT("0"), GEngineIni);
		FHttpModule::Get().UpdateConfigs();
		FTricklingPeer Peer(std::chrono::milliseconds(100));
		ASSERT_TRUE(Peer.Start());
		FHostHttp::UseRealTransport();
		FHostHttp::MapOrigin(OstraService::BaseUrl, FString(Peer.Origin().c_str()));
		FHostClock::UseManualClock();

		int32 Calls = 0;
		bool bOk = true;
		Subsystem->FetchOrganisationsAsync(
		    [&](bool bSuccess, TArray<FOstraOrganisation>)
		    {
			    ++Calls;
			    bOk = bSuccess;
		    });
		ASSERT_TRUE(FHostLoop::PumpUntil([&Peer] { return Peer.BodyBytesSent() >= 3; }, 10.0))
		    << "the answer is under way, one byte at a time";
		FHostClock::Advance(FOstraHttpTimeouts::RestSeconds - 1.0);
		FHostLoop::PumpUntil([&Calls] { return Calls > 0; }, 1.5);
		EXPECT_EQ(Calls, 0) << "not before the call's bound";

		FHostClock::Advance(1.5);
		ASSERT_TRUE(FHostLoop::PumpUntil([&Calls] { return Calls > 0; }, 10.0));
		EXPECT_EQ(Calls, 1);
		EXPECT_FALSE(bOk);
		EXPECT_TRUE(Statuses().Contains(TEXT("The request to the Ostra service (me) timed out after 60 s \u2014 check "
		                                     "your connection.")))
		    << *FString::Join(Statuses(), TEXT(" | "));
		EXPECT_TRUE(Subsystem->IsAuthenticated()) << "a time-out is no answer: the session stays";
		EXPECT_TRUE(FHostLoop::PumpUntil([&Peer] { return Peer.ClosedByClient() == 1; }, 5.0));
		Peer.Stop();
	}
} // namespace
