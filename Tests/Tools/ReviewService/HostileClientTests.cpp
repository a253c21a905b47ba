// Clients that send too much, too deep or too slowly: bodies over a route's limit are refused from the
// head alone, bodies nested past the service's depth are refused before anything recurses over them,
// slow request heads hold nobody else up, and odd storage paths get plain answers.

#include "ReviewServiceFixture.h"

#include "RequestBodies.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace
{
	/** A raw loopback connection to the service, with bounded reads. */
	int Connect(int Port)
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		timeval Limit{10, 0};
		setsockopt(Fd, SOL_SOCKET, SO_RCVTIMEO, &Limit, sizeof(Limit));
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(uint16_t(Port));
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		if (connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0)
		{
			close(Fd);
			return -1;
		}
		return Fd;
	}

	std::string ReadStatusLine(int Fd)
	{
		std::string Text;
		char Byte = 0;
		while (Text.size() < 200 && recv(Fd, &Byte, 1, 0) == 1 && Byte != '\r')
		{
			Text.push_back(Byte);
		}
		return Text;
	}

	using HostileClientTest = ReviewServiceTest;

	TEST_F(HostileClientTest, BodiesOverTheRoutesLimitAreRefusedBeforeAnyOfItIsRead)
	{
		struct Case
		{
			const char* Head;
			const char* Status;
		};
		const Case Cases[] = {
		    // A JSON route promised a gigabyte: refused at once, though no byte of the body ever comes.
		    {"POST /ostra/organisations/o/projects HTTP/1.1\r\nHost: x\r\nContent-Length: 1073741824\r\n\r\n",
		     "HTTP/1.1 413 Payload Too Large"},
		    {"POST /ostra/auth/plugin_token HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
		     "HTTP/1.1 411 Length Required"},
		    {"POST /ostra/auth/plugin_token HTTP/1.1\r\nHost: x\r\nContent-Length: 12x\r\n\r\n",
		     "HTTP/1.1 400 Bad Request"},
		    // A large post to an unknown (or expired) grant gets the grant's refusal from its head.
		    {"POST /_uploads/unknown HTTP/1.1\r\nHost: x\r\nContent-Length: 4294967296\r\n\r\n",
		     "HTTP/1.1 403 Forbidden"},
		};
		// An upload route takes up to its grant's size: a larger post is refused the same way.
		const OstraReview::UploadGrant Grant =
		    Server->Grants().Issue("a", "v", "o/p/a/v/", std::chrono::seconds(60), 1000);
		const std::string OverGrant =
		    "POST /_uploads/" + Grant.Token + " HTTP/1.1\r\nHost: x\r\nContent-Length: 4000000\r\n\r\n";
		for (const Case& Each : Cases)
		{
			const int Fd = Connect(Server->Port());
			ASSERT_GE(Fd, 0);
			const auto Started = std::chrono::steady_clock::now();
			send(Fd, Each.Head, strlen(Each.Head), MSG_NOSIGNAL);
			EXPECT_EQ(ReadStatusLine(Fd), Each.Status) << Each.Head;
			EXPECT_LT(std::chrono::steady_clock::now() - Started, std::chrono::seconds(2)) << Each.Head;
			close(Fd);
		}
		const int Fd = Connect(Server->Port());
		ASSERT_GE(Fd, 0);
		send(Fd, OverGrant.data(), OverGrant.size(), MSG_NOSIGNAL);
		EXPECT_EQ(ReadStatusLine(Fd), "HTTP/1.1 413 Payload Too Large");
		close(Fd);
		// A small body on a JSON route still goes through.
		EXPECT_EQ(Send("POST", "/ostra/auth/plugin_token", {{"code", "nope"}}).first, 400);
	}

	TEST_F(HostileClientTest, SlowRequestHeadsAreCutAtTheirDeadlineAndHoldUpNoOne)
	{
		// Sixty-four clients trickle their heads a byte at a time, never pausing long enough for a read
		// to time out; a normal request must still be answered promptly, and each of them is cut off
		// once its head's deadline has passed.
		HeadDeadline = std::chrono::milliseconds(1000);
		StartServer();
		std::atomic<int> CutInTime = 0;
		std::vector<std::thread> Slow;
		for (int Index = 0; Index < 64; ++Index)
		{
			Slow.emplace_back(
			    [this, &CutInTime]
			    {
				    const int Fd = Connect(Server->Port());
				    const auto Started = std::chrono::steady_clock::now();
				    const char* Head = "GET /ostra/me HTTP/1.1\r\nX-Slow: ";
				    send(Fd, Head, strlen(Head), MSG_NOSIGNAL);
				    for (int Tick = 0; Tick < 100; ++Tick)
				    {
					    char Byte = 0;
					    if (send(Fd, "a", 1, MSG_NOSIGNAL) != 1 || recv(Fd, &Byte, 1, MSG_DONTWAIT) == 0)
					    {
						    if (std::chrono::steady_clock::now() - Started < std::chrono::seconds(3))
						    {
							    ++CutInTime;
						    }
						    break;
					    }
					    std::this_thread::sleep_for(std::chrono::milliseconds(50));
				    }
				    close(Fd);
			    });
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
		const auto Started = std::chrono::steady_clock::now();
		const auto [Status, Body] = SendSignedIn("GET", "/ostra/me");
		const auto Took = std::chrono::steady_clock::now() - Started;
		for (std::thread& Each : Slow)
		{
			Each.join();
		}
		EXPECT_EQ(Status, 200);
		EXPECT_LT(Took, std::chrono::seconds(2));
		EXPECT_EQ(CutInTime.load(), 64);
	}

	/** A JSON array nested Depth levels deep around the number 1. */
	std::string NestedArray(int Depth)
	{
		return std::string(size_t(Depth), '[') + "1" + std::string(size_t(Depth), ']');
	}

	TEST_F(HostileClientTest, BodiesNestedPastTheDepthLimitAreRefusedOnEveryJsonRoute)
	{
		const int Limit = OstraReview::RequestBodies::MaxDepth;
		ASSERT_EQ(SendSignedIn("POST", "/ostra/assets/ast-facade/versions", {{"id", "v-deep"}}).first, 201);
		struct Case
		{
			const char* Method;
			const char* Target;
			/** The body around the nested value, "%" standing for it. */
			std::string Around;
			/** How many levels lie around it. */
			int AroundDepth;
		};
		const Case Cases[] = {
		    // Stored and written out as a record: this one took the whole service down.
		    {"PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", R"({"embeds": [{"node": %}]})", 3},
		    {"PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", R"([{"node": %, "model_id": "a"}])", 2},
		    {"POST", "/ostra/assets/ast-facade/versions/v-deep/complete",
		     R"({"kind": "image", "file": "a.jpg", "x": %})", 1},
		    {"POST", "/ostra/organisations/org-demo/projects", R"({"id": "p-deep", "name": "P", "x": %})", 1},
		    {"POST", "/ostra/notes/note-lobby-light/replies", R"({"id": "r-deep", "body": "B", "x": %})", 1},
		    {"POST", "/ostra/auth/plugin_token", R"({"code": "c", "x": %})", 1},
		};
		httplib::Client Http = Client();
		for (const Case& Each : Cases)
		{
			const size_t Slot = Each.Around.find('%');
			const auto BodyAt = [&](int Depth)
			{ return Each.Around.substr(0, Slot) + NestedArray(Depth) + Each.Around.substr(Slot + 1); };
			// The nested value counts with the levels around it.
			for (const int Depth : {100000, Limit - Each.AroundDepth + 1})
			{
				const std::string Body = BodyAt(Depth);
				const httplib::Result Result = std::string(Each.Method) == "PUT"
				                                   ? Http.Put(Each.Target, Auth(), Body, "application/json")
				                                   : Http.Post(Each.Target, Auth(), Body, "application/json");
				ASSERT_TRUE(Result) << Each.Target << " at depth " << Depth << ": the service is gone";
				EXPECT_EQ(Result->status, 400) << Each.Target << " at depth " << Depth;
				EXPECT_NE(Result->body.find("nests deeper than"), std::string::npos) << Result->body;
			}
		}
		// At the limit a body is read as usual, and its record is written and answered.
		const std::string AtLimit =
		    R"({"embeds": [{"node": )" + NestedArray(Limit - 3) + R"(, "model_id": "ast-chair"}]})";
		const httplib::Result Put =
		    Http.Put("/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", Auth(), AtLimit, "application/json");
		ASSERT_TRUE(Put);
		EXPECT_EQ(Put->status, 200);
		const auto [Status, Embeds] = SendSignedIn("GET", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds");
		ASSERT_EQ(Status, 200);
		EXPECT_EQ(Embeds[0]["node"].dump(), NestedArray(Limit - 3));
		// Brackets inside strings are text, not nesting.
		const nlohmann::json Texts = {{"embeds", {{{"node", std::string(100000, '[')}, {"model_id", "ast-chair"}}}}};
		EXPECT_EQ(SendSignedIn("PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", Texts).first, 200);
		StartServer();
		EXPECT_EQ(Server->Store().Embeds("ast-lobby", "ver-lobby-2")[0]["node"], std::string(100000, '['))
		    << "the record was written and reads back";
	}

	/** A memory figure of this process from /proc/self/status ("VmHWM", "VmRSS"), in bytes. */
	size_t MemoryFigure(const std::string& Name)
	{
		std::ifstream Status("/proc/self/status");
		std::string Line;
		while (std::getline(Status, Line))
		{
			if (Line.rfind(Name + ":", 0) == 0)
			{
				return size_t(std::stoull(Line.substr(Name.size() + 1))) * 1024;
			}
		}
		return 0;
	}

	TEST_F(HostileClientTest, AFilePostIsStreamedToDiskNotHeldInMemory)
	{
		const auto [Staged, Reply] = SendSignedIn("POST", "/ostra/assets/ast-facade/versions", {{"id", "v-large"}});
		ASSERT_EQ(Staged, 201);
		const std::string Url = Reply["upload"]["url"].get<std::string>();
		const std::string Prefix = Reply["upload"]["prefix"].get<std::string>();
		constexpr size_t FileBytes = size_t(256) << 20;
		const std::string Head = "--b0und\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + Prefix +
		                         "large.bin\r\n--b0und\r\nContent-Disposition: form-data; name=\"file\"; "
		                         "filename=\"large.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n";
		const std::string Tail = "\r\n--b0und--\r\n";
		const std::string Request = "POST " + Url.substr(Server->BaseUrl().size()) +
		                            " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0und\r\n"
		                            "Content-Length: " +
		                            std::to_string(Head.size() + FileBytes + Tail.size()) + "\r\n\r\n" + Head;

		// The peak is measured from here: the client below sends from one small buffer, so what grows is the
		// service's share (the peak resets where the kernel allows it, and a fresh test process starts low).
		std::ofstream("/proc/self/clear_refs") << "5";
		const size_t Before = MemoryFigure("VmHWM");
		const int Fd = Connect(Server->Port());
		ASSERT_GE(Fd, 0);
		ASSERT_EQ(send(Fd, Request.data(), Request.size(), MSG_NOSIGNAL), ssize_t(Request.size()));
		const std::vector<char> Chunk(size_t(1) << 20, 'x');
		for (size_t Sent = 0; Sent < FileBytes; Sent += Chunk.size())
		{
			ASSERT_EQ(send(Fd, Chunk.data(), Chunk.size(), MSG_NOSIGNAL), ssize_t(Chunk.size()));
		}
		send(Fd, Tail.data(), Tail.size(), MSG_NOSIGNAL);
		EXPECT_EQ(ReadStatusLine(Fd), "HTTP/1.1 204 No Content");
		close(Fd);
		const size_t Growth = MemoryFigure("VmHWM") - Before;

		EXPECT_EQ(std::filesystem::file_size(DataFolder / "storage" / Prefix / "large.bin"), FileBytes);
		EXPECT_LT(Growth, size_t(64) << 20)
		    << "the service's memory grew by " << (Growth >> 20) << " MiB for a " << (FileBytes >> 20) << " MiB file";
	}

	TEST_F(HostileClientTest, AFilePostRefusedPartWayEndsItsConnection)
	{
		// The rest of a refused file must never be read as the connection's next request.
		ASSERT_EQ(Send("PUT", "/_control/grants", {{"max_bytes", 4}}).first, 200);
		const auto [Staged, Reply] = SendSignedIn("POST", "/ostra/assets/ast-facade/versions", {{"id", "v-cut"}});
		ASSERT_EQ(Staged, 201);
		const std::string Url = Reply["upload"]["url"].get<std::string>().substr(Server->BaseUrl().size());
		const std::string Key = Reply["upload"]["prefix"].get<std::string>() + "a.bin";
		const std::string Body =
		    "--b0und\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + Key +
		    "\r\n--b0und\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.bin\"\r\n\r\n" +
		    std::string(200000, 'G') + "ET /ostra/me HTTP/1.1\r\n\r\n\r\n--b0und--\r\n";
		const std::string Request = "POST " + Url +
		                            " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0und\r\n"
		                            "Content-Length: " +
		                            std::to_string(Body.size()) + "\r\n\r\n" + Body +
		                            "GET /ostra/me HTTP/1.1\r\nHost: x\r\nAuthorization: " + SessionId + "\r\n\r\n";
		const int Fd = Connect(Server->Port());
		ASSERT_GE(Fd, 0);
		send(Fd, Request.data(), Request.size(), MSG_NOSIGNAL);
		std::string Answer;
		char Buffer[4096];
		for (ssize_t Got; (Got = recv(Fd, Buffer, sizeof(Buffer), 0)) > 0;)
		{
			Answer.append(Buffer, size_t(Got));
		}
		close(Fd);
		EXPECT_EQ(Answer.rfind("HTTP/1.1 413 Payload Too Large\r\n", 0), 0u) << Answer;
		EXPECT_EQ(Answer.find("HTTP/1.1", 1), std::string::npos) << "one answer, then the connection ends: " << Answer;
	}

	TEST_F(HostileClientTest, StorageWithoutAPathIsNotFound)
	{
		httplib::Client Http = Client();
		const auto Reply = Http.Get("/storage", Auth());
		ASSERT_TRUE(Reply);
		EXPECT_EQ(Reply->status, 404);
	}
} // namespace
