// What the service answers as saved stays saved, and what it refuses leaves no trace: a file post that
// finishes after its version was completed changes none of the version's files, and writes that the disk
// refuses (here a file-size limit on this process, which fails them as a full disk does) are answered with
// an error, leave every record whole and change nothing in memory.

#include "ReviewServiceFixture.h"

#include "DurableFile.h"
#include "StoragePaths.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <thread>

using nlohmann::json;

namespace
{
	/** Every file under a folder with its bytes, keyed by its path inside the folder. */
	std::map<std::string, std::string> Snapshot(const std::filesystem::path& Folder)
	{
		std::map<std::string, std::string> Files;
		std::error_code Error;
		for (const auto& Item : std::filesystem::recursive_directory_iterator(Folder, Error))
		{
			if (Item.is_regular_file())
			{
				std::ifstream Stream(Item.path(), std::ios::binary);
				Files[std::filesystem::relative(Item.path(), Folder).string()] =
				    std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
			}
		}
		return Files;
	}

	std::string ReadFile(const std::filesystem::path& File)
	{
		std::ifstream Stream(File, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	/**
	 * While it lives, no file of this process (the in-process service's included) may grow past a few bytes:
	 * a write past the limit fails with EFBIG, after a short write, as writes to a full disk fail. SIGXFSZ is
	 * ignored meanwhile, so the failure is an error code rather than the end of the process.
	 */
	class FFileSizeLimit
	{
	public:
		explicit FFileSizeLimit(rlim_t Bytes)
		{
			getrlimit(RLIMIT_FSIZE, &Old);
			OldHandler = std::signal(SIGXFSZ, SIG_IGN);
			rlimit Limited = Old;
			Limited.rlim_cur = Old.rlim_max == RLIM_INFINITY ? Bytes : std::min(Bytes, Old.rlim_max);
			bSet = setrlimit(RLIMIT_FSIZE, &Limited) == 0;
		}

		~FFileSizeLimit()
		{
			setrlimit(RLIMIT_FSIZE, &Old);
			std::signal(SIGXFSZ, OldHandler);
		}

		bool bSet = false;

	private:
		rlimit Old{};
		void (*OldHandler)(int) = SIG_DFL;
	};

	/** A multipart form with the grant's key field for Name and a file part of Bytes. */
	std::string Form(const std::string& Key, const std::string& Name, const std::string& Bytes)
	{
		return "--b0und\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\n" + Key +
		       "\r\n--b0und\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + Name +
		       "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + Bytes + "\r\n--b0und--\r\n";
	}

	class DurabilityTest : public ReviewServiceTest
	{
	protected:
		json Stage(const std::string& AssetId, const std::string& VersionId) const
		{
			const auto [Status, Reply] =
			    SendSignedIn("POST", "/ostra/assets/" + AssetId + "/versions", {{"id", VersionId}});
			EXPECT_EQ(Status, 201);
			return Reply["upload"];
		}

		/** Posts one file to a grant; the status, or 0 without a reply. */
		int PostFile(const json& Grant, const std::string& Name, const std::string& Bytes) const
		{
			const std::string Body = Form(Grant["prefix"].get<std::string>() + Name, Name, Bytes);
			httplib::Client Http = Client();
			const httplib::Result Result = Http.Post(Grant["url"].get<std::string>().substr(Server->BaseUrl().size()),
			                                         Body, "multipart/form-data; boundary=b0und");
			return Result ? Result->status : 0;
		}

		/** How many posts are being received right now: their files in the data folder's incoming folder. */
		size_t PostsInFlight() const
		{
			size_t Count = 0;
			std::error_code Error;
			for (const auto& Item : std::filesystem::directory_iterator(DataFolder / "incoming", Error))
			{
				Count += Item.is_regular_file() && Item.file_size() > 0 ? 1 : 0;
			}
			return Count;
		}
	};

	/** A raw connection that sends a post in two halves, to hold it open across another request. */
	class FSplitPost
	{
	public:
		FSplitPost(int Port, const std::string& Path, const std::string& Body, size_t FirstBytes)
		    : Rest(Body.substr(FirstBytes))
		{
			Socket = socket(AF_INET, SOCK_STREAM, 0);
			timeval Limit{10, 0};
			setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Limit, sizeof(Limit));
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(uint16_t(Port));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			const std::string Head = "POST " + Path +
			                         " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0und\r\n"
			                         "Content-Length: " +
			                         std::to_string(Body.size()) + "\r\n\r\n" + Body.substr(0, FirstBytes);
			bConnected = connect(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 &&
			             send(Socket, Head.data(), Head.size(), MSG_NOSIGNAL) == ssize_t(Head.size());
		}

		~FSplitPost() { close(Socket); }

		/** Sends the second half and returns the reply's status line. */
		std::string Finish()
		{
			send(Socket, Rest.data(), Rest.size(), MSG_NOSIGNAL);
			std::string Line;
			char Byte = 0;
			while (Line.size() < 200 && recv(Socket, &Byte, 1, 0) == 1 && Byte != '\r')
			{
				Line.push_back(Byte);
			}
			return Line;
		}

		bool bConnected = false;

	private:
		int Socket = -1;
		std::string Rest;
	};

	TEST_F(DurabilityTest, APostThatFinishesAfterItsVersionIsCompletedChangesNoneOfItsFiles)
	{
		const json Grant = Stage("ast-facade", "v-late");
		const std::string Original(65536, 'A');
		ASSERT_EQ(PostFile(Grant, "shot.jpg", Original), 204);
		const std::string Prefix = Grant["prefix"].get<std::string>();
		const std::string Path = Grant["url"].get<std::string>().substr(Server->BaseUrl().size());

		// Two posts begin while the version is staged: one over the version's file, one adding a new file.
		// Each is held half sent until the service has passed its check of the grant and writes the file part.
		const std::string Late(size_t(1) << 20, 'B');
		const std::string Names[] = {"shot.jpg", "extra.jpg"};
		std::vector<std::unique_ptr<FSplitPost>> Posts;
		for (const std::string& Name : Names)
		{
			const std::string Body = Form(Prefix + Name, Name, Late);
			Posts.push_back(std::make_unique<FSplitPost>(Server->Port(), Path, Body, Body.size() / 2));
			ASSERT_TRUE(Posts.back()->bConnected);
		}
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (PostsInFlight() < Posts.size() && std::chrono::steady_clock::now() < Deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		ASSERT_EQ(PostsInFlight(), Posts.size()) << "both posts are being received";

		ASSERT_EQ(SendSignedIn("POST", "/ostra/assets/ast-facade/versions/v-late/complete",
		                       {{"kind", "image"}, {"file", "shot.jpg"}})
		              .first,
		          200);
		for (size_t Index = 0; Index < Posts.size(); ++Index)
		{
			EXPECT_EQ(Posts[Index]->Finish(), "HTTP/1.1 403 Forbidden") << Names[Index];
		}

		const std::filesystem::path Folder = DataFolder / "storage" / Prefix;
		const std::string Stored = ReadFile(Folder / "shot.jpg");
		EXPECT_TRUE(Stored == Original) << "the complete version's file is unchanged, not " << Stored.size()
		                                << " bytes";
		EXPECT_FALSE(std::filesystem::exists(Folder / "extra.jpg")) << "and it gained no file";
		EXPECT_EQ(PostsInFlight(), 0u) << "the late posts' bytes are gone";
		EXPECT_TRUE(std::filesystem::is_empty(DataFolder / "incoming"));
	}

	TEST_F(DurabilityTest, WritesTheDiskRefusesAreAnsweredAsFailuresAndLoseNoRecord)
	{
		// A version completed before the disk fills, and one staged then, still to complete.
		const json Done = Stage("ast-chair", "v-done");
		ASSERT_EQ(PostFile(Done, "c.glb", "glb bytes"), 204);
		ASSERT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-done/complete",
		                       {{"kind", "model"}, {"file", "c.glb"}})
		              .first,
		          200);
		const json Pending = Stage("ast-chair", "v-pending");
		const std::map<std::string, std::string> Before = Snapshot(DataFolder);

		struct FCase
		{
			const char* Method;
			std::string Target;
			json Body;
		};
		const FCase Cases[] = {
		    {"POST", "/ostra/assets/ast-chair/versions", {{"id", "v-full"}}},
		    {"POST", "/ostra/assets/ast-chair/versions/v-pending/complete", {{"kind", "model"}, {"file", "c.glb"}}},
		    {"POST", "/ostra/organisations/org-demo/projects", {{"id", "prj-full"}, {"name", "Full"}}},
		    {"POST", "/ostra/projects/prj-harbour/assets", {{"id", "ast-full"}, {"name", "Full"}, {"type", "model"}}},
		    {"POST", "/ostra/notes/note-chair-arm/replies", {{"id", "reply-full"}, {"body", "Full"}}},
		    {"PATCH", "/ostra/notes/note-chair-arm", {{"status", "resolved"}}},
		    {"PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds",
		     json::array({{{"node", "n"}, {"model_id", "x"}}})},
		};
		std::vector<std::pair<int, json>> Replies;
		int PostStatus = 0;
		{
			const FFileSizeLimit Full(64);
			ASSERT_TRUE(Full.bSet);
			for (const FCase& Case : Cases)
			{
				Replies.push_back(SendSignedIn(Case.Method, Case.Target, Case.Body));
			}
			PostStatus = PostFile(Pending, "big.glb", std::string(4096, 'G'));
		}
		for (size_t Index = 0; Index < Replies.size(); ++Index)
		{
			const auto& [Status, Body] = Replies[Index];
			EXPECT_EQ(Status, 507) << Cases[Index].Method << " " << Cases[Index].Target;
			EXPECT_EQ(Body.is_object() ? Body.value("error", std::string()) : Body.dump(), "insufficient_storage")
			    << Cases[Index].Target;
			EXPECT_EQ(Body.is_object() ? Body.value("message", std::string()) : Body.dump(),
			          "The service's disk is full: nothing was saved.");
		}
		EXPECT_EQ(PostStatus, 507) << "a file the disk refuses is not answered as stored";

		EXPECT_EQ(Snapshot(DataFolder), Before) << "every file is as it was, and no partial file is left";
		const auto Versions = [this]
		{
			std::map<std::string, std::string> States;
			// Named: a range-for over a member of a temporary would outlive the temporary.
			const json Page = SendSignedIn("GET", "/ostra/assets/ast-chair/versions").second;
			for (const json& Version : Page["items"])
			{
				States[Version["id"].get<std::string>()] = Version["state"].get<std::string>();
			}
			return States;
		};
		const std::map<std::string, std::string> Expected = {
		    {"ver-chair-1", "complete"}, {"v-done", "complete"}, {"v-pending", "staged"}};
		EXPECT_EQ(Versions(), Expected) << "memory holds only what was saved";
		EXPECT_EQ(SendSignedIn("GET", "/ostra/notes/note-chair-arm/replies").second["items"].size(), 0u);

		StartServer();
		EXPECT_EQ(Versions(), Expected) << "every version is listed after a restart";
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-lobby/versions").second["items"].size(), 3u);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-pending/complete",
		                       {{"kind", "model"}, {"file", "c.glb"}})
		              .first,
		          200)
		    << "with room again the refused completion goes through";
	}

	TEST(DurableFileTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
	{
		const std::filesystem::path Folder =
		    std::filesystem::temp_directory_path() / ("ostra-durable-" + std::to_string(::getpid()));
		std::filesystem::remove_all(Folder);
		std::filesystem::create_directories(Folder);
		const std::string Old = "the old record, whole";
		std::ofstream(Folder / "record.json") << Old;
		std::ofstream(Folder / "plain-file") << "x";
		std::filesystem::create_directories(Folder / "taken" / "inside");

		struct FCase
		{
			const char* Step;
			std::filesystem::path Target;
			rlim_t SizeLimit;
		};
		const FCase Cases[] = {
		    {"open: the folder is a file", Folder / "plain-file" / "record.json", 0},
		    {"write: the disk takes 8 bytes", Folder / "record.json", 8},
		    {"write: the disk takes nothing", Folder / "record.json", 1},
		    {"rename: the name is a folder", Folder / "taken", 0},
		};
		for (const FCase& Case : Cases)
		{
			std::error_code Error;
			{
				std::optional<FFileSizeLimit> Full;
				if (Case.SizeLimit != 0)
				{
					Full.emplace(Case.SizeLimit);
				}
				Error = OstraReview::DurableFile::Write(Case.Target, std::string(4096, 'n'));
			}
			EXPECT_TRUE(Error) << Case.Step;
			EXPECT_EQ(ReadFile(Folder / "record.json"), Old) << Case.Step;
			size_t Files = 0;
			for (const auto& Item : std::filesystem::directory_iterator(Folder))
			{
				Files += Item.is_regular_file() ? 1 : 0;
			}
			EXPECT_EQ(Files, 2u) << Case.Step << ": no temporary file is left";
		}
		EXPECT_TRUE(OstraReview::DurableFile::IsOutOfSpace(std::make_error_code(std::errc::file_too_large)));
		EXPECT_FALSE(OstraReview::DurableFile::IsOutOfSpace(std::make_error_code(std::errc::is_a_directory)));

		EXPECT_TRUE(OstraReview::StoragePaths::WriteFile(Folder / "record.json", "new"));
		EXPECT_EQ(ReadFile(Folder / "record.json"), "new");
		std::filesystem::remove_all(Folder);
	}
} // namespace
