// Requests over libcurl against a loopback server, reached through an origin mapping.

#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"
#include "Host/HostClock.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

namespace
{
	const FString ServiceOrigin = TEXT("https://review.ostra.example");

	/** A loopback server mapped to the service origin, with routes for the tests below. */
	class HttpRealTransportTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostHttp::Reset();
			httplib::Server& S = Server.Server();
			// Echoes the verb, the headers the client sent (lower-cased names) and the body.
			auto Echo = [](const httplib::Request& Req, httplib::Response& Res)
			{
				std::string Text = Req.method + "\n";
				for (const auto& [Name, Value] : Req.headers)
				{
					if (Name != "REMOTE_ADDR" && Name != "REMOTE_PORT" && Name != "LOCAL_ADDR" && Name != "LOCAL_PORT")
					{
						std::string Lower = Name;
						for (char& C : Lower)
						{
							C = (char)std::tolower((unsigned char)C);
						}
						Text += Lower + "=" + Value + "\n";
					}
				}
				Text += "\n" + Req.body;
				Res.set_header("X-Echo", "yes");
				Res.set_content(Text, "text/plain; charset=utf-8");
			};
			S.Get("/echo", Echo);
			S.Post("/echo", Echo);
			S.Put("/echo", Echo);
			S.Patch("/echo", Echo);
			S.Get("/missing", [](const httplib::Request&, httplib::Response& Res)
			      { Res.status = 404, Res.set_content("{\"error\":\"nope\"}", "application/json"); });
			S.Post("/moved", [](const httplib::Request&, httplib::Response& Res)
			       { Res.status = 303, Res.set_header("Location", "https://review.ostra.example/echo?hop=1"); });
			S.Get("/gather",
			      [this](const httplib::Request&, httplib::Response& Res)
			      {
				      // Answers only once every request of the batch is held open here at the same time. The
				      // server's short listen backlog makes some clients retry their connection, hence the
				      // generous wait.
				      std::unique_lock Lock(GatherMutex);
				      ++Gathered;
				      MostAtOnce = std::max(MostAtOnce, ++AtOnce);
				      GatherChanged.notify_all();
				      const bool bAll = GatherChanged.wait_for(Lock, std::chrono::seconds(30),
				                                               [this] { return Gathered >= GatherTarget; });
				      --AtOnce;
				      Res.status = bAll ? 200 : 503;
			      });
			S.Get("/hold",
			      [this](const httplib::Request&, httplib::Response& Res)
			      {
				      std::unique_lock Lock(GatherMutex);
				      GatherChanged.wait_for(Lock, std::chrono::seconds(10), [this] { return bReleaseHold; });
				      Res.set_content("late", "text/plain");
			      });
			Server.Start();
			FHostHttp::MapOrigin(ServiceOrigin, FString(Server.Origin().c_str()));
		}

		void TearDown() override
		{
			{
				std::lock_guard Lock(GatherMutex);
				bReleaseHold = true;
				GatherChanged.notify_all();
			}
			Server.Stop();
			FHostHttp::Reset();
		}

		FLoopbackHttpServer Server;
		std::mutex GatherMutex;
		std::condition_variable GatherChanged;
		int Gathered = 0;
		int GatherTarget = 0;
		int AtOnce = 0;
		int MostAtOnce = 0;
		bool bReleaseHold = false;
	};

	/** A localhost port with nothing listening on it. */
	int ClosedPort()
	{
		const int Fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		::bind(Fd, (sockaddr*)&Addr, sizeof(Addr));
		socklen_t Len = sizeof(Addr);
		::getsockname(Fd, (sockaddr*)&Addr, &Len);
		::close(Fd);
		return ntohs(Addr.sin_port);
	}
} // namespace

TEST_F(HttpRealTransportTest, MappedOriginReachesTheLocalServerAndCompletesLaterOnTheGameThread)
{
	FHostLoop::Pump(); // the test thread is the game thread
	auto Outcome = SendRequest(TEXT("GET"), ServiceOrigin + TEXT("/echo?x=1"));
	EXPECT_EQ(Outcome->Calls, 0) << "a completion never runs inside ProcessRequest";
	ASSERT_TRUE(WaitFor(Outcome));
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_TRUE(Outcome->bConnected);
	EXPECT_TRUE(Outcome->bOnGameThread);
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_EQ(Outcome->Response->GetResponseCode(), 200);
	EXPECT_EQ(Outcome->Response->GetURL(), ServiceOrigin + TEXT("/echo?x=1"));
	EXPECT_TRUE(Outcome->Response->GetContentAsString().StartsWith(TEXT("GET\n")));
	EXPECT_EQ(Outcome->Response->GetHeader(TEXT("x-ECHO")), TEXT("yes"));
	EXPECT_TRUE(Outcome->Response->GetContentType().Contains(TEXT("text/plain")));
	EXPECT_EQ(FHostHttp::GetNumInFlight(), 0);
}

