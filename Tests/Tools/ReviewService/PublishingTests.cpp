// Publishing a version (staging with its upload grant, file posts, renewal, completion, embeds) and downloading
// stored files, directly or through the JSON redirect.

#include "ReviewServiceFixture.h"

#include "StoragePaths.h"

using nlohmann::json;

namespace
{
	class PublishingTest : public ReviewServiceTest
	{
	protected:
		/** Posts one file to a grant as a multipart form; the key defaults to the grant's template for Name. */
		int PostFile(const json& Grant, const std::string& Name, const std::string& Bytes,
		             const char* Key = nullptr) const
		{
			const std::string Url = Grant["url"].get<std::string>();
			const std::string Base = Server->BaseUrl();
			EXPECT_EQ(Url.rfind(Base, 0), 0u) << "grants point at this server";
			std::string Template = Grant["fields"]["key"].get<std::string>();
			Template.replace(Template.find("${filename}"), 11, Name);
			httplib::MultipartFormDataItems Form = {{"key", Key ? std::string(Key) : Template, "", ""},
			                                        {"file", Bytes, Name, "application/octet-stream"}};
			httplib::Client Http = Client();
			const httplib::Result Result = Http.Post(Url.substr(Base.size()), Form);
			return Result ? Result->status : 0;
		}

		json Stage(const std::string& AssetId, const std::string& VersionId) const
		{
			const auto [Status, Reply] =
			    SendSignedIn("POST", "/ostra/assets/" + AssetId + "/versions", {{"id", VersionId}});
			EXPECT_EQ(Status, 201);
			return Reply;
		}
	};

	TEST_F(PublishingTest, AStagedVersionTakesItsFilesAndCompletesAsTheNextNumber)
	{
		const json Staged = Stage("ast-facade", "v-new");
		EXPECT_EQ(Staged["version"]["state"], "staged");
		const json& Grant = Staged["upload"];
		EXPECT_EQ(Grant["prefix"], "org-demo/prj-harbour/ast-facade/v-new/");
		EXPECT_EQ(Grant["fields"]["key"], "org-demo/prj-harbour/ast-facade/v-new/${filename}");
		EXPECT_EQ(Grant["expires_at"].get<std::string>().size(), 20u);

		EXPECT_EQ(PostFile(Grant, "shot.jpg", "jpeg bytes"), 204);
		EXPECT_EQ(PostFile(Grant, "sub/tile.ktx2", "tile bytes"), 204) << "names may hold folders";

		const auto [Status, Version] =
		    SendSignedIn("POST", "/ostra/assets/ast-facade/versions/v-new/complete",
		                 {{"kind", 0}, {"file", "shot.jpg"}, {"thumbnail", "shot.jpg"}, {"hash", "h"}});
		ASSERT_EQ(Status, 200);
		EXPECT_FALSE(Version.contains("state")) << "the completion reply carries no state";
		EXPECT_EQ(Version["number"], 2);
		EXPECT_EQ(Version["files"]["kind"], "image");
		EXPECT_EQ(Version["files"]["file"], "shot.jpg");

		const auto [AssetStatus, Asset] = SendSignedIn("GET", "/ostra/assets/ast-facade");
		EXPECT_EQ(Asset["summary"]["version"], 2);
		EXPECT_EQ(Asset["summary"]["thumbnail"], "org-demo/prj-harbour/ast-facade/v-new/shot.jpg");

		httplib::Client Http = Client();
		const httplib::Result File = Http.Get("/storage/org-demo/prj-harbour/ast-facade/v-new/shot.jpg", Auth());
		ASSERT_TRUE(File);
		EXPECT_EQ(File->status, 200);
		EXPECT_EQ(File->body, "jpeg bytes");
		EXPECT_EQ(File->get_header_value("Content-Type"), "image/jpeg");

		EXPECT_EQ(PostFile(Grant, "late.jpg", "x"), 403) << "a complete version takes no more files";
	}

