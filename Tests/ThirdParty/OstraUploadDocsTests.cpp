// The request bodies that the companion library builds for the version upload.

#include "ThirdPartyTestUtils.h"
#include "ostra.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using nlohmann::json;

TEST(OstraLibUpload, PlanListsTheFolderFilesSortedWithoutLinks)
{
	ostratest::ScratchDir Dir;
	const std::string Version = Dir / "v";
	fs::create_directories(Version + "/grid_0/0_0_0/512");
	fs::create_directories(Dir / "outside");
	ostratest::WriteText(Version + "/h_environment.json", "0123456789");
	ostratest::WriteText(Version + "/grid_0/0_0_0/512/h_0_0.ktx2", "12345");
	ostratest::WriteText(Dir / "outside/secret.txt", "secret");
	fs::create_symlink(Dir / "outside/secret.txt", Version + "/link.txt");
	fs::create_directory_symlink(Dir / "outside", Version + "/linkdir");

	const std::string Plan = Dir / "plan_1.json";
	ASSERT_EQ(ostra_upload_plan_build_file(Version.c_str(), Plan.c_str()), 0) << ostra_last_error_message();
	const json Doc = json::parse(ostratest::ReadText(Plan));
	ASSERT_EQ(Doc["files"].size(), 2u);
	EXPECT_EQ(Doc["files"][0]["name"], "grid_0/0_0_0/512/h_0_0.ktx2");
	EXPECT_EQ(Doc["files"][0]["size"], 5);
	EXPECT_EQ(Doc["files"][1]["name"], "h_environment.json");
	EXPECT_EQ(Doc["total_bytes"], 15);

	EXPECT_EQ(ostra_upload_plan_build_file((Dir / "nope").c_str(), Plan.c_str()), OSTRA_E_IO);
}

TEST(OstraLibUpload, PlanOfAFolderWithANameThatIsNotUtf8FailsWithACode)
{
	ostratest::ScratchDir Dir;
	const std::string Version = Dir / "v";
	fs::create_directories(Version);
	ostratest::WriteText(Version + "/caf\xe9.png", "x");
	const std::string Plan = Dir / "plan_1.json";
	EXPECT_EQ(ostra_upload_plan_build_file(Version.c_str(), Plan.c_str()), OSTRA_E_FORMAT);
	ASSERT_NE(ostra_last_error_message(), nullptr);
	EXPECT_FALSE(fs::exists(Plan));
}

TEST(OstraLibUpload, FormBodyCarriesTheGrantFieldsThenTheFile)
{
	ostratest::ScratchDir Dir;
	const std::string Source = Dir / "tile.bin";
	const std::string Content("bytes\0with\r\nbreaks", 18);
	ostratest::WriteText(Source, Content);
	const std::string Grant = R"({"url": "https://storage.example/up", "fields": {"key": "o/p/a/v/${filename}",
		"policy": "abc", "x-max": 100}, "expires_at": "2026-11-11T13:00:00Z"})";
	const std::string Body = Dir / "0_1.body";
	char ContentType[128];
	ASSERT_EQ(ostra_upload_form_build_file(Grant.c_str(), "grid_0/a\"b.ktx2", Source.c_str(), Body.c_str(), ContentType,
	                                       sizeof(ContentType)),
	          0)
	    << ostra_last_error_message();

	const std::string Prefix = "multipart/form-data; boundary=";
	const std::string Type = ContentType;
	ASSERT_EQ(Type.rfind(Prefix, 0), 0u) << Type;
	const std::string Boundary = Type.substr(Prefix.size());
	const std::string Text = ostratest::ReadText(Body);
	const std::string Expected = "--" + Boundary +
	                             "\r\nContent-Disposition: form-data; name=\"key\"\r\n\r\no/p/a/v/grid_0/a\"b.ktx2\r\n"
	                             "--" +
	                             Boundary +
	                             "\r\nContent-Disposition: form-data; name=\"policy\"\r\n\r\nabc\r\n"
	                             "--" +
	                             Boundary +
	                             "\r\nContent-Disposition: form-data; name=\"x-max\"\r\n\r\n100\r\n"
	                             "--" +
	                             Boundary +
	                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"grid_0/a%22b.ktx2\"\r\n"
	                             "Content-Type: application/octet-stream\r\n\r\n" +
	                             Content + "\r\n--" + Boundary + "--\r\n";
	EXPECT_EQ(Text, Expected);
}

