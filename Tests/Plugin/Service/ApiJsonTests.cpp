#include "Core/OstraApiJson.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::Parse;
using OstraServiceTest::SameText;

namespace
{
	TEST(OstraApiJson, BodiesAreThePrettyWritersExactText)
	{
		EXPECT_TRUE(SameText(FOstraApiJson::CreateProjectBody(TEXT("p1"), TEXT("Say \"hi\"")),
		                     TEXT("{\r\n\t\"id\": \"p1\",\r\n\t\"name\": \"Say \\\"hi\\\"\"\r\n}")));
		EXPECT_TRUE(SameText(FOstraApiJson::CreateAssetBody(TEXT("a1"), TEXT("Chair"), TEXT("model")),
		                     TEXT("{\r\n\t\"id\": \"a1\",\r\n\t\"name\": \"Chair\",\r\n\t\"type\": \"model\"\r\n}")));
		EXPECT_TRUE(SameText(FOstraApiJson::CreateVersionBody(TEXT("v1")), TEXT("{\r\n\t\"id\": \"v1\"\r\n}")));
	}

	TEST(OstraApiJson, ProjectBodyReadsBackWithTheNameUnchanged)
	{
		const FString Name = TEXT("A \"quoted\" \\ name\nwith a line");
		const TSharedPtr<FJsonObject> Body = Parse(FOstraApiJson::CreateProjectBody(TEXT("p1"), Name));
		ASSERT_TRUE(Body.IsValid());
		EXPECT_EQ(Body->Values.Num(), 2);
		EXPECT_TRUE(SameText(Body->GetStringField(TEXT("name")), Name));
		EXPECT_FALSE(Parse(FOstraApiJson::CreateAssetBody(TEXT("a1"), TEXT("Chair"), TEXT("model")))
		                 ->HasField(TEXT("meta_data")));
	}

