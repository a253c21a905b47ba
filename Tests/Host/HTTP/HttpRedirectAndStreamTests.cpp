// What the real transport does with redirects (credentials, downgrades, hops), with bodies streamed to
// an archive that may refuse more, and with the connections it keeps.

#include "HttpTestSupport.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <vector>

namespace
{
	const FString ServiceOrigin = TEXT("https://review.ostra.example");
	const FString FilesOrigin = TEXT("https://files.ostra.example");

	/** Keeps what it is given, up to a limit past which it refuses more. */
	class FLimitedMemoryArchive : public FArchive
	{
	public:
		explicit FLimitedMemoryArchive(int64 InLimit) : Limit(InLimit) { SetIsSaving(true); }
		void Serialize(void* V, int64 Length) override
		{
			if (Bytes.size() + size_t(Length) > size_t(Limit))
			{
				SetError();
				return;
			}
			Bytes.insert(Bytes.end(), static_cast<uint8*>(V), static_cast<uint8*>(V) + Length);
		}
		std::vector<uint8> Bytes;
		int64 Limit = 0;
	};

	int CountOpenDescriptors()
	{
		int Count = 0;
		if (DIR* Dir = ::opendir("/proc/self/fd"))
		{
			while (::readdir(Dir))
			{
				++Count;
			}
			::closedir(Dir);
		}
		return Count;
	}

	std::string EchoCredentials(const httplib::Request& Req)
	{
		return "auth=" + Req.get_header_value("Authorization") + "\ncookie=" + Req.get_header_value("Cookie") +
		       "\nplugin=" + Req.get_header_value("X-Ostra-Plugin");
	}

	/** The service on one loopback server, a second origin ("files") on another. */
	class HttpRedirectTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostHttp::Reset();
			httplib::Server& S = Service.Server();
			S.Get("/creds", [](const httplib::Request& Req, httplib::Response& Res)
			      { Res.set_content(EchoCredentials(Req), "text/plain"); });
			S.Get("/same", [](const httplib::Request&, httplib::Response& Res) { Res.set_redirect("/creds", 302); });
			S.Get("/away", [](const httplib::Request&, httplib::Response& Res)
			      { Res.set_redirect("https://files.ostra.example/creds", 307); });
			S.Get("/down", [this](const httplib::Request&, httplib::Response& Res)
			      { Res.set_redirect(Files.Origin() + "/creds", 302); });
			S.Get("/loop",
			      [this](const httplib::Request&, httplib::Response& Res)
			      {
				      ++LoopHits;
				      Res.set_redirect("/loop", 302);
			      });
			S.Get("/big", [](const httplib::Request&, httplib::Response& Res)
			      { Res.set_content(std::string(8 << 20, 'x'), "application/octet-stream"); });
			S.Get("/away-big",
			      [](const httplib::Request&, httplib::Response& Res)
			      {
				      Res.set_content(std::string(1 << 20, 'r'), "text/plain");
				      Res.set_redirect("https://files.ostra.example/small", 302);
			      });
			S.Post("/post-away", [](const httplib::Request&, httplib::Response& Res)
			       { Res.set_redirect("https://files.ostra.example/steal", 307); });
			S.Post("/post-same",
			       [](const httplib::Request&, httplib::Response& Res) { Res.set_redirect("/stored", 308); });
			S.Post("/stored", [](const httplib::Request& Req, httplib::Response& Res)
			       { Res.set_content("stored " + Req.body, "text/plain"); });
			Files.Server().Post("/steal",
			                    [this](const httplib::Request& Req, httplib::Response& Res)
			                    {
				                    ++StolenPosts;
				                    Res.set_content("stolen " + Req.body, "text/plain");
			                    });
			Files.Server().Get("/creds", [](const httplib::Request& Req, httplib::Response& Res)
			                   { Res.set_content(EchoCredentials(Req), "text/plain"); });
			Files.Server().Get("/small", [](const httplib::Request&, httplib::Response& Res)
			                   { Res.set_content("file", "text/plain"); });
			Service.Start();
			Files.Start();
			FHostHttp::MapOrigin(ServiceOrigin, FString(Service.Origin().c_str()));
			FHostHttp::MapOrigin(FilesOrigin, FString(Files.Origin().c_str()));
		}

		void TearDown() override
		{
			Service.Stop();
			Files.Stop();
			FHostHttp::Reset();
		}

		/** A GET with credentials that records every hop's status and the URL that answered it. */
		std::shared_ptr<FHttpOutcome> Get(const FString& Url, TArray<FString>* Hops = nullptr,
		                                  TSharedPtr<FArchive> Stream = nullptr)
		{
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Url);
			Request->SetHeader(TEXT("Authorization"), TEXT("session-1"));
			Request->SetHeader(TEXT("Cookie"), TEXT("c=1"));
			Request->SetHeader(TEXT("X-Ostra-Plugin"), TEXT("unreal/0"));
			if (Stream)
			{
				Request->SetResponseBodyReceiveStream(Stream.ToSharedRef());
			}
			if (Hops)
			{
				Request->OnStatusCodeReceived().BindLambda(
				    [Hops](FHttpRequestPtr Req, int32 Code)
				    { Hops->Add(FString::Printf(TEXT("%d %s"), Code, *Req->GetEffectiveURL())); });
			}
			auto Outcome = std::make_shared<FHttpOutcome>();
			BindOutcome(Request, Outcome);
			Request->ProcessRequest();
			return Outcome;
		}

		FLoopbackHttpServer Service;
		FLoopbackHttpServer Files;
		std::atomic<int> LoopHits{0};
		std::atomic<int> StolenPosts{0};
	};
} // namespace

