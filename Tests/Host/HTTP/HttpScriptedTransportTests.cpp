// The scripted transport: what it records of each request, and replies delivered in any order.

#include "HttpTestSupport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
	class HttpScriptedTransportTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostHttp::Reset();
			FHostHttp::UseScriptedTransport();
		}
		void TearDown() override { FHostHttp::Reset(); }
	};
} // namespace

TEST_F(HttpScriptedTransportTest, RecordsVerbUrlHeadersInOrderAndBody)
{
	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("post"));
	Request->SetURL(TEXT("https://review.ostra.example/ostra/projects"));
	Request->SetHeader(TEXT("Content-Type"), TEXT("text/plain"));
	Request->SetHeader(TEXT("X-Ostra-Plugin"), TEXT("unreal/0.3.2"));
	Request->SetHeader(TEXT("Authorization"), TEXT("s1"));
	Request->SetHeader(TEXT("content-type"), TEXT("application/json")); // replaces, keeps its place
	Request->AppendToHeader(TEXT("Cache-Control"), TEXT("no-cache"));
	Request->AppendToHeader(TEXT("Cache-Control"), TEXT("no-store"));
	Request->SetContentAsString(TEXT("{\"name\":\"\u00c9t\u00e9\"}"));
	auto Outcome = std::make_shared<FHttpOutcome>();
	BindOutcome(Request, Outcome);
	ASSERT_TRUE(Request->ProcessRequest());

	ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), 1);
	const FHostHttpRecordedRequest Recorded = FHostHttp::GetRecordedRequests()[0];
	EXPECT_EQ(Recorded.Index, 0);
	EXPECT_EQ(Recorded.Verb, TEXT("POST"));
	EXPECT_EQ(Recorded.URL, TEXT("https://review.ostra.example/ostra/projects"));
	const TArray<FString> Expected = {TEXT("Content-Type: application/json"), TEXT("X-Ostra-Plugin: unreal/0.3.2"),
	                                  TEXT("Authorization: s1"), TEXT("Cache-Control: no-cache, no-store")};
	ASSERT_EQ(Recorded.Headers.Num(), Expected.Num());
	for (int32 Index = 0; Index < Expected.Num(); ++Index)
	{
		EXPECT_EQ(Recorded.Headers[Index].Key + TEXT(": ") + Recorded.Headers[Index].Value, Expected[Index]);
	}
	EXPECT_EQ(Recorded.GetBodyAsString(), TEXT("{\"name\":\"\u00c9t\u00e9\"}"));
	EXPECT_EQ(Recorded.Body.Num(), 16) << "the body goes out as UTF-8";
	EXPECT_FALSE(Recorded.HasHeader(TEXT("Pragma")));

	// Nothing answers until the test does.
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		FHostLoop::Pump();
	}
	EXPECT_EQ(Outcome->Calls, 0);
	EXPECT_EQ(FHostHttp::GetPendingRequests(), TArray<int32>({0}));
}

