// The minimap capture: the square it shows around the markers, the picture's orientation after the
// row flip, the content-hashed file name, and the refusals that spawn nothing.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMinimapCapture.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostMaterials.h"
#include "Host/HostPlugins.h"
#include "Host/HostStaticMeshes.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
	class FMinimapCaptureTest : public testing::Test
	{
	protected:
		static void SetUpTestSuite() { ASSERT_TRUE(FHostPlugins::Mount(TEXT(OSTRA_PLUGIN_STAGE_DIR))); }

		void SetUp() override
		{
			const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
			Folder =
			    FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing"), TEXT("Minimap"), UTF8_TO_TCHAR(Info->name()));
			IFileManager::Get().DeleteDirectory(*Folder, false, true);
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
		}
		void TearDown() override
		{
			FHostEditor::Shutdown();
			IFileManager::Get().DeleteDirectory(*Folder, false, true);
		}

		AOstraCaptureMarker* Marker(const FVector& Location)
		{
			return World->SpawnActor<AOstraCaptureMarker>(Location, FRotator::ZeroRotator);
		}

		AStaticMeshActor* Block(const FVector& Location, const FLinearColor& Color)
		{
			AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
			Actor->SetActorScale3D(FVector(4, 4, 1));
			Actor->GetStaticMeshComponent()->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
			Actor->GetStaticMeshComponent()->SetMaterial(0, FHostMaterials::MakeColorMaterial(Actor, Color));
			return Actor;
		}

		FString Folder;
		UWorld* World = nullptr;
	};
} // namespace

TEST_F(FMinimapCaptureTest, TheSquareFollowsTheMarkersInTheServicesAxes)
{
	struct FCase
	{
		const char* Name;
		TArray<FVector> Markers;
		double MinX, MinY, MaxX, MaxY;
	};
	const FCase Cases[] = {
	    // One marker: the smallest square, 15 m each way; the service's X is the level's Y.
	    {"one marker", {FVector(1000, -2000, 100)}, -35.0, -5.0, -5.0, 25.0},
	    {"three markers", {FVector(0, 0, 0), FVector(1000, 0, 0), FVector(0, 400, 0)}, -13.0, -10.0, 17.0, 20.0},
	    // 100 m apart along X: half of 1.3 times the span, 65 m.
	    {"far apart", {FVector(0, 0, 0), FVector(10000, 500, 0)}, -62.5, -15.0, 67.5, 115.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<AOstraCaptureMarker*> Markers;
		for (const FVector& Location : Case.Markers)
		{
			Markers.Add(Marker(Location));
		}
		const FOstraMinimapResult Result = FOstraMinimapCapture::Capture(Markers, Folder);
		ASSERT_TRUE(Result.bSuccess);
		EXPECT_NEAR(Result.MinX, Case.MinX, 1e-6);
		EXPECT_NEAR(Result.MinY, Case.MinY, 1e-6);
		EXPECT_NEAR(Result.MaxX, Case.MaxX, 1e-6);
		EXPECT_NEAR(Result.MaxY, Case.MaxY, 1e-6);
		for (AOstraCaptureMarker* Placed : Markers)
		{
			Placed->Destroy();
		}
	}
}

TEST_F(FMinimapCaptureTest, ThePictureIsAHashedJpegWithTheLevelsXAxisDownwards)
{
	// A red block 10 m along X and a blue one 10 m along Y of the only marker.
	Block(FVector(1000, 0, 0), FLinearColor(1, 0, 0));
	Block(FVector(0, 1000, 0), FLinearColor(0, 0, 1));
	const int32 ActorsBefore = World->PersistentLevel->Actors.Num() + 1;
	const FOstraMinimapResult Result = FOstraMinimapCapture::Capture({Marker(FVector::ZeroVector)}, Folder);
	ASSERT_TRUE(Result.bSuccess);
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), ActorsBefore) << "the capture actor is gone again";

	EXPECT_EQ(Result.FilePath, FPaths::Combine(Folder, Result.FileName));
	ASSERT_EQ(Result.FileName.Len(), 64 + 12);
	EXPECT_TRUE(Result.FileName.EndsWith(TEXT("_minimap.jpg")));
	for (const TCHAR Character : Result.FileName.Left(64))
	{
		EXPECT_TRUE(FChar::IsHexDigit(Character)) << "not a content hash: " << TCHAR_TO_UTF8(*Result.FileName);
	}
	EXPECT_FALSE(IFileManager::Get().FileExists(*FPaths::Combine(Folder, TEXT("_minimap.jpg"))));

	TArray<uint8> Jpeg;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Jpeg, *Result.FilePath));
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> Reader = Module.CreateImageWrapper(EImageFormat::JPEG);
	ASSERT_TRUE(Reader->SetCompressed(Jpeg.GetData(), Jpeg.Num()));
	ASSERT_EQ(Reader->GetWidth(), 1024);
	ASSERT_EQ(Reader->GetHeight(), 1024);
	TArray64<uint8> Raw;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::BGRA, 8, Raw));
	auto Pixel = [&Raw](int32 X, int32 Y) { return reinterpret_cast<const FColor*>(Raw.GetData())[Y * 1024 + X]; };

	// 30 m across 1024 pixels: 10 m is 341 pixels from the centre. After the row flip the level's +X
	// is down the picture, its +Y to the right.
	const FColor Red = Pixel(512, 512 + 341), Blue = Pixel(512 + 341, 512);
	EXPECT_GT(Red.R, 200);
	EXPECT_LT(Red.B, 60);
	EXPECT_GT(Blue.B, 200);
	EXPECT_LT(Blue.R, 60);
	EXPECT_LT(Pixel(512, 512 - 341).R, 60) << "nothing red above the centre";
}

