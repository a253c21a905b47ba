// The catalogue endpoints: "me", projects, assets and versions, with paging and creation under client ids.

#include "ApiRequest.h"
#include "Paging.h"
#include "ReviewServiceFixture.h"

using nlohmann::json;

namespace
{
	using CatalogueTest = ReviewServiceTest;

	TEST_F(CatalogueTest, MeListsTheUserAndEveryWorkspaceOfTheUser)
	{
		const auto [Status, Me] = SendSignedIn("GET", "/ostra/me");
		ASSERT_EQ(Status, 200);
		EXPECT_EQ(Me["user"]["id"], "u-demo");
		EXPECT_EQ(Me["user"]["state"], "live");
		EXPECT_EQ(Me["user"]["organisation_id"], "org-demo");
		ASSERT_EQ(Me["organisations"].size(), 2u);
		for (const json& Organisation : Me["organisations"])
		{
			EXPECT_TRUE(Organisation["id"] == "org-demo" || Organisation["id"] == "org-partner");
			EXPECT_FALSE(Organisation["name"].get<std::string>().empty());
		}
	}

	TEST_F(CatalogueTest, PagesFollowedWithTheirCursorGiveEveryItemOnce)
	{
		// Enough assets to need several pages at the largest page size.
		for (int Index = 0; Index < 230; ++Index)
		{
			const auto [Status, Created] =
			    SendSignedIn("POST", "/ostra/projects/prj-atrium/assets",
			                 {{"id", "bulk-" + std::to_string(Index)}, {"name", "Bulk"}, {"type", "image"}});
			ASSERT_EQ(Status, 201);
		}
		struct FCase
		{
			int Limit;
			int ExpectedPages;
		};
		for (const FCase& Case : {FCase{1, 230}, FCase{7, 33}, FCase{100, 3}, FCase{230, 3}, FCase{1000, 3}})
		{
			int Pages = 0;
			const std::vector<std::string> Ids = ReadAllIds("/ostra/projects/prj-atrium/assets", Case.Limit, &Pages);
			ASSERT_EQ(Ids.size(), 230u) << "limit " << Case.Limit;
			EXPECT_EQ(Pages, Case.ExpectedPages) << "limit " << Case.Limit;
			for (int Index = 0; Index < 230; ++Index)
			{
				EXPECT_EQ(Ids[Index], "bulk-" + std::to_string(Index)) << "creation order, limit " << Case.Limit;
			}
		}
	}

	TEST_F(CatalogueTest, TheLastPageHasANullCursorAndBadPagingIsRefused)
	{
		const auto [Status, Page] = SendSignedIn("GET", "/ostra/projects/prj-harbour/assets?limit=100");
		ASSERT_EQ(Status, 200);
		EXPECT_EQ(Page["items"].size(), 4u);
		EXPECT_TRUE(Page["next"].is_null());

		for (const char* Query : {"limit=0", "limit=-3", "limit=abc", "limit=", "after=bm9wZQ%3D%3D", "after=%25%25"})
		{
			EXPECT_EQ(SendSignedIn("GET", std::string("/ostra/projects/prj-harbour/assets?") + Query).first, 400)
			    << Query;
		}
		// A cursor of another list does not page this one.
		const std::string Foreign =
		    OstraReview::ApiReply::PercentEncode(OstraReview::Paging::CursorAfter("prj-harbour"));
		EXPECT_EQ(SendSignedIn("GET", "/ostra/projects/prj-harbour/assets?after=" + Foreign).first, 400);
	}

	TEST_F(CatalogueTest, ProjectListServesTheStatusFilter)
	{
		const std::vector<std::string> Open = ReadAllIds("/ostra/organisations/org-demo/projects?status=open", 100);
		EXPECT_EQ(Open, (std::vector<std::string>{"prj-harbour", "prj-atrium"}));
		const std::vector<std::string> All = ReadAllIds("/ostra/organisations/org-demo/projects", 100);
		EXPECT_EQ(All, (std::vector<std::string>{"prj-harbour", "prj-atrium", "prj-archive"}));
	}

	TEST_F(CatalogueTest, CreationUnderAnExistingIdIsAConflictAndChangesNothing)
	{
		struct FCase
		{
			const char* Endpoint;
			json Body;
			const char* ReadBack;
		};
		const FCase Cases[] = {
		    {"/ostra/organisations/org-demo/projects", {{"id", "p-new"}, {"name", "New"}}, "/ostra/projects/p-new"},
		    {"/ostra/projects/prj-harbour/assets",
		     {{"id", "a-new"}, {"name", "Chair"}, {"type", "model"}},
		     "/ostra/assets/a-new"},
		};
		for (const FCase& Case : Cases)
		{
			const auto [FirstStatus, Created] = SendSignedIn("POST", Case.Endpoint, Case.Body);
			ASSERT_EQ(FirstStatus, 201) << Case.Endpoint;
			EXPECT_EQ(Created["id"], Case.Body["id"]);
			EXPECT_EQ(Created["name"], Case.Body["name"]);

			json Again = Case.Body;
			Again["name"] = "Renamed";
			EXPECT_EQ(SendSignedIn("POST", Case.Endpoint, Again).first, 409) << Case.Endpoint;

			const auto [ReadStatus, Read] = SendSignedIn("GET", Case.ReadBack);
			ASSERT_EQ(ReadStatus, 200);
			EXPECT_EQ(Read["name"], Case.Body["name"]);
		}
		// Seeded ids conflict too, also across organisations.
		EXPECT_EQ(
		    SendSignedIn("POST", "/ostra/organisations/org-partner/projects", {{"id", "prj-harbour"}, {"name", "X"}})
		        .first,
		    409);
	}

