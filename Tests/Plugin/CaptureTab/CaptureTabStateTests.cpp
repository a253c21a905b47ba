// The export-state file (its layout, reader and the ids that may name it) and the tab's recovery:
// which saved states are offered, kept or deleted, and what resume and discard refuse or do.

#include "CaptureTabTestSupport.h"
#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Host/HostProject.h"
#include "Utf8FileExpectations.h"
#include "Widgets/Input/SButton.h"

#include <filesystem>

using namespace OstraCaptureTabTest;

namespace
{
	FOstraExportState FullState()
	{
		FOstraExportState State;
		State.VersionId = TEXT("v-1");
		State.AssetId = TEXT("a1");
		State.OrganisationId = TEXT("o1");
		State.ProjectId = TEXT("p1");
		State.ProjectName = TEXT("Alpha");
		State.AssetName = TEXT("Lobby");
		State.ResolutionX = 8192;
		State.ResolutionY = 4096;
		State.ExportFormat = EOstraExportFormat::Exr;
		FOstraExportMarker Marker;
		Marker.Name = TEXT("Cam_1");
		Marker.OutputDir = TEXT("/tmp/r/Cam_1");
		Marker.Position = FVector(100.1, -2.5, 30.0);
		Marker.GridIndex = FIntVector(1, 1, 1);
		Marker.Dims = FIntVector(3, 2, 2);
		Marker.GroupType = 1;
		Marker.GroupPath = TEXT("spline_0");
		Marker.GroupName = TEXT("Path");
		Marker.NodeIndex = 10;
		State.Markers.Add(Marker);
		return State;
	}

	void MakeRender(const FString& Dir, const FString& FileName)
	{
		IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("sub")), true);
		FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(Dir, TEXT("sub"), FileName));
	}
} // namespace

TEST_F(FCaptureTabTest, StateFileRoundTripsInItsFixedLayout)
{
	StartEditor();
	const FOstraExportState Saved = FullState();
	Saved.Save(TEXT("upload_pending"));

	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *GetExportStatePath(TEXT("a1"))));
	EXPECT_EQ(GetExportStatePath(TEXT("a1")), FPaths::Combine(SavedDir(), TEXT("ostra_export_a1.json")));
	EXPECT_TRUE(Text.StartsWith(TEXT("{\r\n\t\"version_id\": \"v-1\",\r\n")));
	const TCHAR* Order[] = {TEXT("\"version_id\""),
	                        TEXT("\"asset_id\""),
	                        TEXT("\"organisation_id\""),
	                        TEXT("\"project_id\""),
	                        TEXT("\"project_name\""),
	                        TEXT("\"asset_name\""),
	                        TEXT("\"resolution_x\": 8192"),
	                        TEXT("\"resolution_y\": 4096"),
	                        TEXT("\"stage\""),
	                        TEXT("\"export_format\": 1"),
	                        TEXT("\"markers\""),
	                        TEXT("\"name\""),
	                        TEXT("\"output_dir\""),
	                        TEXT("\"pos_x\""),
	                        TEXT("\"grid_ix\": 1"),
	                        TEXT("\"dim_z\": 2"),
	                        TEXT("\"group_type\": 1"),
	                        TEXT("\"group_path\""),
	                        TEXT("\"group_name\""),
	                        TEXT("\"node_index\": 10")};
	int32 Last = -1;
	for (const TCHAR* Key : Order)
	{
		const int32 At = Text.Find(Key);
		EXPECT_GT(At, Last) << Key;
		Last = At;
	}

	FOstraExportState Loaded;
	FString Stage;
	ASSERT_TRUE(LoadExportState(TEXT("a1"), Loaded, Stage));
	EXPECT_EQ(Stage, TEXT("upload_pending"));
	EXPECT_EQ(Loaded.VersionId, Saved.VersionId);
	EXPECT_EQ(Loaded.ResolutionX, 8192);
	EXPECT_EQ(Loaded.ResolutionY, 4096);
	EXPECT_EQ(Loaded.ExportFormat, EOstraExportFormat::Exr);
	ASSERT_EQ(Loaded.Markers.Num(), 1);
	// Positions come back through single precision.
	EXPECT_EQ(Loaded.Markers[0].Position.X, static_cast<double>(100.1f));
	EXPECT_NE(Loaded.Markers[0].Position.X, 100.1);
	EXPECT_EQ(Loaded.Markers[0].GridIndex, FIntVector(1, 1, 1));
	EXPECT_EQ(Loaded.Markers[0].Dims, FIntVector(3, 2, 2));
	EXPECT_EQ(Loaded.Markers[0].GroupType, 1);
	EXPECT_EQ(Loaded.Markers[0].GroupPath, TEXT("spline_0"));
	EXPECT_EQ(Loaded.Markers[0].NodeIndex, 10);
}

