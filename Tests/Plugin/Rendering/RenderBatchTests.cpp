// The panorama render batch in a running editor: its refusals, one whole batch through the saved preset, one
// through the code-built graph whose three pictures of the marker must look the same way, a cancelled one,
// which packages a batch releases, and the preset the console command saves. Each batch runs the full-size
// depth and cryptomatte passes, so there are only these few.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Components/StaticMeshComponent.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "FileHelpers.h"
#include "Graph/MovieGraphConfig.h"
#include "Graph/MovieGraphNode.h"
#include "Graph/Nodes/MovieGraphGlobalOutputSettingNode.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostLoop.h"
#include "Host/HostMaterials.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelSequence.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MoviePipelineInProcessExecutor.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "RenderTestSupport.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

#include <tinyexr.h>

#include <cstring>
#include <limits>
#include <string>

namespace
{
	using namespace OstraRenderTest;

	const TCHAR* const TemporaryCVars[] = {TEXT("r.Shadow.Virtual.MaxPhysicalPages"), TEXT("r.VolumetricFog.GridSizeZ"),
	                                       TEXT("r.MotionBlurQuality")};

	FString CVarText(const TCHAR* Name)
	{
		return IConsoleManager::Get().FindConsoleVariable(Name)->GetString();
	}

	/** How a batch ended: how often its completion ran and with what. */
	struct FOutcome
	{
		int32 Calls = 0;
		bool bSuccess = false;
	};

	/** The render tests' world is the running editor's, saved to a level file, with a room to look at. */
	class RenderBatchTest : public RenderTest
	{
	protected:
		void SetUp() override
		{
			RenderTest::SetUp();
			// The fixture's own world outlives the editor's garbage collections until the fixture ends.
			OwnWorld = World;
			OwnWorld->AddToRoot();
			FHostLoop::Reset();
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
			Subsystem = GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
			Place(TEXT("Cube"), TEXT("Floor"), FVector(0, 0, -60), FVector(20, 20, 1));
			Place(TEXT("Cube"), TEXT("Red Block"), FVector(400, 0, 50));
			Place(TEXT("Sphere"), TEXT("Ball"), FVector(0, -400, 50));
		}

		void TearDown() override
		{
			if (Subsystem && Subsystem->IsRendering())
			{
				FOstraRenderManager::CancelRender();
				FHostLoop::PumpUntil([this] { return !Subsystem->IsRendering(); }, 60.0);
			}
			FPackageName::UnRegisterMountPoint(TEXT("/OstraPlugin/"), FString());
			// A preset loaded by this test goes with its content folder.
			if (UPackage* Preset = FindPackage(nullptr, TEXT("/OstraPlugin/MRG_OstraPanorama")))
			{
				TArray<UObject*> Inner;
				GetObjectsWithOuter(Preset, Inner, true);
				for (UObject* Object : Inner)
				{
					Object->ClearFlags(RF_Standalone);
				}
				Preset->ClearFlags(RF_Standalone);
				Preset->MarkAsGarbage();
			}
			FHostEditor::Shutdown();
			World = OwnWorld;
			OwnWorld->RemoveFromRoot();
			RenderTest::TearDown();
		}

		/** Starts a batch; its outcome lands in Outcome. */
		bool Start(const TArray<AOstraCaptureMarker*>& Markers, FString& OutError,
		           EOstraExportFormat Format = EOstraExportFormat::Jpg)
		{
			return FOstraRenderManager::RenderMarkersAsync(Markers, Format, OutError,
			                                               [this](bool bSuccess)
			                                               {
				                                               ++Outcome.Calls;
				                                               Outcome.bSuccess = bSuccess;
			                                               });
		}

		bool WaitForCompletion()
		{
			return FHostLoop::PumpUntil([this] { return Outcome.Calls > 0; }, 300.0);
		}

		/** Mounts the plug-in's content root on a folder of this test's own. */
		FString MountPluginContent()
		{
			const FString Content = FPaths::Combine(Root, TEXT("PluginContent")) + TEXT("/");
			IFileManager::Get().MakeDirectory(*Content, true);
			FPackageName::RegisterMountPoint(TEXT("/OstraPlugin/"), Content);
			return Content;
		}