	TEST_F(PublishingTest, RepeatedStepsAnswerConflicts)
	{
		const json Staged = Stage("ast-chair", "v-twice");
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions", {{"id", "v-twice"}}).first, 409);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions", {{"id", "ver-lobby-1"}}).first, 409);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-twice/uploads", json::object()).first, 200);

		const json Files = {{"kind", "model"}, {"file", "c.glb"}, {"hash", "c"}};
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-twice/complete", Files).first, 200);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-twice/complete", Files).first, 409);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-twice/uploads", json::object()).first, 409);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-chair/versions/v-twice").second["state"], "complete");

		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/nowhere/uploads", json::object()).first, 404);
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/ver-lobby-1/complete", Files).first, 404)
		    << "a version is completed only under its own asset";
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions", {{"id", "a/b"}}).first, 400);
	}

	TEST_F(PublishingTest, AnExpiredGrantIsRefusedUntilRenewed)
	{
		const json Staged = Stage("ast-lobby", "v-expiring");
		ASSERT_EQ(Send("POST", "/_control/grants/expire", json::object()).second["expired"], 1);
		EXPECT_EQ(PostFile(Staged["upload"], "a.jpg", "x"), 403);

		const auto [Status, Renewed] =
		    SendSignedIn("POST", "/ostra/assets/ast-lobby/versions/v-expiring/uploads", json::object());
		ASSERT_EQ(Status, 200);
		EXPECT_NE(Renewed["url"], Staged["upload"]["url"]);
		EXPECT_EQ(PostFile(Renewed, "a.jpg", "x"), 204);
		EXPECT_EQ(PostFile(Staged["upload"], "b.jpg", "x"), 403) << "the old grant stays expired";

		ASSERT_EQ(Send("PUT", "/_control/grants", {{"lifetime_seconds", 7200}}).first, 200);
		const json Long =
		    SendSignedIn("POST", "/ostra/assets/ast-lobby/versions/v-expiring/uploads", json::object()).second;
		EXPECT_GT(Long["expires_at"].get<std::string>(), Renewed["expires_at"].get<std::string>());
	}

	TEST_F(PublishingTest, PostsOutsideTheGrantsPrefixAreRefused)
	{
		const json Grant = Stage("ast-lobby", "v-keys")["upload"];
		for (const char* Key :
		     {"org-demo/prj-harbour/ast-lobby/v-keys/../../escape.jpg", "org-demo/prj-harbour/ast-lobby/other/x.jpg",
		      "../x.jpg", "org-demo/prj-harbour/ast-lobby/v-keys/", "org-demo/prj-harbour/ast-lobby/v-keys//x"})
		{
			EXPECT_EQ(PostFile(Grant, "x.jpg", "x", Key), 403) << Key;
		}
		EXPECT_EQ(PostFile(Grant, "..", "x"), 403);
		EXPECT_FALSE(std::filesystem::exists(DataFolder / "storage" / "org-demo" / "prj-harbour" / "escape.jpg"));

		httplib::Client Http = Client();
		const std::string Path = Grant["url"].get<std::string>().substr(Server->BaseUrl().size());
		const httplib::Result NoFile = Http.Post(Path, httplib::MultipartFormDataItems{{"key", "k", "", ""}});
		ASSERT_TRUE(NoFile);
		EXPECT_EQ(NoFile->status, 400);
		const httplib::Result Unknown =
		    Http.Post("/_uploads/not-a-grant", httplib::MultipartFormDataItems{{"file", "x", "x.jpg", ""}});
		ASSERT_TRUE(Unknown);
		EXPECT_EQ(Unknown->status, 403);
	}

	TEST_F(PublishingTest, PostsMustCarryTheGrantsFieldsAndFitItsSize)
	{
		ASSERT_EQ(Send("PUT", "/_control/grants", {{"max_bytes", 4}}).first, 200);
		const json Grant = Stage("ast-lobby", "v-fields")["upload"];
		EXPECT_EQ(Grant["max_bytes"], 4);
		const std::string Prefix = Grant["prefix"].get<std::string>();
		EXPECT_EQ(PostFile(Grant, "a.jpg", "x", ""), 403) << "no key";
		EXPECT_EQ(PostFile(Grant, "a.jpg", "x", (Prefix + "b.jpg").c_str()), 403) << "a key for another file";
		EXPECT_EQ(PostFile(Grant, "a.jpg", "12345"), 413);
		EXPECT_EQ(PostFile(Grant, "a.jpg", "1234"), 204);
		EXPECT_TRUE(std::filesystem::exists(DataFolder / "storage" / Prefix / "a.jpg"));

		httplib::Client Http = Client();
		const std::string Path = Grant["url"].get<std::string>().substr(Server->BaseUrl().size());
		const httplib::Result NoKey = Http.Post(Path, httplib::MultipartFormDataItems{{"file", "x", "c.jpg", ""}});
		ASSERT_TRUE(NoKey);
		EXPECT_EQ(NoKey->status, 403);
	}

	TEST_F(PublishingTest, AnAfterFaultLetsTheRequestTakeEffectAndLosesItsAnswer)
	{
		const json Grant = Stage("ast-chair", "v-lost")["upload"];
		ASSERT_EQ(PostFile(Grant, "c.glb", "glb"), 204);
		ASSERT_EQ(Send("POST", "/_control/faults",
		               {{"path", "/ostra/assets/ast-chair/versions/v-lost/complete"}, {"status", 502}, {"after", true}})
		              .first,
		          201);
		const json Files = {{"kind", "model"}, {"file", "c.glb"}};
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-lost/complete", Files).first, 502);
		const auto [Status, Version] = SendSignedIn("GET", "/ostra/assets/ast-chair/versions/v-lost");
		EXPECT_EQ(Version["state"], "complete") << "the completion took effect";
		EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-lost/complete", Files).first, 409)
		    << "the fault was used up";
	}

	TEST_F(PublishingTest, StorageAnswersTheFileOrARedirectToASecondAddress)
	{
		const json Grant = Stage("ast-lobby", "v-store")["upload"];
		ASSERT_EQ(PostFile(Grant, "my tile.ktx2", "tile"), 204);
		const std::string Path = "/storage/org-demo/prj-harbour/ast-lobby/v-store/my%20tile.ktx2";
		httplib::Client Http = Client();

		const httplib::Result Direct = Http.Get(Path, Auth());
		ASSERT_TRUE(Direct);
		EXPECT_EQ(Direct->body, "tile");

		ASSERT_EQ(Send("PUT", "/_control/storage", {{"mode", "redirect"}}).first, 200);
		const httplib::Result Redirect = Http.Get(Path, Auth());
		ASSERT_TRUE(Redirect);
		EXPECT_EQ(Redirect->status, 200);
		EXPECT_EQ(Redirect->get_header_value("Content-Type"), "application/json");
		const std::string Url = json::parse(Redirect->body)["url"].get<std::string>();
		ASSERT_EQ(Url.rfind(Server->BaseUrl() + "/_direct/", 0), 0u) << Url;
		const httplib::Result Second = Http.Get(Url.substr(Server->BaseUrl().size()));
		ASSERT_TRUE(Second);
		EXPECT_EQ(Second->status, 200) << "the second address needs no session";
		EXPECT_EQ(Second->body, "tile");
		EXPECT_EQ(Http.Get("/_direct/made-up")->status, 404);
	}

	TEST_F(PublishingTest, StorageChecksTheSessionReleaseAndPath)
	{
		httplib::Client Http = Client();
		struct FCase
		{
			const char* Target;
			bool bSignedIn;
			int Status;
		};
		const FCase Cases[] = {
		    {"/storage/org-demo/prj-harbour/ast-lobby/ver-lobby-1/preview.jpg", false, 401},
		    {"/storage/org-demo/prj-harbour/ast-lobby/ver-lobby-1/missing.jpg", true, 404},
		    {"/storage/org-demo/../../records/users/u-demo.json", true, 400},
		    {"/storage/org-demo/%2E%2E/x.jpg", true, 400},
		    {"/storage/org-demo//x.jpg", true, 400},
		    {"/storage/", true, 400},
		};
		for (const FCase& Case : Cases)
		{
			const httplib::Result Result = Case.bSignedIn ? Http.Get(Case.Target, Auth()) : Http.Get(Case.Target);
			ASSERT_TRUE(Result) << Case.Target;
			EXPECT_EQ(Result->status, Case.Status) << Case.Target;
		}
		ASSERT_EQ(Send("PUT", "/_control/releases", {{"refused", {"unreal/0.3.2"}}}).first, 200);
		EXPECT_EQ(Http.Get("/storage/org-demo/x.jpg", Auth())->status, 426);
	}

	TEST_F(PublishingTest, StorageServesOnlyTheOrganisationsTheUserBelongsTo)
	{
		// u-other belongs to org-other alone; u-demo to org-demo and org-partner.
		for (const char* Path : {"org-demo/prj-harbour/ast-lobby/ver-lobby-1/preview.jpg",
		                         "org-partner/prj-partner/ast-p/ver-p/t.jpg", "org-other/prj-other/ast-o/ver-o/t.jpg"})
		{
			ASSERT_TRUE(OstraReview::StoragePaths::WriteFile(DataFolder / "storage" / Path, Path));
		}
		const std::string Other = Server->Store().StartSession("u-other");
		struct FCase
		{
			const char* Target;
			bool bOther;
			int Status;
		};
		const FCase Cases[] = {
		    {"/storage/org-demo/prj-harbour/ast-lobby/ver-lobby-1/preview.jpg", false, 200},
		    {"/storage/org-demo/prj-harbour/ast-lobby/ver-lobby-1/preview.jpg", true, 404},
		    {"/storage/org-d%65mo/prj-harbour/ast-lobby/ver-lobby-1/preview.jpg", true, 404},
		    {"/storage/org-partner/prj-partner/ast-p/ver-p/t.jpg", false, 200},
		    {"/storage/org-partner/prj-partner/ast-p/ver-p/t.jpg", true, 404},
		    {"/storage/org-other/prj-other/ast-o/ver-o/t.jpg", true, 200},
		    {"/storage/org-other/prj-other/ast-o/ver-o/t.jpg", false, 404},
		    {"/storage/org-nowhere/x.jpg", false, 404},
		};
		httplib::Client Http = Client();
		for (const char* Mode : {"direct", "redirect"})
		{
			ASSERT_EQ(Send("PUT", "/_control/storage", {{"mode", Mode}}).first, 200);
			for (const FCase& Case : Cases)
			{
				const httplib::Result Result = Http.Get(Case.Target, Auth(Case.bOther ? Other : std::string()));
				ASSERT_TRUE(Result) << Case.Target;
				EXPECT_EQ(Result->status, Case.Status)
				    << Mode << " " << Case.Target << (Case.bOther ? " as u-other" : "");
				if (Case.Status == 404)
				{
					EXPECT_EQ(Result->body.find("_direct"), std::string::npos) << "no second address is handed out";
				}
			}
		}
	}

	TEST_F(PublishingTest, VersionFileNamesMustStayInsideTheVersion)
	{
		Stage("ast-chair", "v-names");
		const json Good = {{"kind", "model"}, {"file", "c.glb"}, {"thumbnail", "thumbs/c.jpg"}};
		const std::pair<const char*, const char*> Bad[] = {
		    {"file", "../../ast-lobby/ver-lobby-2/x.glb"},
		    {"thumbnail", "../../../../org-partner/t.jpg"},
		    {"manifest", "../m.json"},
		    {"file", "a/../../b.glb"},
		    {"file", "./c.glb"},
		    {"file", "a//c.glb"},
		    {"file", "/c.glb"},
		    {"thumbnail", "thumbs/"},
		    {"file", "c\x01.glb"},
		};
		for (const auto& [Member, Name] : Bad)
		{
			json Files = Good;
			Files[Member] = Name;
			for (const json& Body : {Files, json{{"files", Files}}})
			{
				EXPECT_EQ(SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-names/complete", Body).first, 400)
				    << Body.dump();
			}
		}
		const auto [Staged, Version] = SendSignedIn("GET", "/ostra/assets/ast-chair/versions/v-names");
		EXPECT_EQ(Version["state"], "staged") << "nothing was completed";
		EXPECT_TRUE(Version["files"]["file"].is_null());

		const auto [Status, Completed] =
		    SendSignedIn("POST", "/ostra/assets/ast-chair/versions/v-names/complete", Good);
		ASSERT_EQ(Status, 200);
		EXPECT_EQ(Completed["files"]["thumbnail"], "thumbs/c.jpg");
	}

	TEST_F(PublishingTest, EmbedsNameTheLiveModelOfEachNode)
	{
		const json Embeds = json::array({{{"node", "grid_0/0_0_0"}, {"model_id", "ast-chair"}},
		                                 {{"node", "grid_0/0_0_1"}, {"model_id", "ast-chair"}},
		                                 {{"node", "grid_0/0_0_2"}, {"model_id", "gone"}}});
		ASSERT_EQ(SendSignedIn("PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", Embeds).first, 200);
		const auto [Status, Reply] = SendSignedIn("GET", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Reply.size(), 3u);
		EXPECT_EQ(Reply[0]["model"]["state"], "live");
		EXPECT_EQ(Reply[0]["model"]["id"], "ast-chair");
		EXPECT_EQ(Reply[0]["model"]["asset_type"], "model");
		EXPECT_EQ(Reply[0]["model"]["version"], 1);
		EXPECT_EQ(Reply[0]["model"]["project"]["id"], "prj-harbour");
		EXPECT_EQ(Reply[2]["model"]["state"], "unavailable");
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-lobby/versions/ver-lobby-1/embeds").second, json::array());
		EXPECT_EQ(SendSignedIn("PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", {{"x", 1}}).first, 400);
	}

	TEST_F(PublishingTest, EmbedTagsNameTheirModelByTheModelsVersion)
	{
		// The body a published panorama sends: each node with the id of the model version it shows.
		const json Body = {{"embeds",
		                    {{{"node", 1234567}, {"name", "Lamp_01"}, {"version_id", "ver-chair-1"}},
		                     {{"node", 42}, {"name", "Ghost"}, {"version_id", "ver-unknown"}}}}};
		ASSERT_EQ(SendSignedIn("PUT", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds", Body).first, 200);
		const auto [Status, Reply] = SendSignedIn("GET", "/ostra/assets/ast-lobby/versions/ver-lobby-2/embeds");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Reply.size(), 2u);
		EXPECT_EQ(Reply[0]["node"], 1234567);
		EXPECT_EQ(Reply[0]["model"]["state"], "live");
		EXPECT_EQ(Reply[0]["model"]["id"], "ast-chair");
		EXPECT_EQ(Reply[1]["model"]["state"], "unavailable");
	}
} // namespace

namespace
{
	class SeededFilesTest : public ReviewServiceTest
	{
	protected:
		void SetUp() override
		{
			bSeedFiles = true;
			ReviewServiceTest::SetUp();
		}
	};

	TEST_F(SeededFilesTest, DemoVersionsHaveTheirFilesInStorage)
	{
		httplib::Client Http = Client();
		const auto Get = [&](const std::string& Path)
		{
			const httplib::Result Result = Http.Get("/storage/org-demo/prj-harbour/" + Path, Auth());
			EXPECT_TRUE(Result && Result->status == 200) << Path;
			return Result ? Result->body : std::string();
		};
		EXPECT_EQ(Get("ast-lobby/ver-lobby-2/preview.jpg").substr(0, 2), "\xFF\xD8");
		EXPECT_EQ(Get("ast-facade/ver-facade-1/facade1.jpg").substr(0, 2), "\xFF\xD8");
		EXPECT_EQ(Get("ast-chair/ver-chair-1/chair1.glb").substr(0, 4), "glTF");

		const json Manifest = json::parse(Get("ast-lobby/ver-lobby-2/lobby2_environment.json"), nullptr, false);
		ASSERT_TRUE(Manifest.is_object());
		const json& Node = Manifest["grids"][0]["nodes"][0];
		const std::string NodeFolder = "ast-lobby/ver-lobby-2/grid_0/0_1_0/";
		EXPECT_EQ(Get(NodeFolder + Node["tileHash"].get<std::string>() + "_node.jpg").substr(0, 2), "\xFF\xD8");
		for (const char* Tile : {"0_0", "7_3"})
		{
			EXPECT_EQ(Get(NodeFolder + std::to_string(Manifest["capture"]["tileSize"].get<int>()) + "/lobby2_" + Tile +
			              ".jpg")
			              .substr(0, 2),
			          "\xFF\xD8");
		}
	}
} // namespace

namespace
{
	TEST_F(SeededFilesTest, EverySeededAssetHasAThumbnailImageInStorage)
	{
		httplib::Client Http = Client();
		const auto [Status, Page] = SendSignedIn("GET", "/ostra/projects/prj-harbour/assets?limit=100");
		ASSERT_EQ(Status, 200);
		ASSERT_FALSE(Page["items"].empty());
		for (const json& Asset : Page["items"])
		{
			const std::string Id = Asset.value("id", std::string());
			ASSERT_TRUE(Asset["thumbnail"].is_string()) << Id;
			const httplib::Result Result = Http.Get("/storage/" + Asset["thumbnail"].get<std::string>(), Auth());
			ASSERT_TRUE(Result && Result->status == 200) << Id;
			const bool bJpeg = Result->body.rfind("\xFF\xD8", 0) == 0;
			const bool bPng = Result->body.rfind("\x89PNG", 0) == 0;
			EXPECT_TRUE(bJpeg || bPng) << Id;
			EXPECT_EQ(Result->get_header_value("Content-Type"), bPng ? "image/png" : "image/jpeg") << Id;
		}
	}
} // namespace

namespace
{
	TEST_F(SeededFilesTest, TheLatestPanoramaNodeHasItsTilesInEveryTileFormat)
	{
		httplib::Client Http = Client();
		const std::string Folder = "/storage/org-demo/prj-harbour/ast-lobby/ver-lobby-2/grid_0/0_1_0/128/";
		const std::pair<const char*, std::string> Formats[] = {
		    {"jpg", "\xFF\xD8"}, {"exr", std::string("\x76\x2F\x31\x01", 4)}, {"ktx2", "\xABKTX 20\xBB"}};
		for (const auto& [Extension, Magic] : Formats)
		{
			for (int Row = 0; Row < 4; ++Row)
			{
				for (int Column = 0; Column < 8; ++Column)
				{
					const std::string Name =
					    "lobby2_" + std::to_string(Column) + "_" + std::to_string(Row) + "." + Extension;
					const httplib::Result Result = Http.Get(Folder + Name, Auth());
					ASSERT_TRUE(Result && Result->status == 200) << Name;
					EXPECT_EQ(Result->body.substr(0, Magic.size()), Magic) << Name;
				}
			}
		}
	}
} // namespace