TEST_F(FCaptureTabTest, StateFileIsUtf8WithoutAByteOrderMarkWhateverTheNames)
{
	StartEditor();
	// A Saved folder, an asset and a camera whose names are not ASCII: the engine's default encoding
	// would write them as UTF-16.
	FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("S\x00E4v\x00E9d")));
	FOstraExportState Saved = FullState();
	Saved.AssetName = TEXT("L\x00F6bby");
	Saved.Markers[0].Name = TEXT("C\x00E1mara");
	Saved.Markers[0].OutputDir = FPaths::Combine(SavedDir(), TEXT("C\x00E1mara"));
	Saved.Save(TEXT("upload_pending"));
	EXPECT_TRUE(OstraTest::IsUtf8WithoutBom(GetExportStatePath(TEXT("a1")),
	                                        {Saved.AssetName, Saved.Markers[0].Name, Saved.Markers[0].OutputDir}));
	FOstraExportState Loaded;
	FString Stage;
	ASSERT_TRUE(LoadExportState(TEXT("a1"), Loaded, Stage));
	EXPECT_EQ(Loaded.AssetName, Saved.AssetName);
	ASSERT_EQ(Loaded.Markers.Num(), 1);
	EXPECT_EQ(Loaded.Markers[0].Name, Saved.Markers[0].Name);
	EXPECT_EQ(Loaded.Markers[0].OutputDir, Saved.Markers[0].OutputDir);
}

TEST_F(FCaptureTabTest, StateReaderFillsGapsAsItsRulesSay)
{
	StartEditor();
	WriteText(GetExportStatePath(TEXT("a1")),
	          TEXT("{\"version_id\": \"v\", \"stage\": \"rendering\", \"export_format\": 0, \"markers\": [3, "
	               "{\"name\": \"A\", \"grid_ix\": 2.9, \"dim_x\": 1e300}]}"));
	FOstraExportState Loaded;
	Loaded.OrganisationId = TEXT("kept");
	FString Stage;
	ASSERT_TRUE(LoadExportState(TEXT("a1"), Loaded, Stage));
	EXPECT_EQ(Loaded.ResolutionX, 0);
	EXPECT_EQ(Loaded.OrganisationId, TEXT("kept"));
	EXPECT_EQ(Loaded.ExportFormat, EOstraExportFormat::Jpg);
	ASSERT_EQ(Loaded.Markers.Num(), 1);
	EXPECT_EQ(Loaded.Markers[0].OutputDir, TEXT(""));
	EXPECT_EQ(Loaded.Markers[0].GridIndex.X, 2);
	EXPECT_EQ(Loaded.Markers[0].Dims, FIntVector(MAX_int32, 1, 1));
	EXPECT_EQ(Loaded.Markers[0].GroupPath, TEXT("grid_0"));

	WriteText(GetExportStatePath(TEXT("a2")), TEXT("[1, 2]"));
	EXPECT_FALSE(LoadExportState(TEXT("a2"), Loaded, Stage));
	EXPECT_FALSE(LoadExportState(TEXT("a3"), Loaded, Stage));
}

TEST_F(FCaptureTabTest, AStateFileLargerThanAnyStateIsNotRead)
{
	StartEditor();
	const struct
	{
		int32 Padding;
		bool bRead;
	} Cases[] = {{1024 * 1024, true}, {4 * 1024 * 1024, false}, {64 * 1024 * 1024, false}};
	for (const auto& Case : Cases)
	{
		WriteText(GetExportStatePath(TEXT("a1")), TEXT("{\"stage\": \"upload_pending\", \"asset_name\": \"") +
		                                              FString::ChrN(Case.Padding, TEXT('x')) + TEXT("\"}"));
		FHostLogCapture Log;
		FOstraExportState Loaded;
		FString Stage;
		EXPECT_EQ(LoadExportState(TEXT("a1"), Loaded, Stage), Case.bRead) << Case.Padding;
		EXPECT_EQ(Log.ContainsMessage(TEXT("is not an export state of this plug-in")), !Case.bRead) << Case.Padding;
		EXPECT_EQ(Loaded.AssetName.Len(), Case.bRead ? Case.Padding : 0);
	}
	// A folder in the file's place is no state either.
	IFileManager::Get().Delete(*GetExportStatePath(TEXT("a1")));
	IFileManager::Get().MakeDirectory(*GetExportStatePath(TEXT("a1")), true);
	FOstraExportState Loaded;
	FString Stage;
	EXPECT_FALSE(LoadExportState(TEXT("a1"), Loaded, Stage));
}

