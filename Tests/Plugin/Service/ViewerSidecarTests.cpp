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

namespace
{
	/** Deep equality of two JSON values: members in the same order, numbers within 1e-9, text case-sensitive. */
	::testing::AssertionResult SameJson(const TSharedPtr<FJsonValue>& Actual, const TSharedPtr<FJsonValue>& Expected,
	                                    const FString& Where = TEXT("$"))
	{
		const auto Fail = [&](const char* What)
		{ return ::testing::AssertionFailure() << What << " at " << FTCHARToUTF8(*Where).Get(); };
		if (!Actual.IsValid() || !Expected.IsValid() || Actual->Type != Expected->Type)
		{
			return Fail("different kinds");
		}
		switch (Expected->Type)
		{
		case EJson::Number:
			return FMath::Abs(Actual->AsNumber() - Expected->AsNumber()) < 1e-9 ? ::testing::AssertionSuccess()
			                                                                    : Fail("different numbers");
		case EJson::String:
			return Actual->AsString().Equals(Expected->AsString(), ESearchCase::CaseSensitive)
			           ? ::testing::AssertionSuccess()
			           : Fail("different strings");
		case EJson::Boolean:
			return Actual->AsBool() == Expected->AsBool() ? ::testing::AssertionSuccess() : Fail("different booleans");
		case EJson::Array:
		{
			const TArray<TSharedPtr<FJsonValue>>& A = Actual->AsArray();
			const TArray<TSharedPtr<FJsonValue>>& E = Expected->AsArray();
			if (A.Num() != E.Num())
			{
				return Fail("different lengths");
			}
			for (int32 Index = 0; Index < E.Num(); ++Index)
			{
				const ::testing::AssertionResult Element =
				    SameJson(A[Index], E[Index], FString::Printf(TEXT("%s[%d]"), *Where, Index));
				if (!Element)
				{
					return Element;
				}
			}
			return ::testing::AssertionSuccess();
		}
		case EJson::Object:
		{
			TArray<FString> AKeys, EKeys;
			Actual->AsObject()->Values.GenerateKeyArray(AKeys);
			Expected->AsObject()->Values.GenerateKeyArray(EKeys);
			if (!FString::Join(AKeys, TEXT(",")).Equals(FString::Join(EKeys, TEXT(",")), ESearchCase::CaseSensitive))
			{
				return Fail("different members") << ": " << FTCHARToUTF8(*FString::Join(AKeys, TEXT(","))).Get();
			}
			for (const FString& Key : EKeys)
			{
				const ::testing::AssertionResult Member = SameJson(
				    Actual->AsObject()->Values[Key], Expected->AsObject()->Values[Key], Where + TEXT(".") + Key);
				if (!Member)
				{
					return Member;
				}
			}
			return ::testing::AssertionSuccess();
		}
		default:
			return ::testing::AssertionSuccess();
		}
	}

	enum class EMode
	{
		Panorama,
		Model,
		Image
	};

	struct FSidecarCase
	{
		const TCHAR* Name;
		EMode Mode;
		FIntPoint ImageSize;
		const TCHAR* AuthorName;
		const TCHAR* RawJson;
		const TCHAR* Expected;
	};