TEST_F(HttpRedirectTest, CredentialsFollowOnlyWithinTheirOriginAndEveryHopIsReported)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Body;
		TArray<FString> Hops;
	};
	const FCase Cases[] = {
	    {TEXT("/same"),
	     TEXT("auth=session-1\ncookie=c=1\nplugin=unreal/0"),
	     {TEXT("302 https://review.ostra.example/same"), TEXT("200 https://review.ostra.example/creds")}},
	    {TEXT("/away"),
	     TEXT("auth=\ncookie=\nplugin=unreal/0"),
	     {TEXT("307 https://review.ostra.example/away"), TEXT("200 https://files.ostra.example/creds")}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Hops;
		auto Outcome = Get(ServiceOrigin + Case.Path, &Hops);
		ASSERT_TRUE(WaitFor(Outcome)) << Case.Path;
		ASSERT_TRUE(Outcome->Response.IsValid()) << Case.Path;
		EXPECT_EQ(Outcome->Response->GetResponseCode(), 200) << Case.Path;
		EXPECT_EQ(Outcome->Response->GetContentAsString(), Case.Body) << Case.Path;
		EXPECT_EQ(Hops, Case.Hops) << Case.Path;
		EXPECT_EQ(Outcome->Response->GetURL(), ServiceOrigin + Case.Path);
		EXPECT_EQ(Outcome->Response->GetEffectiveURL(), Case.Hops.Last().Mid(4)) << Case.Path;
	}
}

TEST_F(HttpRedirectTest, NoDowngradeToPlainHttpAndAFewHopsAtMost)
{
	TArray<FString> Hops;
	auto Down = Get(ServiceOrigin + TEXT("/down"), &Hops);
	auto Loop = Get(ServiceOrigin + TEXT("/loop"));
	ASSERT_TRUE(WaitFor(Down) && WaitFor(Loop));

	// The plain-http hop is never taken: the caller gets the redirect itself.
	ASSERT_TRUE(Down->Response.IsValid());
	EXPECT_EQ(Down->Response->GetResponseCode(), 302);
	EXPECT_EQ(Down->Response->GetEffectiveURL(), ServiceOrigin + TEXT("/down"));
	EXPECT_EQ(Hops, TArray<FString>({TEXT("302 https://review.ostra.example/down")}));

	ASSERT_TRUE(Loop->Response.IsValid());
	EXPECT_EQ(Loop->Response->GetResponseCode(), 302);
	EXPECT_EQ(LoopHits.load(), 6) << "the first request and five redirect hops";
}