TEST_F(HttpScriptedTransportTest, RepliesArriveFromThePumpInTheChosenOrder)
{
	auto Counter = std::make_shared<int32>(0);
	std::vector<std::shared_ptr<FHttpOutcome>> Outcomes;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Outcomes.push_back(
		    SendRequest(TEXT("GET"), FString::Printf(TEXT("https://x.example/%d"), Index), FString(), Counter));
	}
	FHostHttpScriptedReply Reply = FHostHttpScriptedReply::Json(201, TEXT("{\"id\":\"p1\"}"));
	Reply.Headers.Add(TPair<FString, FString>(TEXT("X-Extra"), TEXT("1")));
	EXPECT_TRUE(FHostHttp::Reply(2, Reply));
	EXPECT_TRUE(FHostHttp::Reply(0, FHostHttpScriptedReply::NoReply()));
	EXPECT_FALSE(FHostHttp::Reply(0, Reply)) << "a request is answered once";
	EXPECT_FALSE(FHostHttp::Reply(7, Reply));
	EXPECT_EQ(Outcomes[2]->Calls, 0) << "replies are delivered by the pump, never inside Reply";
	EXPECT_TRUE(FHostHttp::Reply(1, FHostHttpScriptedReply::Text(500, TEXT("boom"))));
	ASSERT_TRUE(FHostHttp::PumpUntilCompleted(3));

	EXPECT_EQ(Outcomes[2]->Order, 0);
	EXPECT_EQ(Outcomes[0]->Order, 1);
	EXPECT_EQ(Outcomes[1]->Order, 2);
	ASSERT_TRUE(Outcomes[2]->Response.IsValid());
	EXPECT_TRUE(Outcomes[2]->bConnected);
	EXPECT_EQ(Outcomes[2]->Response->GetResponseCode(), 201);
	EXPECT_EQ(Outcomes[2]->Response->GetContentAsString(), TEXT("{\"id\":\"p1\"}"));
	EXPECT_EQ(Outcomes[2]->Response->GetHeader(TEXT("content-type")), TEXT("application/json"));
	EXPECT_EQ(Outcomes[2]->Response->GetAllHeaders(),
	          TArray<FString>({TEXT("Content-Type: application/json"), TEXT("X-Extra: 1")}));
	EXPECT_FALSE(Outcomes[0]->bConnected);
	EXPECT_FALSE(Outcomes[0]->Response.IsValid());
	EXPECT_EQ(Outcomes[1]->Response->GetResponseCode(), 500);
	EXPECT_EQ(Outcomes[1]->Response->GetHeader(TEXT("Content-Type")), TEXT(""));
	for (const auto& Outcome : Outcomes)
	{
		EXPECT_EQ(Outcome->Calls, 1);
		EXPECT_TRUE(Outcome->bOnGameThread);
	}
	EXPECT_TRUE(FHostHttp::GetPendingRequests().IsEmpty());
}

TEST_F(HttpScriptedTransportTest, ScriptAnswersAsRequestsStartAndMayLeaveSomeWaiting)
{
	FHostHttp::SetScript(
	    [](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Out)
	    {
		    if (Request.URL.EndsWith(TEXT("/me")))
		    {
			    Out = FHostHttpScriptedReply::Json(200, TEXT("{}"));
			    return true;
		    }
		    return false;
	    });
	auto Me = SendRequest(TEXT("GET"), TEXT("https://x.example/ostra/me"));
	auto Other = SendRequest(TEXT("GET"), TEXT("https://x.example/ostra/other"));
	EXPECT_EQ(Me->Calls, 0);
	ASSERT_TRUE(WaitFor(Me));
	EXPECT_EQ(Me->Response->GetResponseCode(), 200);
	EXPECT_EQ(Other->Calls, 0);
	EXPECT_EQ(FHostHttp::GetPendingRequests(), TArray<int32>({1}));
}

TEST_F(HttpScriptedTransportTest, StreamedFileIsRecordedAsItsBytes)
{
	const FString Path = FPaths::Combine(FString(OSTRA_BINARY_DIR), TEXT("HostHttpScripted.body"));
	const TArray<uint8> Bytes = {0, 1, 2, 255, 13, 10};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Bytes, *Path));
	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("POST"));
	Request->SetURL(TEXT("http://127.0.0.1:9/upload"));
	Request->SetContentAsString(TEXT("replaced by the file"));
	ASSERT_TRUE(Request->SetContentAsStreamedFile(Path));
	Request->ProcessRequest();
	ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), 1);
	EXPECT_EQ(FHostHttp::GetRecordedRequests()[0].Body, Bytes);
	EXPECT_EQ(FHostHttp::GetRecordedRequests()[0].StreamedFile, Path);
	std::remove(TCHAR_TO_UTF8(*Path));
}

TEST_F(HttpScriptedTransportTest, CancelCompletesNotConnectedAndLaterRepliesAreRefused)
{
	FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
	Request->SetURL(TEXT("https://x.example/slow"));
	auto Outcome = std::make_shared<FHttpOutcome>();
	BindOutcome(Request, Outcome);
	Request->ProcessRequest();
	Request->CancelRequest();
	EXPECT_FALSE(FHostHttp::Reply(0, FHostHttpScriptedReply::Text(200, TEXT("late"))));
	ASSERT_TRUE(WaitFor(Outcome));
	FHostLoop::Pump();
	EXPECT_EQ(Outcome->Calls, 1);
	EXPECT_FALSE(Outcome->bConnected);
}
