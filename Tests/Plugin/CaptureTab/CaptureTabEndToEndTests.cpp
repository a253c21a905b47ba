// The Capture tab end to end against the local review service, worked as a user works it: a camera,
// a 2 x 2 x 1 grid and a spline made with the tab's tiles in the sample level, all selected, KTX2 at
// 4K picked, one click on the render button. The marked Red Cube is exported first; the camera's photo
// and the six panoramas are rendered, tiled and published (an image version of the camera's own asset,
// a panorama version of the lobby whose scene graph embeds the cube). The panorama upload is cut off
// by injected faults; the recovery section offers the saved export and "Resume Upload" completes the
// same version. The tab is painted at each stage and the paintings are checked where it matters.
//
// To stay affordable on a small machine the panoramas are rendered through a render graph preset in
// the plug-in's content (as a studio would ship one) that renders at 1024 x 512 whatever the tab asks
// for: the user's choices (4K, KTX2) still reach the export state, the manifest and the tiler, only
// the beauty passes and with them the tiles are smaller.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Capture/Types/OstraExportState.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Graph/MovieGraphConfig.h"
#include "Host/HostPlugins.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostSlate.h"
#include "Host/HostSlateImage.h"
#include "LevelEditorViewport.h"
#include "Misc/PackageName.h"
#include "Model/OstraModelExporter.h"
#include "Process/ReviewServiceProcess.h"
#include "SubsystemTestSupport.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Text/STextBlock.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

using namespace OstraSubsystemTest;
using nlohmann::json;
namespace fs = std::filesystem;

namespace
{
	/** The width every panorama renders at through the test's preset. */
	constexpr int32 PresetWidth = 1024;

	json ReadJson(const fs::path& Path)
	{
		std::ifstream In(Path);
		return json::parse(In, nullptr, false);
	}

	/** The records of one kind in the service's data folder, as stored: {"id", "seq", "record"}. */
	std::vector<json> ReadRecords(const fs::path& Data, const char* Kind)
	{
		std::vector<json> Out;
		if (!fs::is_directory(Data / "records" / Kind))
		{
			return Out;
		}
		for (const fs::directory_entry& Entry : fs::directory_iterator(Data / "records" / Kind))
		{
			const json File = ReadJson(Entry.path());
			if (File.is_object() && File.contains("record"))
			{
				Out.push_back(File);
			}
		}
		return Out;
	}

