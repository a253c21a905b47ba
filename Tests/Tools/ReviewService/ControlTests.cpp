// The control endpoints: injected faults and the log of what clients sent.

#include "ReviewServiceFixture.h"

#include <chrono>

using nlohmann::json;

namespace
{
	using ControlTest = ReviewServiceTest;

	TEST_F(ControlTest, InjectedStatusHitsMatchingRequestsForItsCount)
	{
		ASSERT_EQ(Send("POST", "/_control/faults", {{"path", "/ostra/me"}, {"status", 503}, {"count", 2}}).first, 201);
		ASSERT_EQ(Send("POST", "/_control/faults",
		               {{"path", "/ostra/projects/"}, {"method", "POST"}, {"status", 500}, {"body", "{\"x\":1}"}})
		              .first,
		          201);

		struct FCase
		{
			const char* Method;
			const char* Target;
			json Body;
			int Status;
		};
		const FCase Steps[] = {
		    {"GET", "/ostra/projects/prj-harbour/assets", nullptr, 200},
		    {"GET", "/ostra/me", nullptr, 503},
		    {"GET", "/ostra/me", nullptr, 503},
		    {"GET", "/ostra/me", nullptr, 200},
		    {"POST", "/ostra/projects/prj-harbour/assets", {{"id", "f1"}, {"name", "F"}, {"type", "image"}}, 500},
		    {"POST", "/ostra/projects/prj-harbour/assets", {{"id", "f1"}, {"name", "F"}, {"type", "image"}}, 201},
		};
		for (const FCase& Step : Steps)
		{
			EXPECT_EQ(SendSignedIn(Step.Method, Step.Target, Step.Body).first, Step.Status)
			    << Step.Method << " " << Step.Target;
		}
		EXPECT_TRUE(Send("GET", "/_control/faults").second.empty());
	}

	TEST_F(ControlTest, InjectedFaultComesBeforeTheSessionCheck)
	{
		ASSERT_EQ(Send("POST", "/_control/faults", {{"path", "/ostra/"}, {"status", 502}, {"count", -1}}).first, 201);
		for (int Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(Send("GET", "/ostra/me").first, 502);
		}
		ASSERT_EQ(Send("DELETE", "/_control/faults").first, 204);
		EXPECT_EQ(Send("GET", "/ostra/me").first, 401);
	}

	TEST_F(ControlTest, ADroppedReplyReachesTheClientAsAnError)
	{
		ASSERT_EQ(Send("POST", "/_control/faults", {{"path", "/ostra/me"}, {"drop", true}}).first, 201);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 0);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 200);
	}

	TEST_F(ControlTest, ADelayHoldsTheReplyBack)
	{
		ASSERT_EQ(Send("POST", "/_control/faults", {{"path", "/ostra/me"}, {"delay_ms", 300}}).first, 201);
		const auto Start = std::chrono::steady_clock::now();
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 200);
		EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(300));
	}

	TEST_F(ControlTest, MalformedFaultsAreRefused)
	{
		for (const json& Spec :
		     {json{{"status", 500}}, json{{"path", "/x"}}, json{{"path", "/x"}, {"status", 42}},
		      json{{"path", "/x"}, {"delay_ms", -1}}, json{{"path", "/x"}, {"status", 500}, {"count", 0}},
		      json{{"path", 5}, {"status", 500}}, json{{"path", "/x"}, {"status", 500.5}},
		      json{{"path", "/x"}, {"status", 1e300}}, json{{"path", "/x"}, {"delay_ms", -1e300}},
		      json{{"path", "/x"}, {"status", 500}, {"count", 1e300}}})
		{
			EXPECT_EQ(Send("POST", "/_control/faults", Spec).first, 400) << Spec.dump();
		}
	}

	TEST_F(ControlTest, RequestLogShowsWhatTheClientSent)
	{
		ASSERT_EQ(Send("DELETE", "/_control/requests").first, 204);
		SendSignedIn("POST", "/ostra/organisations/org-demo/projects?x=1", {{"id", "logged"}, {"name", "L"}});
		Send("GET", "/_control/faults");

		const std::vector<OstraReview::LoggedRequest> Entries = Server->Requests().Entries();
		ASSERT_EQ(Entries.size(), 1u) << "control requests are not logged";
		EXPECT_EQ(Entries[0].Method, "POST");
		EXPECT_EQ(Entries[0].Target, "/ostra/organisations/org-demo/projects?x=1");
		EXPECT_EQ(Entries[0].Headers.at("authorization"), SessionId);
		EXPECT_EQ(Entries[0].Headers.at("x-ostra-plugin"), "unreal/0.3.2");
		EXPECT_EQ(json::parse(Entries[0].Body)["id"], "logged");

		const auto [Status, Log] = Send("GET", "/_control/requests");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Log.size(), 1u);
		EXPECT_EQ(Log[0]["headers"]["authorization"], SessionId);
	}
} // namespace