TEST_F(HttpRealTransportTest, VerbsCarryTheirUtf8BodyAndOnlyTheHeadersSet)
{
	const FString Body = TEXT("{\"name\":\"Caf\u00e9 \u2713\"}");
	for (const TCHAR* Verb : {TEXT("POST"), TEXT("PUT"), TEXT("PATCH"), TEXT("get")})
	{
		SCOPED_TRACE(Verb);
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(Verb);
		Request->SetURL(ServiceOrigin + TEXT("/echo"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
		Request->SetHeader(TEXT("X-Ostra-Plugin"), TEXT("unreal/0.3.2"));
		const bool bGet = FString(Verb) == TEXT("GET");
		if (!bGet)
		{
			Request->SetContentAsString(Body);
		}
		auto Outcome = std::make_shared<FHttpOutcome>();
		BindOutcome(Request, Outcome);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(WaitFor(Outcome));
		ASSERT_TRUE(Outcome->Response.IsValid());
		const FString Echo = Outcome->Response->GetContentAsString();
		EXPECT_TRUE(Echo.StartsWith(FString(Verb).ToUpper() + TEXT("\n"), ESearchCase::CaseSensitive)) << *Echo;
		EXPECT_TRUE(Echo.Contains(TEXT("\ncontent-type=application/json\n"))) << *Echo;
		EXPECT_TRUE(Echo.Contains(TEXT("\nx-ostra-plugin=unreal/0.3.2\n"))) << *Echo;
		EXPECT_FALSE(Echo.Contains(TEXT("\naccept="))) << "no transport defaults the caller did not set";
		EXPECT_FALSE(Echo.Contains(TEXT("\nexpect="))) << *Echo;
		EXPECT_TRUE(Echo.EndsWith(bGet ? FString(TEXT("\n\n")) : TEXT("\n\n") + Body, ESearchCase::CaseSensitive));
	}
}

TEST_F(HttpRealTransportTest, StreamedFileIsSentWhole)
{
	const FString Path = FPaths::Combine(FString(OSTRA_BINARY_DIR), TEXT("HostHttpStreamed.body"));
	TArray<uint8> Bytes;
	for (int32 Index = 0; Index < 3 * 1024 * 1024 + 17; ++Index)
	{
		Bytes.Add((uint8)((Index * 7) ^ (Index >> 11)));
	}
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Path));
	std::string Received;
	Server.Server().Post("/upload", [&Received](const httplib::Request& Req, httplib::Response& Res)
	                     { Received = Req.body, Res.status = 201; });

	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	Request->SetURL(ServiceOrigin + TEXT("/upload"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/octet-stream"));
	ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));
	EXPECT_EQ(Request->GetContentLength(), (uint64)Bytes.Num());
	EXPECT_FALSE(Request->SetContentAsStreamedFile(Path + TEXT(".missing")));
	auto Outcome = std::make_shared<FHttpOutcome>();
	BindOutcome(Request, Outcome);
	Request->ProcessRequest();
	ASSERT_TRUE(WaitFor(Outcome, 30.0));
	ASSERT_TRUE(Outcome->Response.IsValid());
	EXPECT_EQ(Outcome->Response->GetResponseCode(), 201);
	ASSERT_EQ(Received.size(), (size_t)Bytes.Num());
	EXPECT_EQ(0, std::memcmp(Received.data(), Bytes.GetData(), Received.size()));
	std::remove(TCHAR_TO_UTF8(*Path));
}

TEST_F(HttpRealTransportTest, ManyRequestsAreInFlightAtOnceUpToTheServerCapAndCompleteOnTheGameThread)
{
	// Sixteen connections to one server at once, as the engine allows; the rest wait for one.
	constexpr int32 Count = 40;
	constexpr int32 PerServer = 16;
	GatherTarget = PerServer;
	auto Counter = std::make_shared<int32>(0);
	std::vector<std::shared_ptr<FHttpOutcome>> Outcomes;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Outcomes.push_back(SendRequest(TEXT("GET"), ServiceOrigin + TEXT("/gather"), FString(), Counter));
	}
	ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Count, 60.0));
	std::vector<bool> Seen(Count, false);
	for (const auto& Outcome : Outcomes)
	{
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_TRUE(Outcome->bOnGameThread);
		ASSERT_TRUE(Outcome->Response.IsValid());
		EXPECT_EQ(Outcome->Response->GetResponseCode(), 200) << "the server saw fewer requests at once than sent";
		ASSERT_TRUE(Outcome->Order >= 0 && Outcome->Order < Count);
		Seen[Outcome->Order] = true;
	}
	EXPECT_EQ(std::count(Seen.begin(), Seen.end(), true), Count);
	std::lock_guard Lock(GatherMutex);
	EXPECT_EQ(MostAtOnce, PerServer);
}