		UWorld* OwnWorld = nullptr;
		UMoviePipelineQueueEngineSubsystem* Subsystem = nullptr;
		FOutcome Outcome;
	};

	/** The files of a rendered marker folder, by kind. */
	struct FRenderedFolder
	{
		FString Equirect, Depth, Cryptomatte, Png;
		bool bManifest = false;
	};

	FRenderedFolder ReadFolder(const FString& Folder)
	{
		FRenderedFolder Result;
		for (const FString& Name : ListFiles(Folder))
		{
			const FString Path = FPaths::Combine(Folder, Name);
			if (Name.EndsWith(TEXT("_equirect.exr")))
			{
				Result.Equirect = Path;
			}
			else if (Name.EndsWith(TEXT("_depth.jpg")))
			{
				Result.Depth = Path;
			}
			else if (Name.EndsWith(TEXT("_cryptomatte.exr")))
			{
				Result.Cryptomatte = Path;
			}
			else if (Name.EndsWith(TEXT(".png")))
			{
				Result.Png = Path;
			}
			Result.bManifest |= Name == TEXT("manifest.json");
		}
		return Result;
	}

	FIntPoint ImageSize(const FString& Path)
	{
		FImage Image;
		return FImageUtils::LoadImage(*Path, Image) ? FIntPoint(Image.SizeX, Image.SizeY) : FIntPoint(0, 0);
	}

	/** First and last column of a row that pass Test, or (-1, -1) when none does. */
	FIntPoint ColumnRange(int32 From, int32 To, TFunctionRef<bool(int32)> Test)
	{
		FIntPoint Range(-1, -1);
		for (int32 Column = From; Column < To; ++Column)
		{
			if (Test(Column))
			{
				Range.X = Range.X < 0 ? Column : Range.X;
				Range.Y = Column;
			}
		}
		return Range;
	}

	/** The object ids of one row of a cryptomatte EXR, as their 32 bits. */
	TArray<uint32> CryptomatteRow(const FString& Path, int32 Row, int32& OutWidth)
	{
		TArray<uint32> Ids;
		EXRVersion Version;
		EXRHeader Header;
		EXRImage Image;
		const char* Error = nullptr;
		const std::string File(TCHAR_TO_UTF8(*Path));
		InitEXRHeader(&Header);
		InitEXRImage(&Image);
		if (ParseEXRVersionFromFile(&Version, File.c_str()) == TINYEXR_SUCCESS &&
		    ParseEXRHeaderFromFile(&Header, &Version, File.c_str(), &Error) == TINYEXR_SUCCESS &&
		    LoadEXRImageFromFile(&Image, &Header, File.c_str(), &Error) == TINYEXR_SUCCESS && Row < Image.height)
		{
			OutWidth = Image.width;
			for (int32 Channel = 0; Channel < Header.num_channels; ++Channel)
			{
				if (std::string(Header.channels[Channel].name) == "R")
				{
					const float* Values = reinterpret_cast<const float*>(Image.images[Channel]);
					Ids.SetNumUninitialized(Image.width);
					std::memcpy(Ids.GetData(), Values + int64(Row) * Image.width, Image.width * 4);
				}
			}
			FreeEXRImage(&Image);
		}
		FreeEXRErrorMessage(Error);
		FreeEXRHeader(&Header);
		return Ids;
	}

	/** The 64 hex digits before the first "_" of a hash-named file. */
	FString HashOf(const FString& Path)
	{
		return FPaths::GetCleanFilename(Path).Left(64);
	}

	TEST_F(RenderBatchTest, EachRefusalLeavesTheQueueAndTheCompletionAlone)
	{
		FString Error;
		AOstraCaptureMarker* Marker = PlaceMarker(FVector(0, 0, 100), TEXT("Hall"));
		// The level has never been saved: a job could not find its map.
		EXPECT_FALSE(Start({Marker}, Error));
		EXPECT_EQ(Error, TEXT("Please save the map before rendering (File → Save Current Level), then try again."));
		ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());

