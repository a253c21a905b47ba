// The data folder: records survive a restart, and ids never steer where a record is written.

#include "RecordTable.h"
#include "ReviewServiceFixture.h"

#include <fstream>

using nlohmann::json;
using OstraReview::RecordTable;

namespace
{
	using StoreTest = ReviewServiceTest;

	TEST_F(StoreTest, RecordsAndSessionsSurviveARestart)
	{
		// The new project gets both the id and the name given in the body.
		ASSERT_EQ(
		    SendSignedIn("POST", "/ostra/organisations/org-demo/projects", {{"id", "kept"}, {"name", "Kept"}}).first,
		    201);
		// Restarting keeps the data folder and seeding stays on, while SessionId from before the
		// restart is still used below.
		StartServer();
		EXPECT_EQ(SendSignedIn("GET", "/ostra/projects/kept").second["name"], "Kept");
		const std::vector<std::string> Ids = ReadAllIds("/ostra/organisations/org-demo/projects", 100);
		// The new project must come back last in the listing, after the seeded ones.
		EXPECT_EQ(Ids.back(), "kept") << "creation order survives";
		// The count of four holds only if the restart adds no second copy of the demo projects.
		EXPECT_EQ(Ids.size(), 4u) << "the demo data is seeded once";
	}

	TEST_F(StoreTest, FileNamesOfIdsStayInsideTheirFolder)
	{
		struct FCase
		{
			std::string Id;
			std::string FileName;
		};
		// Each case pairs an id with the file name it must map to: ".", "/", "\\" and "%" are
		// percent-encoded, and encoding "%" itself as "%25" keeps the id "%2E" from sharing the
		// file of ".".
		const FCase Cases[] = {
		    {"plain-Id_9", "plain-Id_9"}, {"..", "%2E%2E"},  {"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd"},
		    {".hidden", "%2Ehidden"},     {"a\\b", "a%5Cb"}, {"%2E", "%252E"},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(RecordTable::FileNameFor(Case.Id), Case.FileName);
		}
		EXPECT_FALSE(RecordTable::IsValidId(""));
		EXPECT_FALSE(RecordTable::IsValidId(std::string("a\0b", 3)));
		EXPECT_FALSE(RecordTable::IsValidId("line\nbreak"));
		// 128 characters is the longest accepted id, as the last check shows.
		EXPECT_FALSE(RecordTable::IsValidId(std::string(129, 'a')));
		// An id made only of slashes is refused even though its length is allowed.
		EXPECT_FALSE(RecordTable::IsValidId(std::string(100, '/')));
		EXPECT_TRUE(RecordTable::IsValidId(std::string(128, 'a')));
	}

	TEST_F(StoreTest, ACreatedTraversalIdIsWrittenInsideTheDataFolder)
	{
		ASSERT_EQ(
		    SendSignedIn("POST", "/ostra/organisations/org-demo/projects", {{"id", "../../escape"}, {"name", "E"}})
		        .first,
		    201);
		// Neither spot that the raw id would reach by climbing out of the folder gets a file.
		EXPECT_FALSE(std::filesystem::exists(DataFolder / "escape.json"));
		EXPECT_FALSE(std::filesystem::exists(DataFolder / "records" / "escape.json"));
		// The file name is the encoded id with ".json" added, inside the projects folder.
		EXPECT_TRUE(std::filesystem::exists(DataFolder / "records" / "projects" / "%2E%2E%2F%2E%2E%2Fescape.json"));
		StartServer();
		// The id goes out with "/" as "%2F" because Client sends targets without encoding them.
		EXPECT_EQ(SendSignedIn("GET", "/ostra/projects/..%2F..%2Fescape").second["name"], "E");
	}

	TEST_F(StoreTest, DamagedRecordFilesAreSkippedAtStart)
	{
		// This folder already exists because SetUp seeded the demo data into it.
		const std::filesystem::path Folder = DataFolder / "records" / "projects";
		const std::pair<const char*, const char*> Files[] = {
		    {"garbage.json", "not json"},
		    {"array.json", "[1, 2]"},
		    {"wrong-seq.json", "{\"id\": \"wrong-seq\", \"seq\": \"x\", \"record\": {}}"},
		    {"renamed.json", "{\"id\": \"other-name\", \"seq\": 1, \"record\": {}}"},
		};
		for (const auto& [Name, Text] : Files)
		{
			std::ofstream(Folder / Name) << Text;
		}
		// The restart must load the good records and pass over the damaged files.
		StartServer();
		EXPECT_EQ(SendSignedIn("GET", "/ostra/projects/prj-harbour").first, 200);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/projects/other-name").first, 404) << "a file answers only for its own id";
	}

	TEST_F(StoreTest, AFreshFolderWithoutSeedingIsEmpty)
	{
		// The server is stopped before its folder is deleted; StartServer would otherwise stop it
		// only after the deletion.
		Server->Stop();
		std::filesystem::remove_all(DataFolder);
		StartServer(false);
		EXPECT_TRUE(Server->Store().IsEmpty());
		// The fixture's session is gone with the deleted folder, so it is no longer accepted.
		EXPECT_EQ(SendSignedIn("GET", "/ostra/me").first, 401);
	}
} // namespace