TEST_F(FCaptureTabTest, AnAssetIdThatIsNotAPlainIdNamesNoFile)
{
	StartEditor();
	// A folder the crafted id would climb out of, and a file beside the Saved folder it would reach.
	IFileManager::Get().MakeDirectory(*FPaths::Combine(SavedDir(), TEXT("ostra_export_x")), true);
	const FString Victim = FPaths::Combine(SavedDir(), TEXT(".."), TEXT("victim.json"));
	WriteText(Victim, TEXT("{}"));

	for (const TCHAR* Id : {TEXT("x/../../victim"), TEXT("..\\victim"), TEXT(""), TEXT("a b"), TEXT("a1.json")})
	{
		EXPECT_EQ(GetExportStatePath(Id), TEXT("")) << Id;
		EXPECT_FALSE(DeleteExportStateFile(Id)) << Id;
		FOstraExportState State = FullState();
		State.AssetId = Id;
		State.Save(TEXT("rendering"));
	}
	EXPECT_TRUE(FPaths::FileExists(Victim));
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *FPaths::Combine(SavedDir(), TEXT("..")), TEXT("*.json"), true,
	                                       false);
	EXPECT_EQ(Files.Num(), 1);
	EXPECT_NE(GetExportStatePath(TEXT("0b5e6c1a-7d2f-4e8a-9c3b-1f2e3d4c5b6a")), TEXT(""));
}

TEST_F(FCaptureTabTest, TheCheckOffersKeepsOrDeletesEachSavedStage)
{
	struct FCase
	{
		const TCHAR* Stage;
		int32 Format;
		const TCHAR* File;
		bool bOffered;
		bool bKept;
	};
	const FCase Cases[] = {
	    {TEXT("rendering"), 2, TEXT("h_equirect.exr"), false, false},
	    {TEXT("upload_pending"), 2, TEXT("h_equirect.exr"), true, true},
	    {TEXT("Upload_Pending"), 1, TEXT("h_equirect.exr"), true, true},
	    {TEXT("upload_pending"), 0, TEXT("h_equirect.exr"), false, false},
	    {TEXT("upload_pending"), 0, TEXT("shot.png"), true, true},
	    {TEXT("upload_pending"), 2, TEXT("shot.png"), false, false},
	    {TEXT("upload_pending"), 2, nullptr, false, false},
	    {TEXT("uploading"), 2, TEXT("h_equirect.exr"), false, true},
	};
	StartWithAsset();
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		const FString Dir = FPaths::Combine(CapturesDir(), TEXT("Renders"), FString::FromInt(Index++));
		if (Case.File)
		{
			MakeRender(Dir, Case.File);
		}
		WriteState(TEXT("a1"), Case.Stage, Case.Format, {FPaths::Combine(CapturesDir(), TEXT("Gone")), Dir});
		MakeTab();
		const FString Label =
		    FString::Printf(TEXT("%s %d %s"), Case.Stage, Case.Format, Case.File ? Case.File : TEXT("-"));
		EXPECT_EQ(Tab->GetFlow().CanResume(), Case.bOffered) << *Label;
		EXPECT_EQ(StateExists(TEXT("a1")), Case.bKept) << *Label;
		EXPECT_EQ(Slate->FindText(TEXT("RECOVERY")).IsValid(), Case.bOffered) << *Label;
		IFileManager::Get().Delete(*GetExportStatePath(TEXT("a1")));
	}

	// A file that does not parse is neither offered nor deleted.
	WriteText(GetExportStatePath(TEXT("a1")), TEXT("not json"));
	MakeTab();
	EXPECT_FALSE(Tab->GetFlow().CanResume());
	EXPECT_TRUE(StateExists(TEXT("a1")));
}

TEST_F(FCaptureTabTest, RecoverySectionCountsTheCamerasAndDiscardForgetsThem)
{
	StartWithAsset();
	const FString Dir = FPaths::Combine(CapturesDir(), TEXT("Renders"), TEXT("A"));
	MakeRender(Dir, TEXT("h_equirect.exr"));
	TArray<FString> Dirs;
	Dirs.Init(Dir, 12);
	WriteState(TEXT("a1"), TEXT("upload_pending"), 2, Dirs);
	MakeTab();
	ASSERT_TRUE(Tab->GetFlow().CanResume());
	EXPECT_TRUE(
	    Slate->FindText(TEXT("Previous export was interrupted \u2014 12 camera(s) are ready to resume uploading."))
	        .IsValid());
	EXPECT_TRUE(Slate->ClickText(TEXT("Discard")));
	EXPECT_FALSE(Tab->GetFlow().CanResume());
	EXPECT_FALSE(StateExists(TEXT("a1")));
	EXPECT_FALSE(Slate->FindText(TEXT("RECOVERY")).IsValid());
	EXPECT_EQ(Statuses.Num(), 0);
}

