// The engine utilities: month names, model tags, the editor world and subsystem, the viewport's
// exposure with its diagnostics, the render executor's fallback and the repository folder of a
// linked plug-in.

#include "ActorsTestSupport.h"
#include "Editor.h"
#include "Engine/StaticMeshActor.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostSceneViewState.h"
#include "LevelEditorViewport.h"
#include "Misc/Paths.h"
#include "MoviePipelineInProcessExecutor.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"

#include <filesystem>

namespace
{
	using FOstraEngineUtilsTest = OstraActorsTest::ProjectTest;

	FString Canonical(const FString& Path)
	{
		return FString(UTF8_TO_TCHAR(std::filesystem::weakly_canonical(TCHAR_TO_UTF8(*Path)).string().c_str()));
	}
} // namespace

TEST(OstraEngineUtils, ShortMonthNamesClampToTheTable)
{
	const TPair<int32, const TCHAR*> Cases[] = {{1, TEXT("Jan")}, {6, TEXT("Jun")},  {12, TEXT("Dec")},
	                                            {0, TEXT("Jan")}, {-5, TEXT("Jan")}, {13, TEXT("Dec")}};
	for (const TPair<int32, const TCHAR*>& Case : Cases)
	{
		EXPECT_EQ(FString(FOstraEngineUtils::GetShortMonthName(Case.Key)), FString(Case.Value)) << Case.Key;
	}
}

TEST_F(FOstraEngineUtilsTest, ModelTagsAreReadIgnoringCaseTheLaterTagWinning)
{
	struct FCase
	{
		const char* Name;
		TArray<const TCHAR*> Tags;
		const TCHAR* AssetId;
		const TCHAR* Version;
		const TCHAR* Hash;
	};
	const FCase Cases[] = {
	    {"all three",
	     {TEXT("OstraModel_a1"), TEXT("OstraModelVersion_2"), TEXT("OstraModelHash_ff00")},
	     TEXT("a1"),
	     TEXT("2"),
	     TEXT("ff00")},
	    {"any case, rest kept",
	     {TEXT("ostramodelversion_3"), TEXT("OSTRAMODEL_AbC")},
	     TEXT("AbC"),
	     TEXT("3"),
	     TEXT("")},
	    {"later wins", {TEXT("OstraModel_first"), TEXT("OstraModel_second")}, TEXT("second"), TEXT(""), TEXT("")},
	    {"bare prefix empties", {TEXT("OstraModelHash_abc"), TEXT("OstraModelHash_")}, TEXT(""), TEXT(""), TEXT("")},
	    {"other tags ignored", {TEXT("OstraModelMarked"), TEXT("Prop"), TEXT("Model_x")}, TEXT(""), TEXT(""), TEXT("")},
	};
	UWorld* World = NewWorld();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
		for (const TCHAR* Tag : Case.Tags)
		{
			Actor->Tags.Add(FName(Tag));
		}
		FString AssetId = TEXT("stale"), Version = TEXT("stale"), Hash = TEXT("stale");
		FOstraEngineUtils::ParseModelTags(Actor, AssetId, Version, Hash);
		EXPECT_EQ(AssetId, FString(Case.AssetId));
		EXPECT_EQ(Version, FString(Case.Version));
		EXPECT_EQ(Hash, FString(Case.Hash));
	}

	FString AssetId = TEXT("stale"), Version = TEXT("stale"), Hash = TEXT("stale");
	FOstraEngineUtils::ParseModelTags(nullptr, AssetId, Version, Hash);
	EXPECT_TRUE(AssetId.IsEmpty() && Version.IsEmpty() && Hash.IsEmpty());
}

TEST_F(FOstraEngineUtilsTest, EditorWorldAndSubsystemExistOnlyWithAnEditor)
{
	FHostEditor::StartWithoutEditor();
	EXPECT_EQ(FOstraEngineUtils::GetEditorWorld(), nullptr);
	EXPECT_EQ(FOstraEngineUtils::GetOstraSubsystem(), nullptr);

	FHostEditor::Start();
	EXPECT_NE(FOstraEngineUtils::GetEditorWorld(), nullptr);
	EXPECT_EQ(FOstraEngineUtils::GetEditorWorld(), GEditor->GetEditorWorldContext().World());
	EXPECT_NE(FOstraEngineUtils::GetOstraSubsystem(), nullptr);
	EXPECT_EQ(FOstraEngineUtils::GetOstraSubsystem(), GEditor->GetEditorSubsystem<UOstraEditorSubsystem>());
}