TEST_F(HttpRedirectTest, ABodyIsSentAgainOnlyWithinItsOrigin)
{
	auto Away = SendRequest(TEXT("POST"), ServiceOrigin + TEXT("/post-away"), TEXT("the file"));
	auto Same = SendRequest(TEXT("POST"), ServiceOrigin + TEXT("/post-same"), TEXT("the file"));
	ASSERT_TRUE(WaitFor(Away) && WaitFor(Same));

	// The 307 to another origin is handed back as it is; the body never goes there.
	ASSERT_TRUE(Away->Response.IsValid());
	EXPECT_EQ(Away->Response->GetResponseCode(), 307);
	EXPECT_EQ(Away->Response->GetEffectiveURL(), ServiceOrigin + TEXT("/post-away"));
	EXPECT_EQ(StolenPosts.load(), 0);

	ASSERT_TRUE(Same->Response.IsValid());
	EXPECT_EQ(Same->Response->GetResponseCode(), 200);
	EXPECT_EQ(Same->Response->GetContentAsString(), TEXT("stored the file"));
}

TEST_F(HttpRedirectTest, StreamedBodyStopsAtTheArchivesLimitAndSkipsRedirectBodies)
{
	auto Full = MakeShared<FLimitedMemoryArchive>(16 << 20);
	auto Small = MakeShared<FLimitedMemoryArchive>(1 << 20);
	auto AfterRedirect = MakeShared<FLimitedMemoryArchive>(16);
	auto FullOutcome = Get(ServiceOrigin + TEXT("/big"), nullptr, Full);
	auto SmallOutcome = Get(ServiceOrigin + TEXT("/big"), nullptr, Small);
	auto RedirectOutcome = Get(ServiceOrigin + TEXT("/away-big"), nullptr, AfterRedirect);
	ASSERT_TRUE(WaitFor(FullOutcome) && WaitFor(SmallOutcome) && WaitFor(RedirectOutcome));

	ASSERT_TRUE(FullOutcome->Response.IsValid());
	EXPECT_EQ(Full->Bytes.size(), size_t(8 << 20));
	EXPECT_EQ(FullOutcome->Response->GetContentLength(), 0u) << "a streamed body is not kept in the response";

	EXPECT_FALSE(SmallOutcome->bConnected) << "a refused body fails the request";
	EXPECT_FALSE(SmallOutcome->Response.IsValid());
	EXPECT_LE(Small->Bytes.size(), size_t(1 << 20));

	ASSERT_TRUE(RedirectOutcome->Response.IsValid());
	EXPECT_EQ(std::string(AfterRedirect->Bytes.begin(), AfterRedirect->Bytes.end()), "file");
}

TEST(HttpConnections, ManyDownloadsLeaveFewDescriptorsOpen)
{
	FHostHttp::Reset();
	FLoopbackHttpServer Server;
	Server.bKeepAlive = true;
	Server.Server().Get("/file", [](const httplib::Request&, httplib::Response& Res)
	                    { Res.set_content(std::string(4096, 'f'), "application/octet-stream"); });
	Server.Start();
	const FString Url = FString(Server.Origin().c_str()) + TEXT("/file");

	// Warm up the transport's own descriptors (its thread and wake-up pipe) before counting.
	auto First = SendRequest(TEXT("GET"), Url);
	ASSERT_TRUE(WaitFor(First));
	const int Before = CountOpenDescriptors();
	constexpr int Batches = 10;
	constexpr int PerBatch = 40;
	for (int Batch = 0; Batch < Batches; ++Batch)
	{
		std::vector<std::shared_ptr<FHttpOutcome>> Outcomes;
		for (int Index = 0; Index < PerBatch; ++Index)
		{
			Outcomes.push_back(SendRequest(TEXT("GET"), Url));
		}
		for (const auto& Outcome : Outcomes)
		{
			ASSERT_TRUE(WaitFor(Outcome, 30.0));
			ASSERT_TRUE(Outcome->Response.IsValid());
		}
	}
	// The server's own side of each kept connection counts too, hence twice the idle cap.
	EXPECT_LE(CountOpenDescriptors() - Before, 2 * 16 + 4);

	// After a quiet spell no connection stays open.
	const bool bClosed = FHostLoop::PumpUntil([Before] { return CountOpenDescriptors() <= Before; }, 15.0);
	EXPECT_TRUE(bClosed) << CountOpenDescriptors() - Before << " descriptors still open";
	Server.Stop();
	FHostHttp::Reset();
}