TEST(OstraLibUpload, FormFailuresLeaveNoBodyFile)
{
	ostratest::ScratchDir Dir;
	ostratest::WriteText(Dir / "src", "x");
	struct Case
	{
		const char* Grant;
		std::string Source;
		int Code;
	};
	const Case Cases[] = {
	    {"not json", Dir / "src", OSTRA_E_FORMAT},
	    {R"({"fields": [1]})", Dir / "src", OSTRA_E_FORMAT},
	    {R"({"fields": {"nested": {"a": 1}}})", Dir / "src", OSTRA_E_FORMAT},
	    {R"({"fields": {}})", Dir / "missing", OSTRA_E_IO},
	};
	for (const Case& C : Cases)
	{
		char ContentType[128] = {};
		EXPECT_EQ(ostra_upload_form_build_file(C.Grant, "a.jpg", C.Source.c_str(), (Dir / "body").c_str(), ContentType,
		                                       sizeof(ContentType)),
		          C.Code)
		    << C.Grant;
		EXPECT_STREQ(ContentType, "");
		EXPECT_EQ(ostratest::ListFiles(Dir.Path()), std::vector<std::string>{"src"});
	}
}

TEST(OstraLibUpload, GrantsPastTheirBoundsAreRefusedWithAReason)
{
	ostratest::ScratchDir Dir;
	ostratest::WriteText(Dir / "src", "x");
	const auto Quoted = [](const std::string& Text) { return json(Text).dump(); };
	const auto Repeat = [](const std::string& Part, size_t Count)
	{
		std::string Out;
		for (size_t Index = 0; Index < Count; ++Index)
		{
			Out += Part;
		}
		return Out;
	};
	std::string ManyFields = "{";
	for (int Index = 0; Index < 1000; ++Index)
	{
		ManyFields += (Index ? ",\"f" : "\"f") + std::to_string(Index) + "\": \"v\"";
	}
	ManyFields += "}";
	struct Case
	{
		const char* Name;
		std::string Grant;
		std::string FileName;
		const char* Reason;
	};
	const Case Cases[] = {
	    {"whole grant", R"({"pad": )" + Quoted(std::string(3 << 20, 'p')) + R"(, "fields": {}})", "a.jpg", "grant"},
	    {"fields", R"({"fields": )" + ManyFields + "}", "a.jpg", "fields"},
	    {"one value", R"({"fields": {"policy": )" + Quoted(std::string(128 << 10, 'v')) + "}}", "a.jpg", "policy"},
	    {"one name", R"({"fields": {)" + Quoted(std::string(4096, 'n')) + R"(: "v"}})", "a.jpg", "name"},
	    {"many substitutions", R"({"fields": {"key": )" + Quoted(Repeat("${filename}", 300000)) + "}}", "a.jpg",
	     "grant"},
	    {"long substitution", R"({"fields": {"key": )" + Quoted(Repeat("${filename}", 5000)) + "}}",
	     std::string(200, 'f'), "key"},
	};
	for (const Case& C : Cases)
	{
		char ContentType[128] = {};
		EXPECT_EQ(ostra_upload_form_build_file(C.Grant.c_str(), C.FileName.c_str(), (Dir / "src").c_str(),
		                                       (Dir / "body").c_str(), ContentType, sizeof(ContentType)),
		          OSTRA_E_FORMAT)
		    << C.Name;
		ASSERT_NE(ostra_last_error_message(), nullptr) << C.Name;
		EXPECT_NE(std::string(ostra_last_error_message()).find(C.Reason), std::string::npos)
		    << C.Name << ": " << ostra_last_error_message();
		EXPECT_EQ(ostratest::ListFiles(Dir.Path()), std::vector<std::string>{"src"}) << C.Name;
	}

	// Within the bounds, every occurrence is replaced, however many there are.
	const std::string Body = Dir / "body";
	char ContentType[128] = {};
	const std::string Grant = R"({"fields": {"key": )" + Quoted(Repeat("a${filename}", 2000)) + "}}";
	ASSERT_EQ(ostra_upload_form_build_file(Grant.c_str(), "n.jpg", (Dir / "src").c_str(), Body.c_str(), ContentType,
	                                       sizeof(ContentType)),
	          0)
	    << ostra_last_error_message();
	EXPECT_NE(ostratest::ReadText(Body).find("\r\n\r\n" + Repeat("an.jpg", 2000) + "\r\n"), std::string::npos);
}