		// Jobs someone else queued are theirs: the render refuses instead of deleting them.
		UMoviePipelineQueue* Queue = Subsystem->GetQueue();
		UMoviePipelineExecutorJob* Foreign = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
		Foreign->Sequence = FSoftObjectPath(TEXT("/Game/Cinematics/Intro.Intro"));
		EXPECT_FALSE(Start({Marker}, Error));
		EXPECT_EQ(Error, TEXT("The Movie Render Queue holds jobs that Ostra did not add. Render or remove them in the "
		                      "Movie Render Queue window, then try again."));
		EXPECT_EQ(Queue->GetJobs(), TArray<UMoviePipelineExecutorJob*>{Foreign});
		Queue->DeleteAllJobs();

		// A queue already rendering is left to finish.
		ASSERT_NE(Subsystem->RenderQueueWithExecutor(UMoviePipelineInProcessExecutor::StaticClass()), nullptr);
		EXPECT_FALSE(Start({Marker}, Error));
		EXPECT_EQ(Error,
		          TEXT("A render is already in progress. Please wait for it to complete before starting another."));
		ASSERT_TRUE(FHostLoop::PumpUntil([this] { return !Subsystem->IsRendering(); }, 30.0));

		// A marker that stands nowhere: no pass traces from it, and the queue is left as it was.
		for (const double Bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
		{
			AOstraCaptureMarker* Lost = PlaceMarker(FVector(0, 0, 100), TEXT("Lost"));
			Lost->SetActorLocation(FVector(0, Bad, 100));
			FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue)->Sequence =
			    FSoftObjectPath(TEXT("/Game/OstraPlugin/Temp/OstraSeq_A_x.OstraSeq_A_x"));
			EXPECT_FALSE(Start({Marker, Lost}, Error));
			EXPECT_EQ(Error, TEXT("The marker 'Lost' is not at a finite location. Move it back into the level, then "
			                      "try again."));
			EXPECT_EQ(Queue->GetJobs().Num(), 1);
			Queue->DeleteAllJobs();
			Lost->Destroy();
		}