	TEST(OstraViewerSidecar, BuildersWriteWhatTheViewerReads)
	{
		const FSidecarCase Cases[] = {
		    {TEXT("a titled panorama note looks along its direction"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"id": "n1", "name": "Cable routing", "note_type": "comment", "user": {"name": "Ana"},
				"meta_data": {"direction": {"x": 0.05, "y": 0.05, "z": 1}}})"),
		     TEXT(R"({"markers": [{"id": "n1", "label": "Cable routing", "author": "Ana",
				"direction": {"x": 0.05, "y": 0.05, "z": 1}}], "annotations": [],
				"camera": {"direction": {"x": 0.05, "y": 0.05, "z": 1}}})")},
		    {TEXT("an untitled panorama note is labelled as the web viewer labels it"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT("Parsed"),
		     TEXT(R"({"id": "n2", "meta_data": {"direction": {"x": 1, "y": 0, "z": 0}}})"),
		     TEXT(R"({"markers": [{"id": "n2", "label": "Annotation", "author": "Parsed",
				"direction": {"x": 1, "y": 0, "z": 0}}], "annotations": [], "camera": {"direction": {"x": 1, "y": 0, "z": 0}}})")},
		    {TEXT("a panorama annotation keeps its raw strokes and looks at its first point"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"id": "a1", "name": "", "note_type": "annotation", "status": "Resolved", "meta_data": {
				"color": {"r": 0.9, "g": 0.2, "b": 0.1}, "hardness": 0.8, "thickness": 2.5, "strokeFade": 0.3,
				"segments": [{"points": [0.1, 0.2, 1.0, 0.3, 0.4, 1.0], "indices": [0, 1], "closed": false}]}})"),
		     TEXT(R"({"markers": [], "annotations": [{"id": "a1", "label": "01", "title": "", "resolved": true,
				"color": [0.9, 0.2, 0.1], "hardness": 0.8, "thickness": 2.5, "grain_noise": 0, "stroke_noise": 0,
				"stroke_fade": 0.3, "segments": [{"points": [[0.1, 0.2, 1.0], [0.3, 0.4, 1.0]], "chains": [0, 1],
				"closed": false}]}], "camera": {"direction": {"x": 0.1, "y": 0.2, "z": 1.0}}})")},
		    {TEXT("an annotation with a stored direction looks along it"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"note_type": "annotation", "meta_data": {"direction": {"x": 0, "y": 1, "z": 0},
				"segments": [{"points": [0.1, 0.2, 1.0]}]}})"),
		     TEXT(R"({"markers": [], "annotations": [{"id": "", "label": "01", "title": "", "resolved": false,
				"color": [1, 1, 1], "hardness": 0.5, "thickness": 1, "grain_noise": 0, "stroke_noise": 0,
				"stroke_fade": 0, "segments": [{"points": [[0.1, 0.2, 1.0]]}]}],
				"camera": {"direction": {"x": 0, "y": 1, "z": 0}}})")},
		    {TEXT("seven entries make two points, two entries drop the segment, other keys pass as they are"),
		     EMode::Model,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"note_type": "ANNOTATION", "meta_data": {"segments": [7, {"points": [1, 2]},
				{"points": [1, 2, 3, 4, 5, 6, 7], "indices": "no", "pressures": [0.5], "alphas": null,
				"normal": {"x": 1}, "closed": "yes"}]}})"),
		     TEXT(R"({"markers": [], "annotations": [{"id": "", "label": "01", "title": "", "resolved": false,
				"color": [1, 1, 1], "hardness": 0.5, "thickness": 1, "grain_noise": 0, "stroke_noise": 0,
				"stroke_fade": 0, "segments": [{"points": [[1, 2, 3], [4, 5, 6]], "pressures": [0.5],
				"alphas": null, "normal": {"x": 1}, "closed": "yes"}]}]})")},
		    {TEXT("an annotation whose strokes all drop gives nothing, not even a camera"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"note_type": "annotation", "meta_data": {"segments": [{"points": [1, 2]}]}})"),
		     TEXT(R"({"markers": [], "annotations": []})")},
		    {TEXT("a panorama note without a direction has no marker"),
		     EMode::Panorama,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"id": "n3", "name": "Far", "meta_data": {"position": {"x": 1, "y": 2, "z": 3}}})"),
		     TEXT(R"({"markers": [], "annotations": []})")},
		    {TEXT("a model note passes its position on whole"),
		     EMode::Model,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"id": "m1", "name": "", "author": {"state": "LIVE", "name": "Ben"},
				"meta_data": {"position": {"x": 0.4, "y": 1.2, "z": 0.1, "w": 9}}})"),
		     TEXT(R"({"markers": [{"id": "m1", "label": "Note", "author": "Ben",
				"position": {"x": 0.4, "y": 1.2, "z": 0.1, "w": 9}}], "annotations": []})")},
		    {TEXT("a model note without a position has no marker"),
		     EMode::Model,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"id": "m2", "meta_data": {"direction": {"x": 1, "y": 0, "z": 0}}})"),
		     TEXT(R"({"markers": [], "annotations": []})")},
		    {TEXT("an image note maps its centre offset into the image without flipping y"),
		     EMode::Image,
		     {200, 100},
		     TEXT(""),
		     TEXT(R"({"id": "i1", "name": "Sky", "author": {"state": "deleted", "name": null},
				"meta_data": {"position": {"x": 50, "y": -25}}})"),
		     TEXT(
		         R"({"markers": [{"id": "i1", "label": "Sky", "author": "", "screen_position": {"x": 0.75, "y": 0.25}}],
				"annotations": []})")},
		    {TEXT("a deleted author falls back to the parsed name; a screen position stands in for a position"),
		     EMode::Image,
		     {200, 100},
		     TEXT("Parsed"),
		     TEXT(R"({"id": "i2", "author": {"state": "deleted", "name": "Gone"},
				"meta_data": {"screen_position": {"x": 20}}})"),
		     TEXT(R"({"markers": [{"id": "i2", "label": "Note", "author": "Parsed",
				"screen_position": {"x": 0.6, "y": 0.5}}], "annotations": []})")},
		    {TEXT("an image annotation flips its strokes' y"),
		     EMode::Image,
		     {200, 100},
		     TEXT(""),
		     TEXT(R"({"note_type": "annotation", "meta_data": {"segments": [{"points": [20, 10, 0, -20, -10, 0]}]}})"),
		     TEXT(R"({"markers": [], "annotations": [{"id": "", "label": "01", "title": "", "resolved": false,
				"color": [1, 1, 1], "hardness": 0.5, "thickness": 1, "grain_noise": 0, "stroke_noise": 0,
				"stroke_fade": 0, "segments": [{"points": [[0.6, 0.4, 0], [0.4, 0.6, 0]]}]}]})")},
		    {TEXT("an image without a size leaves positions as they are"),
		     EMode::Image,
		     {200, 0},
		     TEXT(""),
		     TEXT(R"({"id": "i3", "meta_data": {"position": {"x": 50, "y": -25}}})"),
		     TEXT(R"({"markers": [{"id": "i3", "label": "Note", "author": "", "screen_position": {"x": 50, "y": -25}}],
				"annotations": []})")},
		    {TEXT("an image annotation without a size keeps its points"),
		     EMode::Image,
		     {0, 0},
		     TEXT(""),
		     TEXT(R"({"note_type": "annotation", "meta_data": {"segments": [{"points": [20, 10, 0]}]}})"),
		     TEXT(R"({"markers": [], "annotations": [{"id": "", "label": "01", "title": "", "resolved": false,
				"color": [1, 1, 1], "hardness": 0.5, "thickness": 1, "grain_noise": 0, "stroke_noise": 0,
				"stroke_fade": 0, "segments": [{"points": [[20, 10, 0]]}]}]})")},
		};
		for (const FSidecarCase& Case : Cases)
		{
			FOstraNote Note;
			Note.RawJson = Case.RawJson;
			Note.AuthorName = Case.AuthorName;
			const TSharedRef<FJsonObject> Built =
			    Case.Mode == EMode::Panorama ? FOstraViewerSidecar::BuildPanoramaSidecar(Note)
			    : Case.Mode == EMode::Model  ? FOstraViewerSidecar::BuildModelSidecar(Note)
			                                 : FOstraViewerSidecar::BuildImageSidecar(Note, Case.ImageSize);
			EXPECT_TRUE(
			    SameJson(MakeShared<FJsonValueObject>(Built), MakeShared<FJsonValueObject>(Parse(Case.Expected))))
			    << FTCHARToUTF8(Case.Name).Get();
		}
	}

	TEST(OstraViewerSidecar, UnreadableNotesGiveTheEmptyDataFileInEveryMode)
	{
		FOstraNote Note;
		Note.RawJson = TEXT("not json");
		const TSharedPtr<FJsonValue> Empty =
		    MakeShared<FJsonValueObject>(Parse(TEXT(R"({"markers": [], "annotations": []})")));
		EXPECT_TRUE(SameJson(MakeShared<FJsonValueObject>(FOstraViewerSidecar::BuildPanoramaSidecar(Note)), Empty));
		EXPECT_TRUE(SameJson(MakeShared<FJsonValueObject>(FOstraViewerSidecar::BuildModelSidecar(Note)), Empty));
		EXPECT_TRUE(
		    SameJson(MakeShared<FJsonValueObject>(FOstraViewerSidecar::BuildImageSidecar(Note, {200, 100})), Empty));
		EXPECT_FALSE(FOstraViewerSidecar::BuildAnnotation(nullptr, {0, 0}).IsValid());
	}
} // namespace
