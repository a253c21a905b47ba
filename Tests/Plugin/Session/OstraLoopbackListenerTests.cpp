// The sign-in listener served to real loopback clients, and the sign-in flow's outcomes.

#include "Core/OstraLoopbackListener.h"
#include "SubsystemTestSupport.h"

#include "HAL/PlatformTime.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace OstraSubsystemTest;

namespace
{
	// Fixture for one listener at a time: each StartListener replaces Listener, and every
	// completion it reports is appended to Results, so a test counts Results to see whether the
	// flow ended once or not at all.
	class FLoopbackListenerTest : public SubsystemTest
	{
	protected:
		/** Starts a listener for state "st-1" that records its results. */
		void StartListener(double TimeoutSeconds = 30.0)
		{
			Listener = FOstraLoopbackListener::Start(
			    TEXT("st-1"), [this](FOstraLoopbackRequest Result) { Results.Add(Result); }, TimeoutSeconds);
			// A fatal assertion inside a helper only returns from the helper, so a failed start
			// leaves Listener null for the caller.
			ASSERT_TRUE(Listener.IsValid());
		}

		/** One client request answered while the game thread pumps the listener. */
		std::string Exchange(const std::string& Request, int SilentMillis = 0)
		{
			std::string Answer;
			// Atomic because the client thread sets it while the game thread's pump predicate
			// reads it.
			std::atomic<bool> bDone = false;
			std::thread Client(
			    [&]
			    {
				    // Runs off the game thread because the listener only answers while PumpUntil
				    // ticks it; made on this thread, the call would wait with no one to answer
				    // until its 30 s receive limit.
				    Answer = LoopbackExchange(Listener->GetPort(), Request, SilentMillis);
				    bDone = true;
			    });
			// Gives up pumping after 10 s; the join below still waits for the client, whose own
			// receive limit is 30 s.
			FHostLoop::PumpUntil([&] { return bDone.load(); }, 10.0);
			// Joining before reading Answer makes the client thread's write visible here.
			Client.join();
			return Answer;
		}

		TSharedPtr<FOstraLoopbackListener> Listener;
		TArray<FOstraLoopbackRequest> Results;
	};

	TEST_F(FLoopbackListenerTest, StrayRequestsAreRefusedUntilTheRedirectArrives)
	{
		StartListener();
		EXPECT_GT(Listener->GetPort(), 0);
		const std::string Favicon = Exchange("GET /favicon.ico HTTP/1.1\r\n\r\n");
		// rfind(prefix, 0) == 0 is a starts-with test, since it only looks for the prefix at index
		// 0.
		EXPECT_EQ(Favicon.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u);
		const std::string Wrong = Exchange("GET /cb?code=x&state=other HTTP/1.1\r\n\r\n");
		EXPECT_EQ(Wrong.rfind("HTTP/1.1 400", 0), 0u);
		// A silent client is closed unanswered and the wait goes on.
		EXPECT_EQ(Exchange("", 400), "");
		// Neither the stray path, the wrong state nor the silent client ended the wait.
		EXPECT_TRUE(Results.IsEmpty());

		// %2B is a percent-encoded '+', so the code must reach the completion decoded as c+1.
		const std::string Good = Exchange("GET /cb?code=c%2B1&state=st-1 HTTP/1.1\r\n\r\n");
		EXPECT_EQ(Good.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
		EXPECT_NE(Good.find("Signed in to Ostra"), std::string::npos);
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Results[0].Result, uint8(EOstraLoopbackResult::Code));
		EXPECT_EQ(Results[0].Code, TEXT("c+1"));
		// The port closed before the completion ran, and nothing more is reported.
		EXPECT_EQ(LoopbackExchange(Listener->GetPort(), "GET /cb?code=y&state=st-1 HTTP/1.1\r\n\r\n"), "");
		EXPECT_EQ(Results.Num(), 1);
	}

	TEST_F(FLoopbackListenerTest, BrowserErrorEndsTheWaitWithTheFailurePage)
	{
		StartListener();
		const std::string Answer = Exchange("GET /cb?error=access_denied&state=st-1 HTTP/1.1\r\n\r\n");
		EXPECT_EQ(Answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
		EXPECT_NE(Answer.find("Sign-in failed"), std::string::npos);
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Results[0].Result, uint8(EOstraLoopbackResult::Error));
	}

	TEST_F(FLoopbackListenerTest, TimeOutReportsNothingUsableOnce)
	{
		FHostClock::UseManualClock();
		StartListener(5.0);
		FHostLoop::Pump();
		EXPECT_TRUE(Results.IsEmpty());
		// Six manual seconds pass the 5 s time-out set above.
		FHostClock::Advance(6.0);
		FHostLoop::Pump();
		FHostLoop::Pump();
		ASSERT_EQ(Results.Num(), 1);
		// None marks the time-out: neither a code nor an error.
		EXPECT_EQ(Results[0].Result, uint8(EOstraLoopbackResult::None));
	}