	/** Every file below Folder, relative to it. */
	std::set<std::string> FilesBelow(const fs::path& Folder)
	{
		std::set<std::string> Out;
		if (!fs::is_directory(Folder))
		{
			return Out;
		}
		for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder))
		{
			if (Entry.is_regular_file())
			{
				Out.insert(Entry.path().lexically_relative(Folder).generic_string());
			}
		}
		return Out;
	}

	/** Pixels of Rect in Image that differ clearly from its most common colour: the ink drawn there. */
	int32 InkIn(const FHostSlateImage& Image, const FSlateRect& Rect)
	{
		TMap<uint32, int32> Counts;
		TMap<uint32, FColor> Colours;
		TArray<FColor> Pixels;
		for (int32 Y = int32(Rect.Top); Y < int32(Rect.Bottom); ++Y)
		{
			for (int32 X = int32(Rect.Left); X < int32(Rect.Right); ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				Pixels.Add(Pixel);
				const uint32 Key = (uint32(Pixel.R) << 16) | (uint32(Pixel.G) << 8) | Pixel.B;
				++Counts.FindOrAdd(Key);
				Colours.Add(Key, Pixel);
			}
		}
		uint32 Background = 0;
		int32 Most = -1;
		for (const TPair<uint32, int32>& Count : Counts)
		{
			if (Count.Value > Most)
			{
				Most = Count.Value;
				Background = Count.Key;
			}
		}
		const FColor Back = Colours.FindRef(Background);
		int32 Ink = 0;
		for (const FColor& Pixel : Pixels)
		{
			Ink += FMath::Abs(Pixel.R - Back.R) + FMath::Abs(Pixel.G - Back.G) + FMath::Abs(Pixel.B - Back.B) > 90;
		}
		return Ink;
	}

	class FCaptureTabEndToEndTest : public SubsystemTest
	{
	protected:
		static void SetUpTestSuite()
		{
			ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR)));
			OstraStyle::Initialize();
		}

		static void TearDownTestSuite()
		{
			OstraStyle::Shutdown();
			FHostPlugins::UnmountAll();
		}

		void SetUp() override
		{
			SubsystemTest::SetUp();
			SavePreset();
			FHostHttp::UseRealTransport();
			ServiceData = TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")));
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, ServiceData.string()));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
			Screenshots = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("CaptureTab"));
			IFileManager::Get().MakeDirectory(*Screenshots, true);
		}

		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			FHostEditor::Shutdown();
			Service.Stop();
			FPackageName::UnRegisterMountPoint(TEXT("/OstraPlugin/"), Content);
			SubsystemTest::TearDown();
		}

		/**
		 * A panorama preset in a plug-in content folder of this test's own: the code-built graph at PresetWidth,
		 * saved without size variables, so that every marker renders at its fixed size.
		 */
		void SavePreset()
		{
			Content = FPaths::Combine(Root, TEXT("PluginContent")) / FString();
			FPackageName::RegisterMountPoint(TEXT("/OstraPlugin/"), Content);
			UMovieGraphConfig* Built = FOstraRenderManager::BuildTransientGraph(
			    FIntPoint(PresetWidth, PresetWidth / 2), TEXT("{project_dir}/Saved/OstraCaptures/"), false,
			    EOstraExportFormat::Ktx2);
			ASSERT_TRUE(Built);
			const FSoftObjectPath Preset(FOstraRenderManager::GraphPresetPath);
			UPackage* Package = CreatePackage(*Preset.GetLongPackageName());
			UMovieGraphConfig* Asset =
			    DuplicateObject<UMovieGraphConfig>(Built, Package, FName(*Preset.GetAssetName()));
			ASSERT_TRUE(Asset);
			Asset->SetFlags(RF_Public | RF_Standalone);
			FString FileName;
			ASSERT_TRUE(FPackageName::TryConvertLongPackageNameToFilename(Preset.GetLongPackageName(), FileName,
			                                                              FPackageName::GetAssetPackageExtension()));
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(FileName), true);
			FSavePackageArgs Args;
			Args.TopLevelFlags = RF_Public | RF_Standalone;
			ASSERT_TRUE(UPackage::SavePackage(Package, Asset, *FileName, Args));
		}

		std::string Control(const std::string& Verb, const std::string& Path, const std::string& Body)
		{
			return ServiceControl(Service.GetPort(), Verb, Path, Body);
		}

		/** Signed in, the sample level open and saved, the Harbour project's lobby asset active. */
		void StartOnTheLobby()
		{
			const FString SessionId =
			    JsonMember(UTF8_TO_TCHAR(Control("POST", "/_control/sessions", "{}").c_str()), TEXT("session_id"));
			ASSERT_FALSE(SessionId.IsEmpty());
			SaveSession(SessionId);
			StartEditor();
			ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
			ASSERT_TRUE(Subsystem->IsAuthenticated());
			FString Error;
			ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
			// Renders need the level on disk, as in the editor.
			ASSERT_TRUE(FHostSampleLevel::SaveEditorLevel(&Error)) << TCHAR_TO_UTF8(*Error);

			FOstraProject Project;
			Project.Id = TEXT("prj-harbour");
			Project.Name = TEXT("Harbour Pavilion");
			Project.OrganisationId = TEXT("org-demo");
			Subsystem->SetActiveProject(Project);
			TArray<FOstraAsset> Assets;
			ASSERT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
			    [this](auto Done) { Subsystem->FetchAssetsAsync(TEXT("prj-harbour"), Done); }, Assets));
			Subsystem->Assets = Assets;
			const FOstraAsset* Lobby =
			    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
			ASSERT_TRUE(Lobby);
			Subsystem->SetActiveAsset(*Lobby);
			Subsystem->OnStatus.AddLambda([this](FString Line) { Statuses.Add(Line); });
		}

		static AActor* FindActor(const FString& Label)
		{
			for (TActorIterator<AActor> It(FOstraEngineUtils::GetEditorWorld()); It; ++It)
			{
				if (It->GetActorLabel() == Label)
				{
					return *It;
				}
			}
			return nullptr;
		}

		bool HasStatus(const FString& Line) const { return Statuses.Contains(Line); }

		bool HasStatusStarting(const FString& Start) const
		{
			return Statuses.ContainsByPredicate([&](const FString& Line) { return Line.StartsWith(Start); });
		}

		/** Clicks the button showing Text, as a user would; false when there is none or it is disabled. */
		bool ClickButton(const FString& Text)
		{
			Slate->Tick();
			const TSharedPtr<SButton> Button = Slate->FindButtonWithText(Text);
			if (!Button.IsValid() || !Button->IsEnabled())
			{
				return false;
			}
			Slate->Click(Button.ToSharedRef());
			Slate->Tick();
			return true;
		}

		/** Types Value into the Index-th whole-number field and commits it. */
		void TypeCount(int32 Index, const TCHAR* Value)
		{
			Slate->Layout();
			const TArray<TSharedRef<SSpinBox<int32>>> Fields = Slate->FindWidgets<SSpinBox<int32>>();
			ASSERT_TRUE(Fields.IsValidIndex(Index));
			Slate->TypeInto(Fields[Index], Value);
			Slate->PressEnter();
		}

		/** Paints the tab into Name.png and returns the painting. */
		FHostSlateImage Shoot(const FString& Name)
		{
			Slate->Tick();
			const FHostSlateImage Image = Slate->Paint();
			EXPECT_TRUE(Image.SavePng(FPaths::Combine(Screenshots, Name + TEXT(".png")))) << TCHAR_TO_UTF8(*Name);
			return Image;
		}

		/** Whether the painting shows ink where the text block showing Text is laid out. */
		bool Shows(const FHostSlateImage& Image, const FString& Text)
		{
			const TSharedPtr<STextBlock> Block = Slate->FindText(Text);
			return Block.IsValid() && InkIn(Image, Slate->GetRect(Block.ToSharedRef())) > 10;
		}

		/** Pumps the editor loop until Line (or a line starting with it) was reported, or the time runs out. */
		bool PumpUntilStatus(const FString& Line, double Seconds, TFunction<void()> Hook = nullptr)
		{
			return FHostLoop::PumpUntil(
			    [&]
			    {
				    if (Hook)
				    {
					    Hook();
				    }
				    Slate->Tick();
				    return HasStatusStarting(Line);
			    },
			    Seconds);
		}

		OstraReview::FServiceProcess Service;
		fs::path ServiceData;
		FString Content;
		FString Screenshots;
		TArray<FString> Statuses;
		TSharedPtr<SOstraCaptureTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FCaptureTabEndToEndTest, MarkersMadeInTheTabArePublishedAsPhotoAndPanoramaVersionsAndResumedAfterAFault)
	{
		StartOnTheLobby();
		AActor* Cube = FindActor(TEXT("Red Cube"));
		ASSERT_TRUE(Cube);
		FOstraModelExporter::SetMarked(Cube, true);

		// The user looks into the room, then makes a camera there, a 2 x 2 x 1 grid and a two-camera spline.
		FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
		ASSERT_TRUE(Viewport);
		Viewport->SetViewLocation(FVector(0, -100, 170));
		Viewport->SetViewRotation(FRotator(0, 90, 0));
		Tab = SNew(SOstraCaptureTab);
		Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(640, 1500));
		Slate->Layout();
		ASSERT_TRUE(ClickButton(TEXT("Camera at Viewport")));
		ASSERT_TRUE(ClickButton(TEXT("Add Grid")));
		ASSERT_TRUE(ClickButton(TEXT("Add Spline")));
		Slate->ClickText(TEXT("MARKER DISPLAY"));
		// The grid's X, Y and Z fields, then the spline's camera count.
		TypeCount(0, TEXT("2"));
		TypeCount(1, TEXT("2"));
		TypeCount(2, TEXT("1"));
		TypeCount(3, TEXT("2"));
		AOstraGridMarker* Grid = Tab->GetFlow().GetActiveGrid();
		AOstraSplineMarker* Spline = Tab->GetFlow().GetActiveSpline();
		ASSERT_TRUE(Grid && Spline);
		ASSERT_EQ(Grid->ChildMarkers.Num(), 4);
		ASSERT_EQ(Spline->ChildMarkers.Num(), 2);
		ASSERT_EQ(Tab->GetFlow().GetQueueItems().Num(), 3);
		AOstraCaptureMarker* Camera = nullptr;
		for (const TSharedPtr<FOstraRenderListItem>& Row : Tab->GetFlow().GetQueueItems())
		{
			Camera = Row->Marker.Get() ? Row->Marker.Get() : Camera;
		}
		ASSERT_TRUE(Camera);
		const FString PhotoName = Camera->MarkerName;

		// Every row selected, KTX2 at 4K picked in the render settings.
		Slate->Layout();
		if (Slate->FindText(TEXT("Select all")).IsValid())
		{
			Slate->ClickText(TEXT("Select all"));
		}
		ASSERT_EQ(Tab->GetFlow().GetSelectedMarkers().Num(), 7);
		Slate->ClickText(TEXT("MARKER DISPLAY"));
		Slate->ClickText(TEXT("RENDER SETTINGS"));
		Slate->Layout();
		ASSERT_TRUE(Slate->PickComboOptionWithText(
		    Slate->FindWidgets<SComboBox<TSharedPtr<EOstraRenderResolution>>>()[0], TEXT("4K (4096 x 2048)")));
		ASSERT_TRUE(Slate->PickComboOptionWithText(Slate->FindWidgets<SComboBox<TSharedPtr<EOstraExportFormat>>>()[0],
		                                           TEXT("KTX2")));
		Slate->Layout();
		const FString RenderButton = TEXT("Export Version: 3  (7 cameras)");
		{
			const FHostSlateImage Image = Shoot(TEXT("capture_tab_selected"));
			EXPECT_TRUE(Shows(Image, RenderButton));
			EXPECT_TRUE(Shows(Image, TEXT("3 selected")));
			EXPECT_TRUE(Shows(Image, TEXT("4K (4096 x 2048) \u00B7 KTX2")));
		}

		// One click: the cube's model export, the photo, then the panoramas. The panorama upload meets a
		// storage that refuses every try of one file, a few files in.
		ASSERT_TRUE(ClickButton(RenderButton));
		bool bShotRendering = false;
		bool bFaulted = false;
		const auto Watch = [&]
		{
			if (!bShotRendering && Tab->GetFlow().IsRendering())
			{
				bShotRendering = true;
				const FHostSlateImage Image = Shoot(TEXT("capture_tab_rendering"));
				EXPECT_TRUE(Shows(Image, TEXT("Cancel render")));
				EXPECT_TRUE(Shows(Image, TEXT("RENDERING...")));
			}
			if (!bFaulted && HasStatus(FString::Printf(TEXT("Uploaded photo '%s'."), *PhotoName)) &&
			    HasStatusStarting(TEXT("Uploading ")) && Statuses.Last().Contains(TEXT(" 4 / ")))
			{
				bFaulted = true;
				Control("POST", "/_control/faults", R"({"path": "/_uploads/", "status": 503, "count": 3})");
			}
		};
		ASSERT_TRUE(PumpUntilStatus(TEXT("Tiling panoramas and uploading..."), 600.0, Watch))
		    << TCHAR_TO_UTF8(*FString::Join(Statuses, TEXT("\n")));
		EXPECT_TRUE(bShotRendering);
		EXPECT_TRUE(HasStatus(TEXT("Rendering 6 cameras... will upload when complete.")));
		ASSERT_TRUE(FHostLoop::PumpUntil(
		    [&]
		    {
			    Watch();
			    Slate->Tick();
			    return Tab->GetFlow().CanResume() || HasStatus(TEXT("Export complete."));
		    },
		    600.0))
		    << TCHAR_TO_UTF8(*FString::Join(Statuses, TEXT("\n")));
		ASSERT_TRUE(bFaulted) << "the photo upload or the panorama progress was never seen";
		ASSERT_FALSE(HasStatus(TEXT("Export complete.")));
		EXPECT_TRUE(HasStatusStarting(TEXT("Uploading "))) << "the failure is reported in the upload's words";

		// The recovery section offers the six cameras.
		Slate->Layout();
		const FString Offer = TEXT("Previous export was interrupted \u2014 6 camera(s) are ready to resume uploading.");
		const FString VersionId = Tab->GetFlow().GetSavedExport().VersionId;
		{
			const FHostSlateImage Image = Shoot(TEXT("capture_tab_recovery"));
			EXPECT_TRUE(Shows(Image, Offer));
			EXPECT_TRUE(Shows(Image, TEXT("Resume Upload")));
			EXPECT_TRUE(Shows(Image, TEXT("Rendered")));
		}
		ASSERT_FALSE(VersionId.IsEmpty());

		// Resume publishes the same version; a second click meanwhile does nothing.
		Statuses.Reset();
		ASSERT_TRUE(ClickButton(TEXT("Resume Upload")));
		EXPECT_FALSE(ClickButton(TEXT("Resume Upload")));
		ASSERT_TRUE(PumpUntilStatus(TEXT("Export complete."), 600.0))
		    << TCHAR_TO_UTF8(*FString::Join(Statuses, TEXT("\n")));
		EXPECT_EQ(
		    Statuses.FilterByPredicate([](const FString& Line) { return Line == TEXT("Resuming upload..."); }).Num(),
		    1);
		ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
		Slate->Layout();
		{
			const FHostSlateImage Image = Shoot(TEXT("capture_tab_published"));
			EXPECT_FALSE(Slate->FindText(Offer).IsValid());
			EXPECT_TRUE(Shows(Image, TEXT("Export Version: 4  (7 cameras)")))
			    << "the refreshed lobby shows its next version on the button";
		}

		// The lobby's new version: complete, numbered 3, the only one of its id, with every file once.
		const std::string Id = TCHAR_TO_UTF8(*VersionId);
		json Version;
		int32 LobbyVersions = 0;
		for (const json& File : ReadRecords(ServiceData, "versions"))
		{
			const json& Record = File["record"];
			if (Record.value("asset_id", "") == "ast-lobby" && Record.value("state", "") == "complete")
			{
				++LobbyVersions;
			}
			if (File.value("id", "") == Id)
			{
				Version = Record;
			}
		}
		ASSERT_TRUE(Version.is_object());
		EXPECT_EQ(Version["state"], "complete");
		EXPECT_EQ(Version["number"], 3);
		EXPECT_EQ(Version["files"]["kind"], "environment");
		EXPECT_EQ(LobbyVersions, 3) << "the two seeded versions and exactly one new one";

		const fs::path Stored = ServiceData / "storage/org-demo/prj-harbour/ast-lobby" / Id;
		const std::string ManifestName = Version["files"]["file"].get<std::string>();
		const json Manifest = ReadJson(Stored / ManifestName);
		ASSERT_TRUE(Manifest.is_object());
		EXPECT_EQ(Manifest["project"], "Harbour Pavilion");
		EXPECT_EQ(Manifest["capture"]["width"], 4096);
		EXPECT_EQ(Manifest["capture"]["depth"], true);
		EXPECT_EQ(Manifest["capture"]["cryptomatte"], true);
		EXPECT_EQ(Manifest["export"]["tileFormat"], "ktx");
		ASSERT_EQ(Manifest["grids"].size(), 1u);
		ASSERT_EQ(Manifest["splines"].size(), 1u);
		ASSERT_EQ(Manifest["grids"][0]["nodes"].size(), 4u);
		ASSERT_EQ(Manifest["splines"][0]["nodes"].size(), 2u);
		EXPECT_EQ(Manifest["grids"][0]["dimension"], json::parse(R"({"u": 2, "v": 2, "w": 1})"));

		// What each node brings: 32 tiles of one size, its preview, node, depth and cryptomatte images, the
		// preview's copy at the top; each group its minimap; the manifest and the scene graph.
		const std::string SceneGraphName = Manifest["sceneGraphUrl"].get<std::string>();
		std::set<std::string> Expected = {ManifestName, SceneGraphName};
		// The tiles are cut from what was rendered: eight across.
		const int TileSize = PresetWidth / 8;
		const auto ExpectNodes = [&](const json& Group)
		{
			const std::string Path = Group["path"].get<std::string>();
			Expected.insert(Path + "/" + Group["mapName"].get<std::string>());
			for (size_t Index = 0; Index < Group["nodes"].size(); ++Index)
			{
				const json& Node = Group["nodes"][Index];
				const std::string Hash = Node.value("tileHash", "");
				ASSERT_FALSE(Hash.empty()) << Path;
				// A grid node's folder is named by its cell, a spline node's by its place along the spline.
				const std::string Folder = Node.contains("indice")
				                               ? Path + "/" + std::to_string(Node["indice"]["u"].get<int>()) + "_" +
				                                     std::to_string(Node["indice"]["v"].get<int>()) + "_" +
				                                     std::to_string(Node["indice"]["w"].get<int>())
				                               : Path + "/" + std::to_string(Index);
				for (int Row = 0; Row < 4; ++Row)
				{
					for (int Column = 0; Column < 8; ++Column)
					{
						Expected.insert(Folder + "/" + std::to_string(TileSize) + "/" + Hash + "_" +
						                std::to_string(Column) + "_" + std::to_string(Row) + ".ktx2");
					}
				}
				for (const char* Suffix : {"_preview.jpg", "_node.jpg", "_depth.jpg", "_cryptomatte.exr"})
				{
					Expected.insert(Folder + "/" + Hash + Suffix);
				}
				Expected.insert(Hash + "_preview.jpg");
			}
		};
		ExpectNodes(Manifest["grids"][0]);
		ExpectNodes(Manifest["splines"][0]);
		EXPECT_EQ(FilesBelow(Stored), Expected);

		// The cube was published as a model first; the panoramas saw it, so the scene graph names it and
		// the version embeds its model version.
		FString ModelAssetId, ModelVersionId, ModelHash;
		FOstraEngineUtils::ParseModelTags(Cube, ModelAssetId, ModelVersionId, ModelHash);
		ASSERT_FALSE(ModelVersionId.IsEmpty());
		const json Graph = ReadJson(Stored / SceneGraphName);
		ASSERT_TRUE(Graph.is_object());
		EXPECT_NE(Graph.dump().find("\"Red Cube\""), std::string::npos);
		json Embeds;
		for (const json& File : ReadRecords(ServiceData, "embeds"))
		{
			Embeds = File.value("id", "") == Id ? File["record"] : Embeds;
		}
		ASSERT_TRUE(Embeds.is_object());
		ASSERT_EQ(Embeds["embeds"].size(), 1u);
		EXPECT_EQ(Embeds["embeds"][0]["version_id"], TCHAR_TO_UTF8(*ModelVersionId));

		// The photo: an image asset of the camera's name in the project, with one complete version holding
		// its JPEG.
		std::string PhotoAsset;
		for (const json& File : ReadRecords(ServiceData, "assets"))
		{
			const json& Record = File["record"];
			if (Record.value("name", "") == TCHAR_TO_UTF8(*PhotoName) && Record.value("asset_type", "") == "image")
			{
				PhotoAsset = File.value("id", "");
			}
		}
		ASSERT_FALSE(PhotoAsset.empty());
		int32 PhotoVersions = 0;
		for (const json& File : ReadRecords(ServiceData, "versions"))
		{
			const json& Record = File["record"];
			if (Record.value("asset_id", "") != PhotoAsset)
			{
				continue;
			}
			++PhotoVersions;
			EXPECT_EQ(Record["state"], "complete");
			EXPECT_EQ(Record["files"]["kind"], "image");
			const std::string Jpeg = Record["files"]["file"].get<std::string>();
			EXPECT_EQ(FilesBelow(ServiceData / "storage/org-demo/prj-harbour" / PhotoAsset / File.value("id", "")),
			          std::set<std::string>{Jpeg});
		}
		EXPECT_EQ(PhotoVersions, 1);

		// Nothing is left to resume and no working folder stays behind.
		EXPECT_FALSE(Tab->GetFlow().CanResume());
		TArray<FString> Left;
		IFileManager::Get().FindFilesRecursive(Left, *FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures")),
		                                       TEXT("*"), true, false);
		IFileManager::Get().FindFilesRecursive(
		    Left, *FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraSinglePhotos")), TEXT("*.jp*g"), true, false);
		EXPECT_TRUE(Left.IsEmpty()) << (Left.IsEmpty() ? "" : TCHAR_TO_UTF8(*Left[0]));
		EXPECT_FALSE(FPaths::FileExists(GetExportStatePath(TEXT("ast-lobby"))));
	}
} // namespace