TEST_F(FOstraEngineUtilsTest, ViewportExposureIsReadFromTheFocusedViewportsLastFrame)
{
	FHostEditor::Start();
	FHostLogCapture Capture;
	EXPECT_EQ(FOstraEngineUtils::GetViewportExposure(), 0.0f);
	EXPECT_EQ(Capture.GetMessages(TEXT("LogOstraExposure"), ELogVerbosity::Warning),
	          (TArray<FString>{TEXT("Ostra exposure diag: GCurrentLevelEditingViewportClient is null (no viewport "
	                                "has had focus yet).")}));

	FLevelEditorViewportClient* Client = FHostEditor::FocusLevelViewport();
	ASSERT_EQ(GCurrentLevelEditingViewportClient, Client);
	const FString Address = FString::Printf(TEXT("%p"), Client);
	Capture.Clear();
	EXPECT_EQ(FOstraEngineUtils::GetViewportExposure(), 0.0f);
	EXPECT_EQ(Capture.GetMessages(TEXT("LogOstraExposure")),
	          (TArray<FString>{
	              FString::Printf(TEXT("Ostra exposure diag: resolved viewport %s, IsPerspective=true"), *Address),
	              FString::Printf(TEXT("Ostra exposure diag: resolved viewport %s has no ViewState (has it rendered "
	                                   "a frame yet?)."),
	                              *Address)}));
	EXPECT_EQ(Capture.Count(TEXT("LogOstraExposure"), ELogVerbosity::Warning), 1);

	Client->ViewState.Allocate();
	static_cast<FHostSceneViewState*>(Client->GetViewState())->SetLastEyeAdaptationExposure(1.25f);
	Client->SetViewportType(LVT_OrthoXY);
	Capture.Clear();
	EXPECT_EQ(FOstraEngineUtils::GetViewportExposure(), 1.25f);
	EXPECT_EQ(Capture.GetMessages(TEXT("LogOstraExposure"), ELogVerbosity::Log).Last(),
	          FString::Printf(TEXT("Ostra exposure diag: viewport %s (Perspective=false) "
	                               "GetLastEyeAdaptationExposure=1.25000"),
	                          *Address));
	EXPECT_EQ(Capture.Count(TEXT("LogOstraExposure"), ELogVerbosity::Warning), 0);

	FHostEditor::Shutdown();
	EXPECT_EQ(GCurrentLevelEditingViewportClient, nullptr);
}

TEST(OstraEngineUtils, ExecutorFallsBackToTheInProcessExecutorWithoutTheQueuesEditorModule)
{
	EXPECT_EQ(FindObject<UClass>(nullptr, TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor")), nullptr);
	EXPECT_EQ(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass(), UMoviePipelineInProcessExecutor::StaticClass());
}

TEST_F(FOstraEngineUtilsTest, RepoDirIsTwoLevelsAboveThePluginsRealFolder)
{
	const FString Checkout = Root / TEXT("Checkout");
	const FString PluginDir = Checkout / TEXT("Plugins") / TEXT("OstraPlugin");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*PluginDir, true));
	const FString ProjectPlugins = Root / TEXT("Project") / TEXT("Plugins");
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*ProjectPlugins, true));
	const FString Linked = ProjectPlugins / TEXT("OstraPlugin");
	std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*PluginDir), TCHAR_TO_UTF8(*Linked));

	struct FCase
	{
		const char* Name;
		FString BaseDir;
		FString Expected;
	};
	const FCase Cases[] = {
	    {"plain folder", PluginDir, Canonical(Checkout / TEXT("docs"))},
	    {"plain folder with a trailing slash", PluginDir + TEXT("/"), Canonical(Checkout / TEXT("docs"))},
	    {"linked folder", Linked, Canonical(Checkout / TEXT("docs"))},
	    // A folder that cannot be opened is used as it is.
	    {"missing folder", Root / TEXT("Missing/Plugins/OstraPlugin"), Root / TEXT("Missing/docs")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(OstraPaths::FindRepoDir(Case.BaseDir, TEXT("docs")), Case.Expected) << Case.Name;
	}
}