	TEST_F(FLoopbackListenerTest, StopDropsTheCompletionAndClosesThePort)
	{
		StartListener();
		const int32 Port = Listener->GetPort();
		// Called twice to show that a second Stop is harmless.
		Listener->Stop();
		Listener->Stop();
		// An empty answer means the connect was refused or nothing was read, so the port is
		// closed.
		EXPECT_EQ(LoopbackExchange(Port, "GET /cb?code=c&state=st-1 HTTP/1.1\r\n\r\n"), "");
		FHostLoop::Pump();
		// A pump after Stop still delivers nothing, so the dropped completion never runs.
		EXPECT_TRUE(Results.IsEmpty());
	}

	/** Opens up to Count silent connections to the port (each connect bounded), holding them until Release. */
	void FloodSilently(int Port, int Count, std::atomic<bool>& Release, std::atomic<int>& Opened)
	{
		std::vector<int> Sockets;
		for (int Index = 0; Index < Count && !Release; ++Index)
		{
			const int Fd = socket(AF_INET, SOCK_STREAM, 0);
			// A 0.2 s send time-out (200 000 µs), which on Linux also bounds connect, so one stuck
			// connect cannot stall the flood.
			timeval Limit{0, 200000};
			setsockopt(Fd, SOL_SOCKET, SO_SNDTIMEO, &Limit, sizeof(Limit));
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(uint16_t(Port));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			if (connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0)
			{
				// Opened counts only connects that succeeded.
				++Opened;
			}
			// Every socket is kept, connected or not, so that all of them are closed at the end.
			Sockets.push_back(Fd);
		}
		// Holds the connections open until Release, at most 1000 × 10 ms = 10 s.
		for (int Waited = 0; !Release && Waited < 1000; ++Waited)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		for (const int Fd : Sockets)
		{
			close(Fd);
		}
	}