	TEST(OstraApiJson, PageEndpointAddsTheLimitAndTheEncodedCursor)
	{
		struct FCase
		{
			const TCHAR* Endpoint;
			const TCHAR* Cursor;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {TEXT("projects/p/assets"), TEXT(""), TEXT("projects/p/assets?limit=100")},
		    {TEXT("organisations/o/projects?status=open"), TEXT(""),
		     TEXT("organisations/o/projects?status=open&limit=100")},
		    {TEXT("projects/p/assets"), TEXT("a+b/c="), TEXT("projects/p/assets?limit=100&after=a%2Bb%2Fc%3D")},
		    // A cursor cannot add parameters of its own, and is encoded once only.
		    {TEXT("assets/a/versions"), TEXT("x&limit=1"), TEXT("assets/a/versions?limit=100&after=x%26limit%3D1")},
		    {TEXT("assets/a/versions"), TEXT("50%"), TEXT("assets/a/versions?limit=100&after=50%25")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_TRUE(SameText(FOstraApiJson::PageEndpoint(Case.Endpoint, Case.Cursor), Case.Expected))
			    << FTCHARToUTF8(Case.Endpoint).Get();
		}
	}

	TEST(OstraApiJson, PathSegmentKeepsAnIdInOneSegment)
	{
		struct FCase
		{
			const TCHAR* Id;
			const TCHAR* Expected;
		};
		const FCase Cases[] = {
		    {TEXT("0b5c-41AF_x.y~z"), TEXT("0b5c-41AF_x.y~z")},
		    {TEXT("../me"), TEXT("..%2Fme")},
		    {TEXT(".."), TEXT("%2E%2E")},
		    {TEXT("."), TEXT("%2E")},
		    {TEXT("a?b#c d"), TEXT("a%3Fb%23c%20d")},
		    {TEXT(""), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_TRUE(SameText(FOstraApiJson::PathSegment(Case.Id), Case.Expected)) << FTCHARToUTF8(Case.Id).Get();
		}
	}

	TEST(OstraApiJson, ParsePageReadsObjectItemsAndTheCursor)
	{
		struct FCase
		{
			const TCHAR* Text;
			bool bPage;
			int32 Items;
			const TCHAR* Next;
		};
		const FCase Cases[] = {
		    {TEXT(R"({"items": [{"id": "a"}, 3, {"id": "b"}, null, [], "s"], "next": "cur"})"), true, 2, TEXT("cur")},
		    {TEXT(R"({"items": [], "next": null})"), true, 0, TEXT("")},
		    {TEXT(R"({"items": [{"id": "a"}]})"), true, 1, TEXT("")},
		    {TEXT(R"([{"id": "a"}])"), false, 0, TEXT("")},
		    {TEXT(R"({"message": "no"})"), false, 0, TEXT("")},
		    {TEXT(R"({"items": {"id": "a"}, "next": "cur"})"), false, 0, TEXT("")},
		    {TEXT("not json"), false, 0, TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			TArray<TSharedPtr<FJsonObject>> Items;
			Items.Add(MakeShared<FJsonObject>());
			FString Next = TEXT("stale");
			EXPECT_EQ(FOstraApiJson::ParsePage(Case.Text, Items, Next), Case.bPage) << FTCHARToUTF8(Case.Text).Get();
			EXPECT_EQ(Items.Num(), Case.Items) << FTCHARToUTF8(Case.Text).Get();
			EXPECT_TRUE(SameText(Next, Case.Next));
		}
		TArray<TSharedPtr<FJsonObject>> Items;
		FString Next;
		ASSERT_TRUE(FOstraApiJson::ParsePage(TEXT(R"({"items": [{"id": "a"}, 3, {"id": "b"}]})"), Items, Next));
		EXPECT_TRUE(SameText(Items[0]->GetStringField(TEXT("id")), TEXT("a")));
		EXPECT_TRUE(SameText(Items[1]->GetStringField(TEXT("id")), TEXT("b")));
	}

	TEST(OstraApiJson, ParseMeListsEachOrganisationOnceHomeFirst)
	{
		const TCHAR* Reply = TEXT(R"({"user": {"id": "u", "name": "Una", "organisation_id": "home"},
			"organisations": [
				{"id": "other", "name": "Other", "role": "creator"},
				{"id": "", "name": "No id"},
				7,
				{"id": "HOME", "name": "Home", "role": "admin"},
				{"id": "other", "name": "Other again"},
				{"name": "Missing id"},
				{"id": "third"}],
			"impersonator": null})");
		TSharedPtr<FJsonObject> User;
		TArray<FOstraOrganisation> Organisations;
		Organisations.AddDefaulted();
		ASSERT_TRUE(FOstraApiJson::ParseMe(Reply, User, Organisations));
		ASSERT_TRUE(User.IsValid());
		EXPECT_TRUE(SameText(User->GetStringField(TEXT("name")), TEXT("Una")));
		ASSERT_EQ(Organisations.Num(), 3);
		EXPECT_TRUE(SameText(Organisations[0].Id, TEXT("HOME")));
		EXPECT_TRUE(SameText(Organisations[0].Name, TEXT("Home")));
		EXPECT_TRUE(SameText(Organisations[1].Name, TEXT("Other")));
		EXPECT_TRUE(SameText(Organisations[2].Id, TEXT("third")));
		EXPECT_TRUE(Organisations[2].Name.IsEmpty());
	}

	TEST(OstraApiJson, ParseMeNeedsAUserObject)
	{
		const TCHAR* Cases[] = {TEXT(R"({"organisations": []})"), TEXT(R"({"user": "u"})"), TEXT(R"([{"user": {}}])"),
		                        TEXT("")};
		for (const TCHAR* Text : Cases)
		{
			TSharedPtr<FJsonObject> User = MakeShared<FJsonObject>();
			const TSharedPtr<FJsonObject> Before = User;
			TArray<FOstraOrganisation> Organisations;
			Organisations.AddDefaulted();
			EXPECT_FALSE(FOstraApiJson::ParseMe(Text, User, Organisations)) << FTCHARToUTF8(Text).Get();
			EXPECT_EQ(User, Before);
			EXPECT_EQ(Organisations.Num(), 0);
		}
		TSharedPtr<FJsonObject> User;
		TArray<FOstraOrganisation> Organisations;
		EXPECT_TRUE(FOstraApiJson::ParseMe(TEXT(R"({"user": {"id": "u"}})"), User, Organisations));
		EXPECT_EQ(Organisations.Num(), 0);
	}

	TEST(OstraApiJson, ReadUserRefTakesOnlyLiveUsers)
	{
		struct FCase
		{
			const TCHAR* Member;
			bool bLive;
		};
		const FCase Cases[] = {
		    {TEXT(R"({"state": "live", "id": "u1", "name": "Ann", "avatar": null, "display_color": "#fff"})"), true},
		    {TEXT(R"({"state": "LIVE", "id": "u1", "name": "Ann"})"), true},
		    {TEXT(R"({"state": "live", "name": "Ann"})"), false},
		    {TEXT(R"({"state": "deleted", "id": "u1", "name": null, "deleted_at": "2026-01-01T00:00:00Z"})"), false},
		    {TEXT(R"({"state": "unavailable"})"), false},
		    {TEXT(R"({"id": "u1", "name": "Ann"})"), false},
		    {TEXT("null"), false},
		    {TEXT(R"("u1")"), false},
		};
		for (const FCase& Case : Cases)
		{
			const TSharedPtr<FJsonObject> Object = Parse(FString(TEXT(R"({"author": )")) + Case.Member + TEXT("}"));
			FString Id = TEXT("old id");
			FString Name = TEXT("old name");
			EXPECT_EQ(FOstraApiJson::ReadUserRef(Object, TEXT("author"), Id, Name), Case.bLive)
			    << FTCHARToUTF8(Case.Member).Get();
			if (Case.bLive)
			{
				EXPECT_TRUE(SameText(Id, TEXT("u1")));
				EXPECT_TRUE(SameText(Name, TEXT("Ann")));
			}
			else if (!FString(Case.Member).Contains(TEXT("\"live\"")))
			{
				EXPECT_TRUE(Id.IsEmpty() && Name.IsEmpty());
			}
		}
		FString Id = TEXT("old");
		FString Name = TEXT("old");
		EXPECT_FALSE(FOstraApiJson::ReadUserRef(Parse(TEXT("{}")), TEXT("author"), Id, Name));
		EXPECT_FALSE(FOstraApiJson::ReadUserRef(nullptr, TEXT("author"), Id, Name));
		EXPECT_TRUE(Id.IsEmpty() && Name.IsEmpty());
	}

	TEST(OstraApiJson, ParseReplyReadsTheReplyAndItsLiveAuthor)
	{
		FOstraComment Reply;
		ASSERT_TRUE(FOstraApiJson::ParseReply(Parse(TEXT(R"({"id": "r1", "note_id": "n1", "body": "Fixed",
				"author": {"state": "live", "id": "u1", "name": "Ann"},
				"date_created": "2026-11-01T10:00:00Z", "date_modified": "2026-11-01T10:00:00Z"})")),
		                                      Reply));
		EXPECT_TRUE(SameText(Reply.Id, TEXT("r1")));
		EXPECT_TRUE(SameText(Reply.Body, TEXT("Fixed")));
		EXPECT_TRUE(SameText(Reply.UserId, TEXT("u1")));
		EXPECT_TRUE(SameText(Reply.AuthorName, TEXT("Ann")));
		EXPECT_TRUE(SameText(Reply.DateCreated, TEXT("2026-11-01T10:00:00Z")));

		ASSERT_TRUE(FOstraApiJson::ParseReply(
		    Parse(TEXT(R"({"id": "r2", "body": "Gone", "author": {"state": "deleted", "name": null}})")), Reply));
		EXPECT_TRUE(SameText(Reply.Id, TEXT("r2")));
		EXPECT_TRUE(Reply.UserId.IsEmpty() && Reply.AuthorName.IsEmpty() && Reply.DateCreated.IsEmpty());

		for (const TCHAR* Unusable : {TEXT(R"({"body": "x"})"), TEXT(R"({"id": "", "body": "x"})")})
		{
			EXPECT_FALSE(FOstraApiJson::ParseReply(Parse(Unusable), Reply));
			EXPECT_TRUE(SameText(Reply.Id, TEXT("r2")));
		}
		EXPECT_FALSE(FOstraApiJson::ParseReply(nullptr, Reply));
	}

	TEST(OstraApiJson, ParseVersionAcceptsOnlyUsableFinishedVersions)
	{
		struct FCase
		{
			const TCHAR* Text;
			bool bAccepted;
			int32 Number;
		};
		const FCase Cases[] = {
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 2})"), true,
		     2},
		    {TEXT(R"({"state": "COMPLETE", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 2.9})"), true,
		     2},
		    // The completion reply carries no state.
		    {TEXT(R"({"id": "v", "organisation_id": "o", "asset_id": "a", "number": 4})"), true, 4},
		    {TEXT(R"({"state": "staged", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 2})"), false, 0},
		    {TEXT(R"({"state": "complete", "organisation_id": "o", "asset_id": "a", "number": 2})"), false, 0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "", "asset_id": "a", "number": 2})"), false,
		     0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "number": 2})"), false, 0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a"})"), false, 0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 0.5})"), false,
		     0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": null})"),
		     false, 0},
		    {TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 1e300})"),
		     false, 0},
		};
		for (const FCase& Case : Cases)
		{
			FOstraVersion Version;
			Version.Id = TEXT("previous");
			EXPECT_EQ(FOstraApiJson::ParseVersion(Parse(Case.Text), Version), Case.bAccepted)
			    << FTCHARToUTF8(Case.Text).Get();
			EXPECT_TRUE(SameText(Version.Id, Case.bAccepted ? TEXT("v") : TEXT("previous")));
			if (Case.bAccepted)
			{
				EXPECT_EQ(Version.Number, Case.Number);
			}
		}
	}

	TEST(OstraApiJson, ParseVersionReadsTheFiles)
	{
		FOstraVersion Model;
		ASSERT_TRUE(FOstraApiJson::ParseVersion(
		    Parse(TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 2,
				"date_completed": "2026-11-01T10:00:00Z", "creator_id": "u",
				"files": {"kind": "model", "file": "abc.glb", "thumbnail": null, "hash": "abc", "source": null}})")),
		    Model));
		EXPECT_EQ(Model.Number, 2);
		EXPECT_TRUE(SameText(Model.Kind, TEXT("model")));
		EXPECT_TRUE(SameText(Model.File, TEXT("abc.glb")));
		EXPECT_TRUE(SameText(Model.Hash, TEXT("abc")));
		EXPECT_TRUE(Model.Thumbnail.IsEmpty());
		EXPECT_TRUE(SameText(Model.DateCompleted, TEXT("2026-11-01T10:00:00Z")));

		FOstraVersion Environment;
		ASSERT_TRUE(FOstraApiJson::ParseVersion(
		    Parse(TEXT(R"({"state": "complete", "id": "v", "organisation_id": "o", "asset_id": "a", "number": 1,
				"files": {"kind": "environment", "manifest": "h_environment.json", "thumbnail": "preview.jpg"}})")),
		    Environment));
		EXPECT_TRUE(SameText(Environment.Manifest, TEXT("h_environment.json")));
		EXPECT_TRUE(SameText(Environment.Thumbnail, TEXT("preview.jpg")));
		EXPECT_TRUE(Environment.File.IsEmpty());
	}

	TEST(OstraApiJson, ReadAssetSummaryFollowsTheTwoShapes)
	{
		FOstraAsset ListItem;
		FOstraApiJson::ReadAssetSummary(Parse(TEXT(R"({"id": "a", "version": 3, "project": {"id": "p", "name": "P"},
				"thumbnail": "o/p/a/v3/preview.jpg", "date_modified": "2026-11-01T10:00:00Z"})")),
		                                ListItem);
		EXPECT_EQ(ListItem.LatestVersion, 3);
		EXPECT_TRUE(SameText(ListItem.ThumbnailPath, TEXT("o/p/a/v3/preview.jpg")));
		EXPECT_TRUE(SameText(ListItem.ProjectId, TEXT("p")));
		EXPECT_TRUE(SameText(ListItem.DateModified, TEXT("2026-11-01T10:00:00Z")));

		// The detail shape: the top-level "version" is an edit counter, not a version number.
		FOstraAsset Detail;
		Detail.ProjectId = TEXT("p");
		Detail.ThumbnailPath = TEXT("stale");
		Detail.DateModified = TEXT("kept");
		FOstraApiJson::ReadAssetSummary(Parse(TEXT(R"({"id": "a", "version": 12, "project_id": "p",
				"summary": {"id": "a", "version": 0, "project": {"id": "q"}, "thumbnail": null}})")),
		                                Detail);
		EXPECT_EQ(Detail.LatestVersion, 0);
		EXPECT_TRUE(Detail.ThumbnailPath.IsEmpty());
		EXPECT_TRUE(SameText(Detail.ProjectId, TEXT("p")));
		EXPECT_TRUE(SameText(Detail.DateModified, TEXT("kept")));

		FOstraAsset NoSummary;
		NoSummary.LatestVersion = 2;
		NoSummary.ThumbnailPath = TEXT("o/p/a/v/thumb.jpg");
		FOstraApiJson::ReadAssetSummary(Parse(TEXT(R"({"id": "a", "version": 1, "project_id": "p"})")), NoSummary);
		FOstraApiJson::ReadAssetSummary(nullptr, NoSummary);
		EXPECT_EQ(NoSummary.LatestVersion, 2);
		EXPECT_TRUE(SameText(NoSummary.ThumbnailPath, TEXT("o/p/a/v/thumb.jpg")));
	}

	TEST(OstraApiJson, ParseEmbeddedModelsListsEachLiveModelOnce)
	{
		TArray<FOstraAsset> Assets;
		ASSERT_TRUE(FOstraApiJson::ParseEmbeddedModels(TEXT(R"([
			{"environment": "e", "node": 1, "model": {"state": "live", "id": "m1", "name": "Chair",
				"asset_type": "model", "status": "open", "organisation_id": "o",
				"project": {"id": "p"}, "version": 3, "thumbnail": "o/p/m1/v/preview.jpg"}},
			{"environment": "e", "node": 2, "model": {"state": "live", "id": "M1", "name": "Chair again",
				"project": {"id": "p"}, "version": 3}},
			{"environment": "e", "node": 3, "model": {"state": "unavailable"}},
			{"environment": "e", "node": 4, "model": {"state": "deleted", "name": null, "deleted_at": "x"}},
			{"environment": "e", "node": 5, "model": {"state": "live", "id": ""}},
			{"environment": "e", "node": 6, "model": null},
			5])"),
		                                               Assets));
		ASSERT_EQ(Assets.Num(), 1);
		EXPECT_TRUE(SameText(Assets[0].Id, TEXT("m1")));
		EXPECT_TRUE(SameText(Assets[0].Name, TEXT("Chair")));
		EXPECT_TRUE(SameText(Assets[0].AssetType, TEXT("model")));
		EXPECT_TRUE(SameText(Assets[0].OrganisationId, TEXT("o")));
		EXPECT_TRUE(SameText(Assets[0].ProjectId, TEXT("p")));
		EXPECT_EQ(Assets[0].LatestVersion, 3);
		EXPECT_TRUE(SameText(Assets[0].ThumbnailPath, TEXT("o/p/m1/v/preview.jpg")));

		EXPECT_TRUE(FOstraApiJson::ParseEmbeddedModels(TEXT("[]"), Assets));
		EXPECT_EQ(Assets.Num(), 0);
		Assets.AddDefaulted();
		EXPECT_FALSE(FOstraApiJson::ParseEmbeddedModels(TEXT(R"({"message": "no"})"), Assets));
		EXPECT_EQ(Assets.Num(), 0);
	}

	TEST(OstraApiJson, VersionStoragePathJoinsFiveSegments)
	{
		FOstraVersion Version;
		Version.OrganisationId = TEXT("o");
		Version.AssetId = TEXT("a");
		Version.Id = TEXT("v");
		EXPECT_TRUE(
		    SameText(FOstraApiJson::VersionStoragePath(TEXT("p"), Version, TEXT("abc.glb")), TEXT("o/p/a/v/abc.glb")));
		// A node's folder below the version stays a relative path.
		EXPECT_TRUE(SameText(FOstraApiJson::VersionStoragePath(TEXT("p"), Version, TEXT("grid_0/node 1")),
		                     TEXT("o/p/a/v/grid_0/node%201")));
		// Values from the service cannot step out of their own segment.
		EXPECT_TRUE(SameText(FOstraApiJson::VersionStoragePath(TEXT("../x"), Version, TEXT("../../secret")),
		                     TEXT("o/..%2Fx/a/v/%2E%2E/%2E%2E/secret")));

		EXPECT_TRUE(FOstraApiJson::VersionStoragePath(TEXT(""), Version, TEXT("abc.glb")).IsEmpty());
		EXPECT_TRUE(FOstraApiJson::VersionStoragePath(TEXT("p"), Version, TEXT("")).IsEmpty());
		for (FString FOstraVersion::*Member :
		     {&FOstraVersion::OrganisationId, &FOstraVersion::AssetId, &FOstraVersion::Id})
		{
			FOstraVersion Missing = Version;
			(Missing.*Member).Reset();
			EXPECT_TRUE(FOstraApiJson::VersionStoragePath(TEXT("p"), Missing, TEXT("abc.glb")).IsEmpty());
		}
	}
} // namespace