	TEST_F(CatalogueTest, MalformedCreationsAreRefused)
	{
		struct FCase
		{
			const char* Endpoint;
			json Body;
		};
		const FCase Cases[] = {
		    {"/ostra/organisations/org-demo/projects", {{"name", "No id"}}},
		    {"/ostra/organisations/org-demo/projects", {{"id", "p"}, {"name", ""}}},
		    {"/ostra/organisations/org-demo/projects", {{"id", 5}, {"name", "Number id"}}},
		    {"/ostra/organisations/org-demo/projects", json::array()},
		    {"/ostra/projects/prj-harbour/assets", {{"id", "a"}, {"name", "A"}, {"type", "sculpture"}}},
		    {"/ostra/projects/prj-harbour/assets", {{"id", std::string(300, 'x')}, {"name", "A"}, {"type", "image"}}},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(SendSignedIn("POST", Case.Endpoint, Case.Body).first, 400) << Case.Body.dump();
		}
	}

	TEST_F(CatalogueTest, AssetShapesCarryTheLatestCompleteVersion)
	{
		const auto [ListStatus, Page] = SendSignedIn("GET", "/ostra/projects/prj-harbour/assets");
		ASSERT_EQ(ListStatus, 200);
		const json& Lobby = Page["items"][0];
		EXPECT_EQ(Lobby["id"], "ast-lobby");
		EXPECT_EQ(Lobby["asset_type"], "environment");
		EXPECT_EQ(Lobby["version"], 2) << "the staged version does not count";
		EXPECT_EQ(Lobby["project"]["id"], "prj-harbour");
		EXPECT_EQ(Lobby["thumbnail"], "org-demo/prj-harbour/ast-lobby/ver-lobby-2/preview.jpg");

		const auto [DetailStatus, Detail] = SendSignedIn("GET", "/ostra/assets/ast-lobby");
		ASSERT_EQ(DetailStatus, 200);
		EXPECT_EQ(Detail["summary"]["version"], 2);
		EXPECT_EQ(Detail["summary"]["project"]["id"], "prj-harbour");
		EXPECT_EQ(Detail["version"], 3) << "a detail's own version is its edit counter";
		EXPECT_EQ(Detail["project_id"], "prj-harbour");

		const auto [NewStatus, Fresh] = SendSignedIn("POST", "/ostra/projects/prj-atrium/assets",
		                                             {{"id", "a-fresh"}, {"name", "Fresh"}, {"type", "video"}});
		ASSERT_EQ(NewStatus, 201);
		EXPECT_EQ(Fresh["summary"]["version"], 0);
		EXPECT_TRUE(Fresh["summary"]["thumbnail"].is_null());
	}

	TEST_F(CatalogueTest, VersionsListStagedAndCompleteAlike)
	{
		const auto [Status, Page] = SendSignedIn("GET", "/ostra/assets/ast-lobby/versions?limit=100");
		ASSERT_EQ(Status, 200);
		ASSERT_EQ(Page["items"].size(), 3u);
		EXPECT_EQ(Page["items"][0]["state"], "complete");
		EXPECT_EQ(Page["items"][0]["number"], 1);
		EXPECT_EQ(Page["items"][2]["state"], "staged");
		EXPECT_TRUE(Page["items"][2]["number"].is_null());

		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-lobby/versions/ver-lobby-2").second["files"]["manifest"],
		          "lobby2_environment.json");
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/ast-chair/versions/ver-lobby-2").first, 404)
		    << "a version is found only under its own asset";
	}

	TEST_F(CatalogueTest, ItemsOfOtherWorkspacesAreNotFound)
	{
		for (const char* Target :
		     {"/ostra/organisations/org-other/projects", "/ostra/projects/prj-other",
		      "/ostra/projects/prj-other/assets", "/ostra/organisations/nowhere/projects", "/ostra/assets/nowhere",
		      "/ostra/assets/nowhere/versions", "/ostra/organisations//projects"})
		{
			EXPECT_EQ(SendSignedIn("GET", Target).first, 404) << Target;
		}
		EXPECT_EQ(SendSignedIn("POST", "/ostra/organisations/org-other/projects", {{"id", "x"}, {"name", "X"}}).first,
		          404);
		EXPECT_EQ(
		    SendSignedIn("POST", "/ostra/projects/prj-other/assets", {{"id", "x"}, {"name", "X"}, {"type", "image"}})
		        .first,
		    404);
	}

	TEST_F(CatalogueTest, IdsAreOnePercentEncodedPathSegment)
	{
		// An id holding a slash, dots and spaces reaches the service as data, not as path structure.
		const std::string Id = "../a b/..";
		const auto [Status, Created] = SendSignedIn("POST", "/ostra/projects/prj-harbour/assets",
		                                            {{"id", Id}, {"name", "Odd"}, {"type", "image"}});
		ASSERT_EQ(Status, 201);
		const auto [ReadStatus, Read] =
		    SendSignedIn("GET", "/ostra/assets/" + OstraReview::ApiReply::PercentEncode(Id));
		ASSERT_EQ(ReadStatus, 200);
		EXPECT_EQ(Read["id"], Id);
		EXPECT_EQ(SendSignedIn("GET", "/ostra/assets/../a%20b/..").first, 404);
	}
} // namespace