TEST_F(FMinimapCaptureTest, NoValidMarkerOrNoEditorWorldWritesNothing)
{
	AOstraCaptureMarker* Destroyed = Marker(FVector::ZeroVector);
	Destroyed->Destroy();
	const int32 Actors = World->PersistentLevel->Actors.Num();
	const TArray<AOstraCaptureMarker*> Cases[] = {{}, {nullptr}, {nullptr, Destroyed}};
	for (const TArray<AOstraCaptureMarker*>& Markers : Cases)
	{
		const FOstraMinimapResult Result = FOstraMinimapCapture::Capture(Markers, Folder);
		EXPECT_FALSE(Result.bSuccess);
		EXPECT_TRUE(Result.FileName.IsEmpty());
		EXPECT_EQ(Result.MaxX, 0.0);
		EXPECT_EQ(World->PersistentLevel->Actors.Num(), Actors);
	}
	AOstraCaptureMarker* Live = Marker(FVector::ZeroVector);
	GEditor->GetEditorWorldContext().SetCurrentWorld(nullptr);
	EXPECT_FALSE(FOstraMinimapCapture::Capture({Live}, Folder).bSuccess);
	GEditor->GetEditorWorldContext().SetCurrentWorld(World);
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*Folder));
}

TEST_F(FMinimapCaptureTest, HostileTransformsNeitherStopTheEditorNorSpoilThePicture)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	AOstraCaptureMarker* Good = Marker(FVector::ZeroVector);

	// A marker that stands nowhere is refused with a sentence, and nothing is written.
	for (const FVector& Location : {FVector(NaN, 0, 0), FVector(0, Inf, 0), FVector(0, 0, -Inf)})
	{
		AOstraCaptureMarker* Bad = Marker(FVector::ZeroVector);
		Bad->MarkerName = TEXT("Lost");
		Bad->SetActorLocation(Location);
		for (const TArray<AOstraCaptureMarker*>& Markers : {TArray<AOstraCaptureMarker*>{Bad}, {Good, Bad}})
		{
			FHostLogCapture Log;
			EXPECT_FALSE(FOstraMinimapCapture::Capture(Markers, Folder).bSuccess)
			    << Location.X << " " << Location.Y << " " << Location.Z;
			EXPECT_TRUE(Log.ContainsMessage(
			    TEXT("The marker 'Lost' is not at a finite location. Move it back into the level, then try again.")));
		}
		Bad->Destroy();
	}
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*Folder));

	// Far away but finite: the picture is of nothing, and the editor goes on.
	AOstraCaptureMarker* Far = Marker(FVector::ZeroVector);
	Far->SetActorLocation(FVector(1e30, 1e30, 0));
	FOstraMinimapCapture::Capture({Far}, Folder);
	Far->Destroy();

	// A prop the user scaled to 0 (or whose transform is not finite) is left out; the rest is drawn.
	Block(FVector(0, 1000, 0), FLinearColor(0, 0, 1));
	for (const FVector& Scale : {FVector(4, 4, 0), FVector(0, 0, 0), FVector(4, 4, NaN)})
	{
		Block(FVector(1000, 0, 0), FLinearColor(1, 0, 0))->SetActorScale3D(Scale);
	}
	const FOstraMinimapResult Result = FOstraMinimapCapture::Capture({Good}, Folder);
	ASSERT_TRUE(Result.bSuccess);
	TArray<uint8> Jpeg;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Jpeg, *Result.FilePath));
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> Reader = Module.CreateImageWrapper(EImageFormat::JPEG);
	ASSERT_TRUE(Reader->SetCompressed(Jpeg.GetData(), Jpeg.Num()));
	TArray64<uint8> Raw;
	ASSERT_TRUE(Reader->GetRaw(ERGBFormat::BGRA, 8, Raw));
	auto Pixel = [&Raw](int32 X, int32 Y) { return reinterpret_cast<const FColor*>(Raw.GetData())[Y * 1024 + X]; };
	EXPECT_GT(Pixel(512 + 341, 512).B, 200) << "the blue block is drawn";
	EXPECT_LT(Pixel(512, 512 + 341).R, 60) << "nothing of the red blocks";
}
