#include "Notes/OstraViewerSidecar.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::Parse;
using OstraServiceTest::SameText;

namespace
{
	TEST(OstraViewerSidecar, ParseIssueAcceptsOnlyOneObject)
	{
		FOstraNote Note;
		for (const TCHAR* Bad : {TEXT("not json"), TEXT(""), TEXT("[{\"id\": \"n\"}]"), TEXT("\"n\""), TEXT("{} {}")})
		{
			Note.RawJson = Bad;
			EXPECT_FALSE(FOstraViewerSidecar::ParseIssue(Note).IsValid()) << FTCHARToUTF8(Bad).Get();
		}
		Note.RawJson = TEXT("{\r\n\t\"id\": \"n1\"\r\n}");
		const TSharedPtr<FJsonObject> Issue = FOstraViewerSidecar::ParseIssue(Note);
		ASSERT_TRUE(Issue.IsValid());
		EXPECT_TRUE(SameText(Issue->GetStringField(TEXT("id")), TEXT("n1")));
	}

	TEST(OstraViewerSidecar, DirectionIsTheStoredOneOrAnAnnotationsFirstPoint)
	{
		const TSharedPtr<FJsonObject> Comment =
		    Parse(TEXT(R"({"note_type": "comment", "meta_data": {"direction": {"x": 0.05, "y": 0.05, "z": 1}}})"));
		const TSharedPtr<FJsonObject> Stored = FOstraViewerSidecar::GetDirection(Comment);
		ASSERT_TRUE(Stored.IsValid());
		// The stored object itself, not a copy.
		EXPECT_EQ(Stored, Comment->GetObjectField(TEXT("meta_data"))->GetObjectField(TEXT("direction")));

		const TSharedPtr<FJsonObject> Drawn = FOstraViewerSidecar::GetDirection(Parse(
		    TEXT(R"({"note_type": "Annotation", "meta_data": {"segments": [{"points": [0.1, 0.2, 1.0, 0.3]}]}})")));
		ASSERT_TRUE(Drawn.IsValid());
		EXPECT_DOUBLE_EQ(Drawn->GetNumberField(TEXT("x")), 0.1);
		EXPECT_DOUBLE_EQ(Drawn->GetNumberField(TEXT("y")), 0.2);
		EXPECT_DOUBLE_EQ(Drawn->GetNumberField(TEXT("z")), 1.0);

		const TCHAR* NoDirection[] = {
		    TEXT(R"({"note_type": "comment", "meta_data": {"segments": [{"points": [0.1, 0.2, 1.0]}]}})"),
		    TEXT(R"({"note_type": "annotation"})"),
		    TEXT(R"({"note_type": "annotation", "meta_data": {"segments": []}})"),
		    TEXT(R"({"note_type": "annotation", "meta_data": {"segments": [{"points": [0.1, 0.2]},
				{"points": [0.1, 0.2, 1.0]}]}})"),
		    TEXT(R"({"note_type": "annotation", "meta_data": {"segments": [5, {"points": [0.1, 0.2, 1.0]}]}})"),
		    TEXT(R"({"note_type": "annotation", "meta_data": {"direction": 3}})"),
		};
		for (const TCHAR* Issue : NoDirection)
		{
			EXPECT_FALSE(FOstraViewerSidecar::GetDirection(Parse(Issue)).IsValid()) << FTCHARToUTF8(Issue).Get();
		}
		EXPECT_FALSE(FOstraViewerSidecar::GetDirection(nullptr).IsValid());
	}

	TEST(OstraViewerSidecar, TileNamesRunColumnsInsideRows)
	{
		const TArray<FString> Ktx = FOstraViewerSidecar::GetTileFileNames(TEXT("abc"), TEXT("ktx"));
		ASSERT_EQ(Ktx.Num(), 32);
		EXPECT_TRUE(SameText(Ktx[0], TEXT("abc_0_0.ktx2")));
		EXPECT_TRUE(SameText(Ktx[1], TEXT("abc_1_0.ktx2")));
		EXPECT_TRUE(SameText(Ktx[8], TEXT("abc_0_1.ktx2")));
		EXPECT_TRUE(SameText(Ktx[31], TEXT("abc_7_3.ktx2")));

		const TArray<FString> Jpg = FOstraViewerSidecar::GetTileFileNames(TEXT(""), TEXT("jpg"));
		ASSERT_EQ(Jpg.Num(), 32);
		EXPECT_TRUE(SameText(Jpg[0], TEXT("0_0.jpg")));
		EXPECT_TRUE(SameText(Jpg[31], TEXT("7_3.jpg")));

		struct FCase
		{
			const TCHAR* Format;
			const TCHAR* Extension;
		};
		for (const FCase& Case :
		     {FCase{TEXT("ktx"), TEXT("ktx2")}, FCase{TEXT("KTX"), TEXT("ktx2")}, FCase{TEXT("EXR"), TEXT("EXR")},
		      FCase{TEXT("jpg"), TEXT("jpg")}, FCase{TEXT("ktx2"), TEXT("ktx2")}})
		{
			EXPECT_TRUE(SameText(FOstraViewerSidecar::GetTileExtension(Case.Format), Case.Extension));
		}
	}
} // namespace
