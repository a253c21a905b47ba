/*
 * Runs each test against a real review server on a loopback port over its own temporary data
 * folder, and signs in the demo user straight through the store. SetUp makes the folder, starts
 * the server and opens a session; TearDown stops the server and deletes the folder. StartServer
 * can be called again mid-test to restart over the same folder, reading bSeedFiles and
 * HeadDeadline at that moment. Send, SendSignedIn and ReadAllIds all go through Client, so every
 * request uses the current Server's port.
 */
#include "ReviewServiceFixture.h"

#include "ApiRequest.h"

#include <random>
#include <unistd.h>

void ReviewServiceTest::SetUp()
{
	// A random number and the process id together keep concurrent test processes, and repeated
	// runs, from sharing one folder.
	std::random_device Random;
	DataFolder = std::filesystem::temp_directory_path() /
	             ("ostra-review-test-" + std::to_string(Random()) + "-" + std::to_string(::getpid()));
	std::filesystem::create_directories(DataFolder);
	// The server must exist before a session can be made, because the session lives in the
	// server's store.
	StartServer();
	// The session is created without the browser sign-in; every SendSignedIn call and the default
	// Auth headers carry it.
	SessionId = Server->Store().StartSession("u-demo");
	ASSERT_FALSE(SessionId.empty());
}

void ReviewServiceTest::TearDown()
{
	if (Server)
	{
		// Stops the server before the pointer is freed, and only if StartServer ever made one.
		Server->Stop();
	}
	Server.reset();
	std::error_code Error;
	// The error_code overload keeps a failed delete from throwing during teardown.
	std::filesystem::remove_all(DataFolder, Error);
}

void ReviewServiceTest::StartServer(bool bSeed)
{
	// A restart drops the running server but keeps DataFolder, so stored records and sessions are
	// there for the new one.
	if (Server)
	{
		Server->Stop();
		Server.reset();
	}
	OstraReview::ReviewServerOptions Options;
	Options.DataFolder = DataFolder;
	Options.bSeedDemoData = bSeed;
	Options.bSeedDemoFiles = bSeedFiles;
	Options.HeadDeadline = HeadDeadline;
	Server = std::make_unique<OstraReview::ReviewServer>(Options);
	// A failed ASSERT here returns only from this helper, so a caller that goes on afterwards runs
	// against a server that did not start.
	ASSERT_TRUE(Server->Start());
	ASSERT_GT(Server->Port(), 0);
}

httplib::Client ReviewServiceTest::Client() const
{
	httplib::Client Result("127.0.0.1", Server->Port());
	// Waits at most ten seconds for a reply before the call fails.
	Result.set_read_timeout(10, 0);
	// Targets go out exactly as the tests write them, encoded the way the plug-in encodes them.
	Result.set_url_encode(false);
	return Result;
}

httplib::Headers ReviewServiceTest::Auth(const std::string& Session) const
{
	return {{"Authorization", Session.empty() ? SessionId : Session}, {"X-Ostra-Plugin", "unreal/0.3.2"}};
}

std::pair<int, nlohmann::json> ReviewServiceTest::Send(const std::string& Method, const std::string& Target,
                                                       const nlohmann::json& Body,
                                                       const httplib::Headers& Headers) const
{
	httplib::Client Http = Client();
	const std::string Text = Body.is_null() ? std::string() : Body.dump();
	// Any method other than GET, POST, PUT or PATCH is sent as DELETE, and only POST, PUT and
	// PATCH carry the body.
	httplib::Result Result = Method == "GET"     ? Http.Get(Target, Headers)
	                         : Method == "POST"  ? Http.Post(Target, Headers, Text, "application/json")
	                         : Method == "PUT"   ? Http.Put(Target, Headers, Text, "application/json")
	                         : Method == "PATCH" ? Http.Patch(Target, Headers, Text, "application/json")
	                                             : Http.Delete(Target, Headers);
	if (!Result)
	{
		// Status 0 marks a request that got no reply at all, such as a refused connection or a
		// timeout.
		return {0, nullptr};
	}
	// Parsing with exceptions off turns an empty body, such as a 204 reply, or a non-JSON body
	// into nlohmann's discarded value instead of throwing.
	return {Result->status, nlohmann::json::parse(Result->body, nullptr, false)};
}

std::pair<int, nlohmann::json> ReviewServiceTest::SendSignedIn(const std::string& Method, const std::string& Target,
                                                               const nlohmann::json& Body) const
{
	return Send(Method, Target, Body, Auth());
}

std::vector<std::string> ReviewServiceTest::ReadAllIds(const std::string& Endpoint, int Limit, int* OutPages) const
{
	std::vector<std::string> Ids;
	std::string Cursor;
	int Pages = 0;
	do
	{
		// The page size is joined with "&" when the endpoint already has a query; for example
		// "/x?a=1" with Limit 2 becomes "/x?a=1&limit=2".
		std::string Target =
		    Endpoint + (Endpoint.find('?') == std::string::npos ? "?" : "&") + "limit=" + std::to_string(Limit);
		if (!Cursor.empty())
		{
			// The cursor is percent-encoded here because Client sends targets without encoding
			// them.
			Target += "&after=" + OstraReview::ApiReply::PercentEncode(Cursor);
		}
		const auto [Status, Page] = SendSignedIn("GET", Target);
		EXPECT_EQ(Status, 200) << Target;
		// Only replies with status 200 count as pages, and the cap of 1000 ends a listing that
		// never stops handing out "next"; in that case OutPages reads 1001.
		if (Status != 200 || ++Pages > 1000)
		{
			break;
		}
		for (const nlohmann::json& Item : Page["items"])
		{
			Ids.push_back(Item["id"].get<std::string>());
		}
		// A missing or non-string "next" leaves the cursor empty, which ends the loop.
		Cursor = Page["next"].is_string() ? Page["next"].get<std::string>() : std::string();
	} while (!Cursor.empty());
	if (OutPages)
	{
		*OutPages = Pages;
	}
	return Ids;
}