TEST_F(HttpRealTransportTest, ReplyStatusesAndFailuresReachTheCaller)
{
	auto Missing = SendRequest(TEXT("GET"), ServiceOrigin + TEXT("/missing"));
	const FString Refused = FString::Printf(TEXT("http://127.0.0.1:%d/echo"), ClosedPort());
	auto NoServer = SendRequest(TEXT("GET"), Refused);
	auto NotAUrl = SendRequest(TEXT("GET"), TEXT("review.ostra.example/echo"));
	auto Redirected = SendRequest(TEXT("POST"), ServiceOrigin + TEXT("/moved"), TEXT("{}"));
	ASSERT_TRUE(WaitFor(Missing) && WaitFor(NoServer) && WaitFor(NotAUrl) && WaitFor(Redirected));

	ASSERT_TRUE(Missing->Response.IsValid());
	EXPECT_TRUE(Missing->bConnected);
	EXPECT_EQ(Missing->Response->GetResponseCode(), 404);
	EXPECT_EQ(Missing->Response->GetContentAsString(), TEXT("{\"error\":\"nope\"}"));

	for (const auto& Failed : {NoServer, NotAUrl})
	{
		EXPECT_EQ(Failed->Calls, 1);
		EXPECT_FALSE(Failed->bConnected);
		EXPECT_FALSE(Failed->Response.IsValid());
	}

	// A 303 is followed as a GET, and the mapping applies to the new location too.
	ASSERT_TRUE(Redirected->Response.IsValid());
	EXPECT_EQ(Redirected->Response->GetResponseCode(), 200);
	EXPECT_TRUE(Redirected->Response->GetContentAsString().StartsWith(TEXT("GET\n")));
}

TEST_F(HttpRealTransportTest, CancelledRequestCompletesOnceNotConnected)
{
	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(ServiceOrigin + TEXT("/hold"));
	auto Outcome = std::make_shared<FHttpOutcome>();
	BindOutcome(Request, Outcome);
	ASSERT_TRUE(Request->ProcessRequest());
	EXPECT_FALSE(Request->ProcessRequest()) << "a request in flight cannot start again";
	Request->CancelRequest();
	EXPECT_EQ(Outcome->Calls, 0);
	ASSERT_TRUE(WaitFor(Outcome));
	{
		std::lock_guard Lock(GatherMutex);
		bReleaseHold = true;
		GatherChanged.notify_all();
	}
	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		FHostLoop::Pump();
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnected);
	EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
	EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);
}

TEST(HttpTimeouts, ASilentServerEndsTheRequestAfterTheEnginesActivityTimeout)
{
	FHostHttp::Reset();
	// The module's settings as the engine reads them, with the engine's defaults when they are unset.
	GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpConnectionTimeout"), GEngineIni);
	GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpActivityTimeout"), GEngineIni);
	FHttpModule::Get().UpdateConfigs();
	EXPECT_EQ(FHttpModule::Get().GetHttpConnectionTimeout(), 30.0f);
	EXPECT_EQ(FHttpModule::Get().GetHttpActivityTimeout(), 30.0f);

	// A server that takes connections and never answers, nor reads what it is sent.
	const int Listener = ::socket(AF_INET, SOCK_STREAM, 0);
	ASSERT_GE(Listener, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	ASSERT_EQ(::bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	ASSERT_EQ(::listen(Listener, 16), 0);
	ASSERT_EQ(::getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
	const FString Url = FString::Printf(TEXT("http://127.0.0.1:%d/silent"), ntohs(Address.sin_port));

	GConfig->SetFloat(TEXT("HTTP"), TEXT("HttpActivityTimeout"), 1.0f, GEngineIni);
	FHttpModule::Get().UpdateConfigs();
	const double Start = FHostClock::RealSeconds();
	auto Get = SendRequest(TEXT("GET"), Url);
	auto Post = SendRequest(TEXT("POST"), Url, FString::ChrN(4 << 20, TEXT('b')));
	const bool bEnded = WaitFor(Get, 20.0) && WaitFor(Post, 20.0);
	const double Took = FHostClock::RealSeconds() - Start;
	GConfig->RemoveKey(TEXT("HTTP"), TEXT("HttpActivityTimeout"), GEngineIni);
	FHttpModule::Get().UpdateConfigs();
	::close(Listener);
	ASSERT_TRUE(bEnded) << "a request that is never answered must end";
	for (const auto& Outcome : {Get, Post})
	{
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_FALSE(Outcome->bConnected);
		EXPECT_FALSE(Outcome->Response.IsValid());
		// The engine fails an activity time-out as a connection error, not as its whole-request TimedOut.
		EXPECT_EQ(Outcome->Reason, EHttpFailureReason::ConnectionError);
	}
	EXPECT_GE(Took, 1.0) << "not before the time-out";
	FHostHttp::Reset();
}