		// Without a marker to render, the plug-in's own earlier jobs are still cleared and the cvars untouched.
		const FString Before = CVarText(TemporaryCVars[0]);
		Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass())->Sequence =
		    FSoftObjectPath(TEXT("/Game/OstraPlugin/Temp/OstraSeq_A_x.OstraSeq_A_x"));
		// A video job renders the user's own sequence, but the plug-in placed it.
		FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue)->Sequence =
		    FSoftObjectPath(TEXT("/Game/Cinematics/Intro.Intro"));
		for (const TArray<AOstraCaptureMarker*>& Markers :
		     {TArray<AOstraCaptureMarker*>{}, TArray<AOstraCaptureMarker*>{nullptr, nullptr}})
		{
			EXPECT_FALSE(Start(Markers, Error));
			EXPECT_EQ(Error, TEXT("No valid markers to render."));
			EXPECT_EQ(Queue->GetJobs().Num(), 0);
			EXPECT_EQ(CVarText(TemporaryCVars[0]), Before);
		}

		FHostEditor::Shutdown();
		EXPECT_FALSE(Start({Marker}, Error));
		EXPECT_EQ(Error, TEXT("No editor instance available"));
		FHostLoop::PumpUntil([] { return false; }, 0.2);
		EXPECT_EQ(Outcome.Calls, 0);
		Subsystem = nullptr;
	}

	TEST_F(RenderBatchTest, ABatchRendersEachMarkerThroughItsPresetCopyIntoItsOwnFolderAndPutsTheEditorBack)
	{
		MountPluginContent();
		ASSERT_TRUE(FOstraRenderManager::CreateGraphAsset());
		ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());
		// A name from the level that would climb out of the captures folder names one folder inside it.
		AOstraCaptureMarker* Marker = PlaceMarker(FVector(0, 0, 100), TEXT("../Lobby 1.5"));
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_2K;
		TArray<FString> Saved;
		for (const TCHAR* Name : TemporaryCVars)
		{
			Saved.Add(CVarText(Name));
		}
		FHostLogCapture Log;
		FString Error;
		ASSERT_TRUE(Start({Marker}, Error)) << *Error;
		EXPECT_TRUE(FOstraRenderManager::IsRendering());
		EXPECT_EQ(
		    (TArray<FString>{CVarText(TemporaryCVars[0]), CVarText(TemporaryCVars[1]), CVarText(TemporaryCVars[2])}),
		    (TArray<FString>{TEXT("1024"), TEXT("64"), TEXT("0")}));
		EXPECT_FALSE(Start({Marker}, Error));
		EXPECT_EQ(Error,
		          TEXT("A render is already in progress. Please wait for it to complete before starting another."));

		const TArray<UMoviePipelineExecutorJob*> Jobs = Subsystem->GetQueue()->GetJobs();
		ASSERT_EQ(Jobs.Num(), 1);
		EXPECT_EQ(Jobs[0]->JobName, TEXT("../Lobby 1.5"));
		EXPECT_EQ(Jobs[0]->Map.GetLongPackageName(), World->GetOutermost()->GetName());
		UPackage* SequencePackage = FindPackage(nullptr, *Jobs[0]->Sequence.GetLongPackageName());
		ASSERT_NE(SequencePackage, nullptr);
		// The name's characters that a package name cannot hold are replaced, so the job finds its sequence.
		const FString SequenceName = FPackageName::GetLongPackageAssetName(SequencePackage->GetName());
		EXPECT_TRUE(SequenceName.StartsWith(TEXT("OstraSeq____Lobby_1_5_"))) << *SequenceName;
		EXPECT_EQ(SequenceName.Len(), FString(TEXT("OstraSeq____Lobby_1_5_")).Len() + 22);

		// The marker renders through a copy of the preset that writes into the marker's folder.
		UMovieGraphConfig* Preset =
		    Cast<UMovieGraphConfig>(FSoftObjectPath(FOstraRenderManager::GraphPresetPath).ResolveObject());
		ASSERT_NE(Preset, nullptr);
		UMovieGraphConfig* Copy = Jobs[0]->GetGraphPreset();
		ASSERT_NE(Copy, Preset);
		EXPECT_TRUE(Copy->GetOutermost()->GetName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraGraphCopy_")));
		for (const TObjectPtr<UMovieGraphNode>& Node : Copy->GetNodes())
		{
			if (const UMovieGraphGlobalOutputSettingNode* Output = Cast<UMovieGraphGlobalOutputSettingNode>(Node.Get()))
			{
				EXPECT_EQ(Output->OutputDirectory.Path, TEXT("{project_dir}/Saved/OstraCaptures/.._Lobby 1.5/"));
			}
		}

		ASSERT_TRUE(WaitForCompletion());
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_TRUE(Outcome.bSuccess);
		EXPECT_FALSE(FOstraRenderManager::IsRendering());
		for (int32 Index = 0; Index < 3; ++Index)
		{
			EXPECT_EQ(CVarText(TemporaryCVars[Index]), Saved[Index]) << TemporaryCVars[Index];
		}
		// The sequence and the copy go with the batch; the preset stays loaded for the next one.
		EXPECT_TRUE(SequencePackage->IsGarbage());
		EXPECT_TRUE(Copy->GetOutermost()->IsGarbage());
		EXPECT_FALSE(Preset->GetOutermost()->IsGarbage());
		EXPECT_TRUE(Log.ContainsMessage(TEXT("Ostra Benchmark: render batch of 1 marker(s) (success) completed in ")));

		const FString Folder = FOstraRenderManager::MarkerOutputFolder(TEXT("../Lobby 1.5"));
		EXPECT_EQ(FPaths::GetPath(Folder), FOstraRenderManager::CapturesRoot());
		const FRenderedFolder Files = ReadFolder(Folder);
		ASSERT_FALSE(Files.Equirect.IsEmpty()) << *FString::Join(ListFiles(Folder), TEXT(", "));
		EXPECT_EQ(HashOf(Files.Depth), HashOf(Files.Equirect));
		EXPECT_EQ(HashOf(Files.Cryptomatte), HashOf(Files.Equirect));
		EXPECT_TRUE(Files.bManifest);
		// The preset's size variables carry the marker's 2K size instead of the preset's own 4096 x 2048.
		EXPECT_EQ(ImageSize(Files.Png), FIntPoint(2048, 1024));
		EXPECT_EQ(ImageSize(Files.Equirect), FIntPoint(2048, 1024));
		// The jobs stay queued until the next batch replaces them.
		EXPECT_EQ(Subsystem->GetQueue()->GetJobs().Num(), 1);
	}

	TEST_F(RenderBatchTest, TheBeautyDepthAndMattesOfAMarkerShowEachObjectInTheSameColumns)
	{
		// The red block stands along +X of the marker: a quarter of the way across every picture.
		for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
		{
			if (It->GetActorLabel() == TEXT("Red Block"))
			{
				It->GetStaticMeshComponent()->SetMaterial(
				    0, FHostMaterials::MakeColorMaterial(*It, FLinearColor(0.8f, 0.05f, 0.05f)));
			}
		}
		ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());
		AOstraCaptureMarker* Marker = PlaceMarker(FVector(0, 0, 100), TEXT("Aligned"));
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_2K;
		FString Error;
		ASSERT_TRUE(Start({Marker}, Error)) << *Error;
		ASSERT_TRUE(WaitForCompletion());
		ASSERT_TRUE(Outcome.bSuccess);
		const FString Folder = FOstraRenderManager::MarkerOutputFolder(TEXT("Aligned"));
		const FRenderedFolder Files = ReadFolder(Folder);
		ASSERT_FALSE(Files.Png.IsEmpty() || Files.Depth.IsEmpty() || Files.Cryptomatte.IsEmpty())
		    << *FString::Join(ListFiles(Folder), TEXT(", "));

		// Ranges are compared in columns of a 4096 wide panorama, on the row 8 degrees below the horizon, which
		// meets the block's front face (x = 350, y from -50 to 50) and the floor around it.
		constexpr int32 Wide = 4096;
		const int32 Row = Wide / 4 + FMath::RoundToInt32(8.0 / 180.0 * Wide / 2);
		const double HalfWidth = FMath::Atan(50.0 / 350.0) / (2.0 * UE_DOUBLE_PI) * Wide;
		const FIntPoint Rule(FMath::CeilToInt32(Wide / 4 - HalfWidth), FMath::FloorToInt32(Wide / 4 + HalfWidth));
		auto ExpectRule = [&Rule](const FIntPoint& Range, const TCHAR* Picture)
		{
			EXPECT_NEAR(Range.X, Rule.X, 4) << Picture;
			EXPECT_NEAR(Range.Y, Rule.Y, 4) << Picture;
		};

		FImage Beauty;
		ASSERT_TRUE(FImageUtils::LoadImage(*Files.Png, Beauty));
		Beauty.ChangeFormat(ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		const TArrayView64<FColor> Colours = Beauty.AsBGRA8();
		const int32 Scale = Wide / Beauty.SizeX;
		FIntPoint Red = ColumnRange(0, Beauty.SizeX,
		                            [&](int32 Column)
		                            {
			                            const FColor Pixel = Colours[int64(Row / Scale) * Beauty.SizeX + Column];
			                            return Pixel.R > 80 && Pixel.R > 2 * Pixel.G && Pixel.R > 2 * Pixel.B;
		                            });
		Red = FIntPoint(Red.X * Scale, Red.Y * Scale + Scale - 1);
		ExpectRule(Red, TEXT("beauty"));

		// The depth image: the block is far nearer than the floor that surrounds it on this row; the ball along
		// -Y, at the picture's two edges, is left out.
		FImage Depth;
		ASSERT_TRUE(FImageUtils::LoadImage(*Files.Depth, Depth));
		ASSERT_EQ(Depth.SizeX, Wide);
		Depth.ChangeFormat(ERawImageFormat::G8, Depth.GammaSpace);
		const TArrayView64<uint8> Greys = Depth.AsG8();
		auto Grey = [&Greys, Row](int32 Column) { return Greys[int64(Row) * Wide + Column]; };
		const uint8 Floor = Grey(Wide / 2);
		ASSERT_GT(Floor, 0);
		const FIntPoint Near = ColumnRange(
		    Wide / 8, Wide - Wide / 8, [&](int32 Column) { return Grey(Column) > 0 && Grey(Column) < Floor * 0.7; });
		ExpectRule(Near, TEXT("depth"));

		FString ManifestText;
		ASSERT_TRUE(FFileHelper::LoadFileToString(ManifestText, *FPaths::Combine(Folder, TEXT("manifest.json"))));
		TSharedPtr<FJsonObject> Manifest;
		ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(ManifestText), Manifest));
		uint32 BlockId = 0;
		for (const auto& Entry : Manifest->Values)
		{
			if (Entry.Value->AsString() == TEXT("Red Block"))
			{
				BlockId = uint32(FCString::Strtoui64(*Entry.Key, nullptr, 16));
			}
		}
		ASSERT_NE(BlockId, 0u) << *ManifestText;
		int32 MatteWidth = 0;
		const TArray<uint32> Ids = CryptomatteRow(Files.Cryptomatte, Row, MatteWidth);
		ASSERT_EQ(MatteWidth, Wide);
		const FIntPoint Matte = ColumnRange(0, Wide, [&](int32 Column) { return Ids[Column] == BlockId; });
		ExpectRule(Matte, TEXT("cryptomatte"));

		EXPECT_NEAR(Red.X, Matte.X, 3);
		EXPECT_NEAR(Red.Y, Matte.Y, 3);
		EXPECT_NEAR(Near.X, Matte.X, 3);
		EXPECT_NEAR(Near.Y, Matte.Y, 3);
	}

	TEST_F(RenderBatchTest, ACancelledBatchThroughTheCodeBuiltGraphStillCompletesAndReportsFailure)
	{
		ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());
		AOstraCaptureMarker* Marker = PlaceMarker(FVector(0, 0, 100));
		Marker->RenderSettings.Resolution = EOstraRenderResolution::Res_2K;
		const FString Saved = CVarText(TemporaryCVars[2]);
		FHostLogCapture Log;
		FString Error;
		ASSERT_TRUE(Start({Marker}, Error)) << *Error;
		const UMoviePipelineExecutorJob* Job = Subsystem->GetQueue()->GetJobs()[0];
		UPackage* GraphPackage = Job->GetGraphPreset()->GetOutermost();
		EXPECT_TRUE(GraphPackage->GetName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraGraph_")));
		// A marker without a name renders under its object name; its sequence takes "Marker".
		EXPECT_EQ(Job->JobName, Marker->GetName());
		EXPECT_TRUE(Job->Sequence.GetLongPackageName().StartsWith(TEXT("/Game/OstraPlugin/Temp/OstraSeq_Marker_")));

		FOstraRenderManager::CancelRender();
		ASSERT_TRUE(WaitForCompletion());
		EXPECT_EQ(Outcome.Calls, 1);
		EXPECT_FALSE(Outcome.bSuccess);
		EXPECT_EQ(CVarText(TemporaryCVars[2]), Saved);
		EXPECT_TRUE(GraphPackage->IsGarbage());
		EXPECT_TRUE(Log.ContainsMessage(TEXT("Ostra Benchmark: render batch of 1 marker(s) (failed) completed in ")));
		EXPECT_TRUE(IFileManager::Get().DirectoryExists(*FOstraRenderManager::MarkerOutputFolder(Marker->GetName())));
		FOstraRenderManager::CancelRender(); // nothing to cancel any more
	}

	TEST_F(RenderBatchTest, OnlyPackagesOfTheTemporaryFolderAreReleased)
	{
		const struct
		{
			const TCHAR* Package;
			bool bReleased;
		} Cases[] = {
		    {TEXT("/Game/OstraPlugin/Temp/OstraGraph_99"), true},
		    {TEXT("/OstraPlugin/MRG_OstraPanorama"), false},
		    {TEXT("/Game/Maps/OstraPlugin/Temp/Lookalike"), false},
		};
		TArray<UObject*> Packages;
		for (const auto& Case : Cases)
		{
			UPackage* Package = CreatePackage(Case.Package);
			Package->SetFlags(RF_Standalone);
			Packages.Add(Package);
		}
		FOstraMarkerSequences::ReleasePackages(Packages);
		for (int32 Index = 0; Index < Packages.Num(); ++Index)
		{
			EXPECT_EQ(Packages[Index]->IsGarbage(), Cases[Index].bReleased) << Cases[Index].Package;
			EXPECT_EQ(Packages[Index]->HasAnyFlags(RF_Standalone), !Cases[Index].bReleased) << Cases[Index].Package;
			Packages[Index]->ClearFlags(RF_Standalone);
			Packages[Index]->MarkAsGarbage();
		}
	}

	TEST_F(RenderBatchTest, TheConsoleCommandSavesThePresetOnceWhereTheContentIsMounted)
	{
		{
			FPackageName::UnRegisterMountPoint(TEXT("/OstraPlugin/"), FString());
			// A preset loaded by this test goes with its content folder.
			if (UPackage* Preset = FindPackage(nullptr, TEXT("/OstraPlugin/MRG_OstraPanorama")))
			{
				TArray<UObject*> Inner;
				GetObjectsWithOuter(Preset, Inner, true);
				for (UObject* Object : Inner)
				{
					Object->ClearFlags(RF_Standalone);
				}
				Preset->ClearFlags(RF_Standalone);
				Preset->MarkAsGarbage();
			}
			FHostLogCapture Log;
			EXPECT_FALSE(FOstraRenderManager::CreateGraphAsset());
			EXPECT_TRUE(Log.HasMessage(TEXT("Cannot resolve a file path for '/OstraPlugin/MRG_OstraPanorama'. Is the "
			                                "OstraPlugin content folder mounted?")));
		}
		const FString Content = MountPluginContent();
		const FString File = FPaths::Combine(Content, TEXT("MRG_OstraPanorama.uasset"));
		ASSERT_TRUE(FOstraRenderManager::CreateGraphAsset());
		TArray<uint8> First;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(First, *File));
		{
			FHostLogCapture Log;
			EXPECT_TRUE(FOstraRenderManager::CreateGraphAsset());
			EXPECT_TRUE(Log.HasMessage(
			    TEXT("Graph asset already exists at '/OstraPlugin/MRG_OstraPanorama' — nothing to do.")));
			TArray<uint8> Second;
			ASSERT_TRUE(FFileHelper::LoadFileToArray(Second, *File));
			EXPECT_EQ(First, Second);
		}

		// Loaded back, the preset takes the job's size through its two variables and keeps the PNG output.
		UMovieGraphConfig* Preset =
		    Cast<UMovieGraphConfig>(FSoftObjectPath(FOstraRenderManager::GraphPresetPath).TryLoad());
		ASSERT_NE(Preset, nullptr);
		EXPECT_NE(Preset->GetVariableByName(TEXT("OstraResolutionX")), nullptr);
		EXPECT_NE(Preset->GetVariableByName(TEXT("OstraResolutionY")), nullptr);
		TArray<FString> Layer;
		for (const UMovieGraphNode* Node : Preset->GetNodesOfBranch(TEXT("DefaultLayer")))
		{
			Layer.Add(Node->GetClass()->GetName());
		}
		EXPECT_TRUE(Layer.Contains(TEXT("MovieGraphImageSequenceOutputNode_PNG"))) << *FString::Join(Layer, TEXT(", "));
	}
} // namespace