TEST_F(FCaptureTabTest, ResumeRefusesAnotherAssetProjectOrNoSession)
{
	StartWithAsset();
	const FString Dir = FPaths::Combine(CapturesDir(), TEXT("Renders"), TEXT("A"));
	MakeRender(Dir, TEXT("h_equirect.exr"));
	WriteState(TEXT("a1"), TEXT("upload_pending"), 2, {Dir});
	MakeTab();
	ASSERT_TRUE(Tab->GetFlow().CanResume());
	const int32 Requests = FHostHttp::GetNumRecordedRequests();

	// The check ran for a1; the user then picked another asset and another project.
	Subsystem->ActiveAsset.Id = TEXT("a2");
	Slate->ClickText(TEXT("Resume Upload"));
	EXPECT_EQ(Statuses.Last(), TEXT("Cannot resume \u2014 the asset selection no longer matches the saved export. "
	                                "Please re-select the original asset."));
	Subsystem->ActiveAsset.Id = TEXT("A1");
	Subsystem->ActiveProject.Id = TEXT("p2");
	Slate->ClickText(TEXT("Resume Upload"));
	EXPECT_EQ(Statuses.Last(), TEXT("Cannot resume \u2014 the project selection no longer matches the saved export. "
	                                "Please re-select the original project and asset."));
	Subsystem->LogoutAsync();
	Slate->ClickText(TEXT("Resume Upload"));
	EXPECT_TRUE(HasStatus(TEXT("Cannot resume \u2014 not authenticated or no asset linked.")));
	EXPECT_FALSE(HasStatus(TEXT("Resuming upload...")));
	EXPECT_TRUE(StateExists(TEXT("a1")));
	EXPECT_FALSE(Tab->GetFlow().IsResumingUpload());
	for (int32 Index = Requests; Index < FHostHttp::GetNumRecordedRequests(); ++Index)
	{
		EXPECT_FALSE(Recorded(Index).URL.Contains(TEXT("versions"))) << *Recorded(Index).URL;
	}
}

TEST_F(FCaptureTabTest, OnlyFoldersInsideTheCaptureOutputFolderAreOffered)
{
	StartWithAsset();
	// Renders outside the project's captures: beside the project, and reached through a link inside them.
	const FString Outside = FPaths::Combine(Root, TEXT("Outside"));
	MakeRender(Outside, TEXT("h_equirect.exr"));
	const FString Inside = FPaths::Combine(CapturesDir(), TEXT("Cam_1"));
	MakeRender(Inside, TEXT("h_equirect.exr"));
	const FString Link = FPaths::Combine(CapturesDir(), TEXT("Link"));
	std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*Link));

	const FString Refused = TEXT("The interrupted export cannot be resumed \u2014 its saved state names a folder "
	                             "outside the project's capture output folder.");
	const FString Cases[] = {
	    Outside,       FPaths::Combine(CapturesDir(), TEXT(".."), TEXT(".."), TEXT(".."), TEXT("Outside")),
	    Link,          FPaths::Combine(Link, TEXT("sub")),
	    CapturesDir(), SavedDir(),
	    TEXT("/"),
	};
	for (const FString& Dir : Cases)
	{
		Statuses.Empty();
		WriteState(TEXT("a1"), TEXT("upload_pending"), 2, {Inside, Dir});
		MakeTab();
		EXPECT_FALSE(Tab->GetFlow().CanResume()) << *Dir;
		EXPECT_TRUE(StateExists(TEXT("a1"))) << "left for the user to look at: " << *Dir;
		ASSERT_EQ(Statuses.Num(), 1) << *Dir;
		EXPECT_EQ(Statuses[0], Refused);
	}

	// The same cameras with their folders inside are offered, without a word.
	Statuses.Empty();
	WriteState(TEXT("a1"), TEXT("upload_pending"), 2, {Inside, FPaths::Combine(CapturesDir(), TEXT("Cam_2"))});
	MakeTab();
	EXPECT_TRUE(Tab->GetFlow().CanResume());
	EXPECT_EQ(Statuses.Num(), 0);
}