TEST(OstraLibUpload, VersionFilesDocumentPerKind)
{
	ostratest::ScratchDir Dir;
	const std::string Out = Dir / "files_1.json";
	struct Case
	{
		int Kind;
		const char* File;
		const char* Thumbnail;
		const char* Hash;
		json Expected;
	};
	const Case Cases[] = {
	    {0, "h.jpg", "h.jpg", "h", json::parse(R"({"kind":"image","file":"h.jpg","thumbnail":"h.jpg","hash":"h"})")},
	    {1, "h.mp4", "t.jpg", "h", json::parse(R"({"kind":"video","file":"h.mp4","thumbnail":"t.jpg","hash":"h"})")},
	    {2, "h.glb", nullptr, "h", json::parse(R"({"kind":"model","file":"h.glb","thumbnail":null,"hash":"h"})")},
	    {3, "h_environment.json", "p.jpg", nullptr,
	     json::parse(R"({"kind":"environment","file":"h_environment.json","manifest":"h_environment.json",
		                 "thumbnail":"p.jpg","hash":null})")},
	};
	for (const Case& C : Cases)
	{
		ASSERT_EQ(ostra_version_files_build_file(C.Kind, C.File, C.Thumbnail, C.Hash, Out.c_str()), 0);
		EXPECT_EQ(json::parse(ostratest::ReadText(Out)), (json{{"files", C.Expected}})) << C.Kind;
	}

	EXPECT_EQ(ostra_version_files_build_file(4, "a", nullptr, nullptr, Out.c_str()), OSTRA_E_ARGUMENT);
	// An empty name and a missing one are told apart, so a caller's conversion can be checked.
	EXPECT_EQ(ostra_version_files_build_file(2, "", nullptr, nullptr, Out.c_str()), OSTRA_E_ARGUMENT);
	EXPECT_NE(std::strstr(ostra_last_error_message(), "empty"), nullptr);
	EXPECT_EQ(ostra_version_files_build_file(2, nullptr, nullptr, nullptr, Out.c_str()), OSTRA_E_ARGUMENT);
	EXPECT_NE(std::strstr(ostra_last_error_message(), "no main file name"), nullptr);
}

TEST(OstraLibUpload, EmbedsNameTheGraphNodesOfTheTags)
{
	ostratest::ScratchDir Dir;
	// The scene graph as the plug-in writes it: pretty-printed with CR LF and tabs.
	const std::string Graph =
	    "{\r\n\t\"graph\": [\r\n\t\t{\r\n\t\t\t\"name\": \"Cube\",\r\n\t\t\t\"hash\": 2835146853,"
	    "\r\n\t\t\t\"type\": \"mesh\",\r\n\t\t\t\"children\": []\r\n\t\t},\r\n\t\t{\"name\": "
	    "\"Trees\", \"hash\": 7, \"type\": \"mesh\", \"children\": [{\"name\": \"Trees.SM_Oak[0]\", "
	    "\"hash\": 9, \"type\": \"mesh\", \"children\": []}]}\r\n\t]\r\n}";
	ostratest::WriteText(Dir / "h_scene_graph.json", Graph);
	ostratest::WriteText(Dir / "tags_1.json",
	                     R"([{"version_id": "v-cube", "node": 2835146853}, {"version_id": "v-oak", "node": 9},
			{"version_id": "v-gone", "node": 12345}])");
	const std::string Out = Dir / "embeds_1.json";
	ASSERT_EQ(ostra_embeds_build_file((Dir / "h_scene_graph.json").c_str(), (Dir / "tags_1.json").c_str(), Out.c_str()),
	          0)
	    << ostra_last_error_message();
	EXPECT_EQ(json::parse(ostratest::ReadText(Out)), json::parse(R"({"embeds": [
		{"node": 2835146853, "name": "Cube", "version_id": "v-cube"},
		{"node": 9, "name": "Trees.SM_Oak[0]", "version_id": "v-oak"}]})"));

	ostratest::WriteText(Dir / "bad_tags.json", R"([{"node": 9}])");
	EXPECT_EQ(
	    ostra_embeds_build_file((Dir / "h_scene_graph.json").c_str(), (Dir / "bad_tags.json").c_str(), Out.c_str()),
	    OSTRA_E_FORMAT);
	EXPECT_EQ(ostra_embeds_build_file((Dir / "tags_1.json").c_str(), (Dir / "tags_1.json").c_str(), Out.c_str()),
	          OSTRA_E_FORMAT);
}

TEST(OstraLibUpload, EmbedsFindANodeNested30000Deep)
{
	ostratest::ScratchDir Dir;
	constexpr int Depth = 30000;
	std::string Graph = R"({"graph": )";
	for (int I = 0; I < Depth; ++I)
	{
		Graph += R"([{"name": "n", "hash": )" + std::to_string(I) + R"(, "children": )";
	}
	Graph += "[]";
	for (int I = 0; I < Depth; ++I)
	{
		Graph += "}]";
	}
	Graph += "}";
	ostratest::WriteText(Dir / "deep_graph.json", Graph);
	ostratest::WriteText(Dir / "tags.json", R"([{"version_id": "v-deep", "node": 29999}])");
	const std::string Out = Dir / "embeds.json";
	ASSERT_EQ(ostra_embeds_build_file((Dir / "deep_graph.json").c_str(), (Dir / "tags.json").c_str(), Out.c_str()), 0)
	    << ostra_last_error_message();
	EXPECT_EQ(json::parse(ostratest::ReadText(Out))["embeds"][0]["node"], 29999);
}
