#include "Host/HostLogCapture.h"
#include "Core/OstraRecordReaders.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::Parse;
using OstraServiceTest::SameText;

namespace
{
	FOstraNote ReadNote(const FString& Text)
	{
		return FOstraRecordReaders::JsonToNote(Parse(Text));
	}

	FString Annotation(const FString& MetaData)
	{
		return FString(TEXT(R"({"id": "n", "note_type": "annotation", "status": "open", "date_created": "d",
			"date_modified": "d", "meta_data": )")) +
		       MetaData + TEXT("}");
	}

	TEST(OstraRecordReaders, ProjectWithoutOrganisationComplainsAndReadsEmpty)
	{
		FHostLogCapture Log;
		const FOstraProject Project =
		    FOstraRecordReaders::JsonToProject(Parse(TEXT(R"({"id": "p", "name": "Hall", "status": "open"})")));
		EXPECT_TRUE(SameText(Project.Id, TEXT("p")));
		EXPECT_TRUE(SameText(Project.Name, TEXT("Hall")));
		EXPECT_TRUE(Project.OrganisationId.IsEmpty());
		EXPECT_EQ(Log.Count(TEXT("LogJson")), 1);
	}

	TEST(OstraRecordReaders, AssetTakesItsSummary)
	{
		const FOstraAsset Own = FOstraRecordReaders::JsonToAsset(Parse(TEXT(R"({"id": "a", "name": "Hall",
			"organisation_id": "o", "project_id": "p", "asset_type": "environment", "status": "open",
			"date_created": "c", "date_modified": "top", "meta_data": {"url": "https://x.example/m"},
			"version": 12, "summary": {"version": 4, "project": {"id": "q"}, "thumbnail": "o/p/a/v4/preview.jpg",
			"date_modified": "summary"}})")));
		EXPECT_TRUE(SameText(Own.Id, TEXT("a")));
		EXPECT_TRUE(SameText(Own.OrganisationId, TEXT("o")));
		EXPECT_TRUE(SameText(Own.ProjectId, TEXT("p")));
		EXPECT_TRUE(SameText(Own.AssetType, TEXT("environment")));
		EXPECT_TRUE(SameText(Own.Status, TEXT("open")));
		EXPECT_TRUE(SameText(Own.DateCreated, TEXT("c")));
		EXPECT_TRUE(SameText(Own.DateModified, TEXT("summary")));
		EXPECT_TRUE(SameText(Own.MetaDataUrl, TEXT("https://x.example/m")));
		EXPECT_EQ(Own.LatestVersion, 4);
		EXPECT_TRUE(SameText(Own.ThumbnailPath, TEXT("o/p/a/v4/preview.jpg")));

		const FOstraAsset FromSummary = FOstraRecordReaders::JsonToAsset(
		    Parse(TEXT(R"({"id": "a", "name": "n", "organisation_id": "o", "asset_type": "image", "status": "open",
				"summary": {"version": 1, "project": {"id": "q"}}})")));
		EXPECT_TRUE(SameText(FromSummary.ProjectId, TEXT("q")));

		const FOstraAsset Bare = FOstraRecordReaders::JsonToAsset(
		    Parse(TEXT(R"({"id": "a", "name": "n", "organisation_id": "o", "asset_type": "image", "status": "open",
				"version": 3, "thumbnail": "x", "meta_data": null})")));
		EXPECT_EQ(Bare.LatestVersion, 0);
		EXPECT_TRUE(Bare.ThumbnailPath.IsEmpty());
		EXPECT_TRUE(Bare.MetaDataUrl.IsEmpty());
		EXPECT_TRUE(Bare.ProjectId.IsEmpty());
	}

	TEST(OstraRecordReaders, NoteReadsPeopleAndPlainMembers)
	{
		const FOstraNote Note = ReadNote(TEXT(R"({"id": "n1", "name": "Cable", "note_type": "comment",
			"status": "open", "date_created": "c", "date_modified": "m", "node_id": "grid_0[0,1,2]",
			"author": {"state": "deleted", "id": "u0", "name": null},
			"assignee": {"state": "live", "id": "u2", "name": "Bo"},
			"asset": {"id": "a1"}, "version": 9})"));
		EXPECT_TRUE(SameText(Note.Id, TEXT("n1")));
		EXPECT_TRUE(SameText(Note.Name, TEXT("Cable")));
		EXPECT_TRUE(SameText(Note.NodeId, TEXT("grid_0[0,1,2]")));
		EXPECT_TRUE(SameText(Note.AssetId, TEXT("a1")));
		EXPECT_TRUE(Note.UserId.IsEmpty() && Note.AuthorName.IsEmpty());
		EXPECT_TRUE(SameText(Note.AssigneeId, TEXT("u2")));
		// No meta data: the defaults.
		EXPECT_EQ(Note.AssetVersion, 1);
		EXPECT_EQ(Note.StrokeCount, 0);
		EXPECT_FALSE(Note.bHasPosition || Note.bHasDirection || Note.bIsLegacy);

		const FOstraNote Live = ReadNote(TEXT(R"({"id": "n2", "note_type": "comment", "status": "resolved",
			"date_created": "c", "date_modified": "m", "author": {"state": "live", "id": "u1", "name": "Ann"}})"));
		EXPECT_TRUE(SameText(Live.UserId, TEXT("u1")));
		EXPECT_TRUE(SameText(Live.AuthorName, TEXT("Ann")));
		EXPECT_TRUE(Live.AssigneeId.IsEmpty());
	}

	TEST(OstraRecordReaders, NoteReadsItsMetaData)
	{
		const FOstraNote Comment = ReadNote(TEXT(R"({"id": "n", "note_type": "comment", "status": "open",
			"date_created": "c", "date_modified": "m", "meta_data": {"direction": {"x": 0.05, "y": 0.05, "z": 1},
			"sceneObject": {"name": "Chair", "hash": 12345.9}, "legacy": true, "version": "3",
			"segments": [{"points": [0, 0, 0, 1, 1, 1]}]}})"));
		EXPECT_TRUE(Comment.bHasDirection);
		EXPECT_FLOAT_EQ(Comment.DirZ, 1.0f);
		EXPECT_FALSE(Comment.bHasPosition);
		EXPECT_TRUE(SameText(Comment.SceneObjectName, TEXT("Chair")));
		EXPECT_EQ(Comment.SceneObjectHash, 12345);
		EXPECT_TRUE(Comment.bIsLegacy);
		EXPECT_EQ(Comment.AssetVersion, 3);
		EXPECT_EQ(Comment.StrokeCount, 0);

		const FOstraNote Image = ReadNote(TEXT(R"({"id": "n", "note_type": "comment", "status": "open",
			"date_created": "c", "date_modified": "m", "meta_data": {"position": {"x": 50, "y": -25},
			"sceneObject": {"hash": -9007199254740993}}})"));
		EXPECT_TRUE(Image.bHasPosition);
		EXPECT_FLOAT_EQ(Image.PosX, 50.0f);
		EXPECT_FLOAT_EQ(Image.PosY, -25.0f);
		EXPECT_FLOAT_EQ(Image.PosZ, 0.0f);
		EXPECT_EQ(Image.SceneObjectHash, -9007199254740992);
	}

	TEST(OstraRecordReaders, StrokeCountCountsChainsOfTwoPointsOrMore)
	{
		struct FCase
		{
			const TCHAR* Segments;
			int32 Count;
		};
		const FCase Cases[] = {
		    {TEXT(R"([{"points": [0.1, 0.2, 1.0, 0.3, 0.4, 1.0], "indices": [0, 1]}])"), 1},
		    {TEXT(R"([{"points": [20, 10, 0, -20, -10, 0]}])"), 1},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1], "indices": [1, 1]}])"), 0},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1], "indices": [0, 7]}])"), 1},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1], "indices": [0, 1]}])"), 0},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1], "indices": [0, 1, 1]}])"), 1},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1], "indices": [0]}])"), 1},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1], "indices": [-5, 3e10]}])"), 0},
		    {TEXT(R"([{"points": [0, 0, 0, 1, 1, 1, 2, 2, 2], "indices": [0, 1, 1, 2, 2, 0]}, 4, null,
				{"points": [0, 0, 0, 1, 1, 1]}])"),
		     3},
		    {TEXT("{}"), 0},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(ReadNote(Annotation(FString(TEXT(R"({"segments": )")) + Case.Segments + TEXT("}"))).StrokeCount,
			          Case.Count)
			    << FTCHARToUTF8(Case.Segments).Get();
		}
	}

	TEST(OstraRecordReaders, AnnotationOnANodeIsMovedAndLooksAlongItsFirstStroke)
	{
		const FString Segments = TEXT(R"("segments": [{"points": [0.1, 0.2, 1.0, 0.3, 0.4, 1.0]}])");
		const FOstraNote OnNode = ReadNote(
		    Annotation(TEXT(R"({"position": {"x": 1, "y": 2, "z": 3}, "nodePosition": {"x": 10, "y": 20, "z": 30}, )") +
		               Segments + TEXT("}")));
		EXPECT_FLOAT_EQ(OnNode.PosX, 11.0f);
		EXPECT_FLOAT_EQ(OnNode.PosY, 22.0f);
		EXPECT_FLOAT_EQ(OnNode.PosZ, 33.0f);
		EXPECT_TRUE(OnNode.bHasDirection);
		EXPECT_FLOAT_EQ(OnNode.DirX, 0.1f);
		EXPECT_FLOAT_EQ(OnNode.DirY, 0.2f);
		EXPECT_FLOAT_EQ(OnNode.DirZ, 1.0f);

		const FOstraNote NoNode =
		    ReadNote(Annotation(TEXT(R"({"position": {"x": 1, "y": 2, "z": 3}, )") + Segments + TEXT("}")));
		EXPECT_FLOAT_EQ(NoNode.PosX, 1.0f);
		EXPECT_FALSE(NoNode.bHasDirection);

		const FOstraNote Both = ReadNote(Annotation(TEXT(R"({"position": {"x": 1, "y": 2, "z": 3},
			"direction": {"x": 0, "y": 0, "z": -1}, "nodePosition": {"x": 10, "y": 20, "z": 30}, )") +
		                                            Segments + TEXT("}")));
		EXPECT_FLOAT_EQ(Both.PosX, 1.0f);
		EXPECT_FLOAT_EQ(Both.DirZ, -1.0f);
	}

	TEST(OstraRecordReaders, RawJsonReadsBackAsTheSameObject)
	{
		const TSharedPtr<FJsonObject> Object = Parse(TEXT(R"({"id": "n", "name": "Caf\u00e9 \"A\"", "note_type":
			"annotation", "status": "open", "date_created": "c", "date_modified": "m", "user": {"name": "U"},
			"meta_data": {"color": {"r": 0.9, "g": 0.2, "b": 0.1}, "segments": [{"points": [0.1, 0.2, 1],
			"closed": false, "normal": null}], "groupId": "g"}})"));
		const FOstraNote Note = FOstraRecordReaders::JsonToNote(Object);
		EXPECT_TRUE(Note.RawJson.Contains(TEXT("\r\n\t\"id\": \"n\","), ESearchCase::CaseSensitive));
		const TSharedPtr<FJsonObject> Back = Parse(Note.RawJson);
		ASSERT_TRUE(Back.IsValid());
		EXPECT_TRUE(FJsonValue::CompareEqual(FJsonValueObject(Object), FJsonValueObject(Back)));
	}
} // namespace