	TEST_F(FLoopbackListenerTest, AFloodOfSilentConnectionsNeitherHoldsTheEditorNorMovesTheDeadline)
	{
		// Each tick stays short, the time-out comes when it was set for, and a real redirect sent in the
		// middle of the flood is still answered.
		StartListener(1.5);
		const double Started = FPlatformTime::Seconds();
		std::atomic<bool> Release = false;
		std::atomic<int> Opened = 0;
		std::thread Flood([&] { FloodSilently(Listener->GetPort(), 200, Release, Opened); });
		double LongestTick = 0.0;
		// Loops until the time-out result arrives or 10 s pass, timing each Pump on its own.
		while (Results.IsEmpty() && FPlatformTime::Seconds() - Started < 10.0)
		{
			const double Before = FPlatformTime::Seconds();
			FHostLoop::Pump();
			LongestTick = FMath::Max(LongestTick, FPlatformTime::Seconds() - Before);
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		const double Finished = FPlatformTime::Seconds() - Started;
		Release = true;
		Flood.join();
		// More than 16 opened connects shows the flood really reached the listener.
		EXPECT_GT(Opened.load(), 16);
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Results[0].Result, uint8(EOstraLoopbackResult::None));
		// The deadline was 1.5 s, so finishing under 3.0 s shows the silent connections did not
		// push it back.
		EXPECT_LT(Finished, 3.0) << "the sign-in deadline moved";
		// 0.2 s is the bound on any single Pump while the flood runs.
		EXPECT_LT(LongestTick, 0.2) << "one tick held the game thread";

		// Second round: a fresh listener with a 30 s deadline, so only the redirect can end it.
		Results.Empty();
		StartListener(30.0);
		Release = false;
		Opened = 0;
		std::thread Again([&] { FloodSilently(Listener->GetPort(), 60, Release, Opened); });
		// Waiting for 20 open flood connections makes the redirect arrive in the middle of the
		// flood.
		FHostLoop::PumpUntil([&] { return Opened.load() >= 20; }, 5.0);
		const std::string Good = Exchange("GET /cb?code=c&state=st-1 HTTP/1.1\r\n\r\n");
		Release = true;
		Again.join();
		EXPECT_EQ(Good.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
		ASSERT_EQ(Results.Num(), 1);
		EXPECT_EQ(Results[0].Result, uint8(EOstraLoopbackResult::Code));
	}

	using FSignInTest = SubsystemTest;

	TEST_F(FSignInTest, BrowserSignInRedeemsTheCodeWithTheVerifier)
	{
		StartEditor();
		FollowEvents();
		// SignInScripted answers the token request with session S9 and then the user lookup.
		ASSERT_TRUE(SignInScripted(TEXT("S9")));
		const FString LoginUrl = FHostBrowser::GetLaunchedUrls().Last();
		EXPECT_TRUE(LoginUrl.StartsWith(TEXT("https://review.ostra.example/ostra/auth/plugin_login?port=")));
		const FHostHttpRecordedRequest Token = Recorded(0);
		EXPECT_EQ(Token.URL, TEXT("https://review.ostra.example/ostra/auth/plugin_token"));
		// The code is redeemed without a session; only the following request, index 1, carries S9
		// as its Authorization.
		EXPECT_FALSE(Token.HasHeader(TEXT("Authorization")));
		EXPECT_EQ(JsonMember(Token.GetBodyAsString(), TEXT("code")), TEXT("C"));
		// Only the verifier's length, 43 characters, is checked.
		EXPECT_EQ(JsonMember(Token.GetBodyAsString(), TEXT("code_verifier")).Len(), 43);
		EXPECT_EQ(Recorded(1).GetHeader(TEXT("Authorization")), TEXT("S9"));
		EXPECT_FALSE(Subsystem->IsLoginInProgress());
		EXPECT_EQ(Events,
		          (TArray<FString>{TEXT("Status: Continue signing in to Ostra in your browser."), TEXT("Auth")}));
		// The session is written to the credential store as well as held by the subsystem.
		EXPECT_EQ(FOstraCredentialStore::Load().SessionId, TEXT("S9"));
	}

	TEST_F(FSignInTest, SecondLoginWhileWaitingIsRefusedAndCancelDropsTheFirst)
	{
		StartEditor();
		int32 FirstCalls = 0;
		// This callback must never run, because the cancel below drops it.
		Subsystem->LoginAsync([&](bool, FString) { ++FirstCalls; });
		ASSERT_TRUE(Subsystem->IsLoginInProgress());
		FString Message;
		Subsystem->LoginAsync([&](bool bOk, FString Text) { Message = Text; });
		EXPECT_EQ(Message, TEXT("A sign-in is already waiting in your browser."));
		// The refused second login opens no second browser page.
		EXPECT_EQ(FHostBrowser::GetLaunchedUrls().Num(), 1);
		const int32 Port = FCString::Atoi(*QueryValue(FHostBrowser::GetLaunchedUrls()[0], TEXT("port")));
		Subsystem->CancelLoginAsync();
		EXPECT_FALSE(Subsystem->IsLoginInProgress());
		// With the login cancelled, the listener's port no longer answers.
		EXPECT_EQ(LoopbackExchange(Port, "GET / HTTP/1.1\r\n\r\n"), "");
		FHostLoop::Pump();
		// A pump after the cancel still leaves the first callback uncalled.
		EXPECT_EQ(FirstCalls, 0);
	}

	TEST_F(FSignInTest, TokenReplyFailuresGiveTheirMessages)
	{
		struct FCase
		{
			int32 Code;
			const TCHAR* Body;
			const TCHAR* Message;
		};
		// Each case fails at a different step of reading the token reply: an HTTP error status, a
		// JSON array where an object is expected, and an object whose session_id is empty.
		const FCase Cases[] = {
		    {400, TEXT("{\"message\": \"bad code\"}"), TEXT("Sign-in could not be completed with the server.")},
		    {200, TEXT("[1]"), TEXT("Unexpected server response.")},
		    {200, TEXT("{\"session_id\": \"\"}"), TEXT("The server returned no session.")},
		};
		StartEditor();
		for (const FCase& Case : Cases)
		{
			FString Message;
			Subsystem->LoginAsync([&](bool, FString Text) { Message = Text; });
			const FString Url = FHostBrowser::GetLaunchedUrls().Last();
			// Each pass starts a new login, so port and state come from the newest launched URL.
			const int Port = FCString::Atoi(*QueryValue(Url, TEXT("port")));
			const std::string Request =
			    "GET /cb?code=C&state=" + std::string(TCHAR_TO_UTF8(*QueryValue(Url, TEXT("state")))) +
			    " HTTP/1.1\r\n\r\n";
			const int32 Index = FHostHttp::GetNumRecordedRequests();
			std::thread Browser([Port, Request] { LoopbackExchange(Port, Request); });
			// Waits until the token request is recorded at Index before answering it with the
			// case's status and body.
			ASSERT_TRUE(FHostHttp::PumpUntilRecorded(Index + 1));
			Browser.join();
			Answer(Index, Case.Code, Case.Body);
			EXPECT_EQ(Message, Case.Message);
			// Exactly one request per case, because a failed token reply sends no user lookup.
			EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), Index + 1) << "no user lookup";
			EXPECT_FALSE(Subsystem->IsAuthenticated());
		}
	}
} // namespace
