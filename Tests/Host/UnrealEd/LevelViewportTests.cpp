// The level viewport's picture: its exposure measured on what it shows, and the saved screenshot.

#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostLevelViewport.h"
#include "Host/HostMaterials.h"
#include "Host/HostStaticMeshes.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "LevelEditorViewport.h"
#include "Materials/Material.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "SceneManagement.h"

#include <gtest/gtest.h>

namespace
{
	// Each test starts the host editor, takes its editor world and the focused level viewport
	// client, and aims that client; TearDown shuts the editor down.
	class FLevelViewportTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
			Client = FHostEditor::FocusLevelViewport();
			// Straight down onto a wall-to-wall plane.
			Client->SetViewLocation(FVector(0, 0, 500));
			// Pitch -90 looks down the negative Z axis, so from 500 up the view sees only the
			// floor.
			Client->SetViewRotation(FRotator(-90, 0, 0));
		}
		void TearDown() override { FHostEditor::Shutdown(); }

		/** A plane filling the view, of an unlit colour (which the sun cannot change). */
		void PlaceUnlitFloor(const FLinearColor& Color)
		{
			AStaticMeshActor* Floor = World->SpawnActor<AStaticMeshActor>();
			// Stretched 100 times in X and Y so the plane covers the whole frame from the camera's
			// height.
			Floor->SetActorScale3D(FVector(100, 100, 1));
			Floor->GetStaticMeshComponent()->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Plane")));
			UMaterial* Material = Cast<UMaterial>(FHostMaterials::MakeColorMaterial(Floor, Color));
			Material->SetShadingModel(MSM_Unlit);
			Floor->GetStaticMeshComponent()->SetMaterial(0, Material);
		}

		// Reads the exposure the view state last adapted to; the view state exists only after a
		// frame is drawn, so callers check it first.
		float Exposure() const { return Client->GetViewState()->GetLastEyeAdaptationExposure(); }

		UWorld* World = nullptr;
		FLevelEditorViewportClient* Client = nullptr;
	};
} // namespace

TEST_F(FLevelViewportTest, TheExposureBringsThePictureToMiddleGreyWithinItsLimits)
{
	struct FCase
	{
		const char* Name;
		float Grey;
		float Exposure;
	};
	// Exposure aims to bring the grey to 0.18: 0.09 needs 0.18 / 0.09 = 2; black would need an
	// endless gain and is held at the upper limit 16; 100 would need 0.0018 and is held at the
	// lower limit 1/16.
	const FCase Cases[] = {
	    {"a grey of 0.09 is raised twice", 0.09f, 2.0f},
	    {"black stops at 16", 0.0f, 16.0f},
	    {"a glare stops at 1/16", 100.0f, 1.0f / 16.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Walks a copy of the actor list so destroying actors does not alter the array being
		// iterated; this clears the previous case's floor.
		for (AActor* Actor : TArray<TObjectPtr<AActor>>(World->PersistentLevel->Actors))
		{
			Actor->Destroy();
		}
		PlaceUnlitFloor(FLinearColor(Case.Grey, Case.Grey, Case.Grey));
		TArray<FColor> Pixels;
		FHostLevelViewport::DrawFrame(*Client, *World, 32, 16, Pixels);
		ASSERT_NE(Client->GetViewState(), nullptr);
		EXPECT_NEAR(Exposure(), Case.Exposure, Case.Exposure * 1e-4);
		ASSERT_EQ(Pixels.Num(), 32 * 16);
		// Only a grey strictly between 0 and 1 reaches middle grey, so the clamped black and glare
		// skip the pixel check; pixel 8 * 32 + 16 is the centre of the 32 by 16 frame.
		if (Case.Grey > 0.0f && Case.Grey < 1.0f)
		{
			// Exposed to 0.18, which is 118 in sRGB.
			EXPECT_NEAR(Pixels[8 * 32 + 16].R, 118, 1);
		}
	}
}

TEST_F(FLevelViewportTest, AScreenshotIsAPngOfTheFocusedViewport)
{
	PlaceUnlitFloor(FLinearColor(0.09f, 0.09f, 0.09f));
	const FString Path = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
	                                                TEXT("Viewport"), TEXT(".png"));
	ASSERT_TRUE(FHostLevelViewport::SaveScreenshot(Path, 40, 20));
	TArray<uint8> Png;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Png, *Path));
	IFileManager::Get().Delete(*Path);
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(TEXT("ImageWrapper"));
	TSharedPtr<IImageWrapper> Reader = Module.CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Reader->SetCompressed(Png.GetData(), Png.Num()));
	EXPECT_EQ(Reader->GetWidth(), 40);
	EXPECT_EQ(Reader->GetHeight(), 20);
	// Saving drew the 0.09 floor and adapted the exposure to 2, as DrawFrame does.
	EXPECT_NEAR(Exposure(), 2.0f, 2e-4);

	// A zero width is refused, and after Shutdown no viewport has focus, so the default-sized save
	// fails too; neither call leaves a file, since the first was deleted above.
	EXPECT_FALSE(FHostLevelViewport::SaveScreenshot(Path, 0, 20));
	FHostEditor::Shutdown();
	EXPECT_FALSE(FHostLevelViewport::SaveScreenshot(Path));
	EXPECT_FALSE(IFileManager::Get().FileExists(*Path));
}
