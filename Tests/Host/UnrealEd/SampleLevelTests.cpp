// Host's sample level loaded into the editor world, the loader's refusals, and the focused level
// viewport.

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostMaterials.h"
#include "Host/HostSampleLevel.h"
#include "LevelEditorViewport.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Each test runs in a started host editor and works on its editor world; any level file
	// written by WriteLevel is deleted after the editor stops.
	class FSampleLevelTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
		}
		void TearDown() override
		{
			FHostEditor::Shutdown();
			if (!TempFile.IsEmpty())
			{
				IFileManager::Get().Delete(*TempFile);
			}
		}

		// Matches the object name, not the label shown in the editor, and returns the first match,
		// or null when no actor has that name.
		AActor* FindActor(const TCHAR* Name) const
		{
			for (TActorIterator<AActor> It(World); It; ++It)
			{
				if (It->GetName() == Name)
				{
					return *It;
				}
			}
			return nullptr;
		}

		/** Writes a level file with one actor entry. */
		FString WriteLevel(const FString& ActorsJson)
		{
			// Each call makes a new file and stores its path in TempFile, the path TearDown
			// deletes.
			TempFile = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                      TEXT("Level"), TEXT(".json"));
			EXPECT_TRUE(FFileHelper::SaveStringToFile(ActorsJson, *TempFile));
			return TempFile;
		}

		UWorld* World = nullptr;
		FString TempFile;
	};
} // namespace

// Loads the sample level into the editor world, then checks the loaded actors by object name:
// label, outliner folder, mesh, transform, tag, colour, collision, camera settings and one
// instanced mesh.
TEST_F(FSampleLevelTest, TheSampleLevelLoadsItsMeshesColoursLabelsFoldersAndCamera)
{
	FString Error;
	// On failure the loader's message is printed with the assertion.
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
	// The eleven actors of the file and the actor that places its level sequence.
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), 12);
	// Loading does not mark the map package as modified.
	EXPECT_FALSE(World->GetOutermost()->IsDirty());

	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Label;
		const TCHAR* Folder;
		const TCHAR* Mesh;
	};
	// Name is the object name and Label the display label, which differ once spaces are involved;
	// Folder is the outliner folder path, nested with a slash; a null Mesh marks the camera, which
	// has no static mesh to check.
	const FCase Cases[] = {
	    {TEXT("Floor"), TEXT("Floor"), TEXT("Environment"), TEXT("Plane")},
	    {TEXT("RedCube"), TEXT("Red Cube"), TEXT("Props"), TEXT("Cube")},
	    {TEXT("BlueSphere"), TEXT("Blue Sphere"), TEXT("Props"), TEXT("Sphere")},
	    {TEXT("GreenColumn"), TEXT("Green Column"), TEXT("Props/Columns"), TEXT("Cylinder")},
	    {TEXT("MainCamera"), TEXT("Main Camera"), TEXT("Cameras"), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		AActor* Actor = FindActor(Case.Name);
		ASSERT_NE(Actor, nullptr);
		EXPECT_EQ(Actor->GetActorLabel(), FString(Case.Label));
		EXPECT_EQ(Actor->GetFolderPath(), FName(Case.Folder));
		if (Case.Mesh)
		{
			// CastChecked halts rather than failing softly if an actor with a mesh case is not a
			// static mesh actor.
			UStaticMeshComponent* Component = CastChecked<AStaticMeshActor>(Actor)->GetStaticMeshComponent();
			ASSERT_NE(Component->GetStaticMesh(), nullptr);
			EXPECT_EQ(Component->GetStaticMesh()->GetName(), FString(Case.Mesh));
		}
	}

	AStaticMeshActor* Red = CastChecked<AStaticMeshActor>(FindActor(TEXT("RedCube")));
	// Equals uses FVector's default small tolerance.
	EXPECT_TRUE(Red->GetActorLocation().Equals(FVector(300, -200, 50)));
	EXPECT_NEAR(Red->GetActorRotation().Yaw, 30.0, 1e-6);
	EXPECT_TRUE(Red->ActorHasTag(FName(TEXT("Prop"))));
	const FLinearColor RedColor = FHostMaterials::GetBaseColor(Red->GetStaticMeshComponent()->GetMaterial(0));
	EXPECT_NEAR(RedColor.R, 0.80f, 1e-6);
	EXPECT_NEAR(RedColor.G, 0.10f, 1e-6);

	AStaticMeshActor* Floor = CastChecked<AStaticMeshActor>(FindActor(TEXT("Floor")));
	EXPECT_TRUE(Floor->GetActorScale3D().Equals(FVector(40, 40, 1)));
	// Collision is set per actor: the floor blocks queries and physics, the cone has no collision
	// at all.
	EXPECT_EQ(Floor->GetStaticMeshComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	AStaticMeshActor* Cone = CastChecked<AStaticMeshActor>(FindActor(TEXT("YellowCone")));
	EXPECT_EQ(Cone->GetStaticMeshComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);

	ACameraActor* Camera = CastChecked<ACameraActor>(FindActor(TEXT("MainCamera")));
	EXPECT_EQ(Camera->GetCameraComponent()->FieldOfView, 75.0f);
	EXPECT_NEAR(Camera->GetActorRotation().Pitch, -10.0, 1e-6);

	// The planters are one instanced mesh; a trace down names the instance it meets.
	UInstancedStaticMeshComponent* Planters =
	    FindActor(TEXT("Planters"))->FindComponentByClass<UInstancedStaticMeshComponent>();
	ASSERT_NE(Planters, nullptr);
	EXPECT_EQ(Planters->GetInstanceCount(), 7);
	FHitResult Hit;
	// The second argument turns on complex tracing, so the trace meets the mesh triangles rather
	// than simple collision shapes.
	const FCollisionQueryParams Complex(NAME_None, true);
	// Straight down from 500 above to 500 below at (-400, -1200); the hit's Item says which of the
	// seven instances was met.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(-400, -1200, 500), FVector(-400, -1200, -500),
	                                            ECC_Visibility, Complex));
	EXPECT_EQ(Hit.GetComponent(), Planters);
	EXPECT_EQ(Hit.Item, 2);
	// The floor stops a trace where nothing stands.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(-1000, 1000, 500), FVector(-1000, 1000, -500),
	                                            ECC_Visibility, Complex));
	EXPECT_EQ(Hit.GetActor(), Floor);
	// The floor's surface lies at height 0, within a thousandth of a unit.
	EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-3);
}

TEST_F(FSampleLevelTest, ABadLevelFileSpawnsNothingAndSaysWhy)
{
	// A valid actor entry placed before each bad one, so the cases show that the loader refuses
	// the whole file before anything is spawned.
	const FString Good = TEXT("{\"name\": \"A\", \"class\": \"StaticMeshActor\", \"mesh\": \"Cube\"}");
	struct FCase
	{
		const char* Name;
		FString Text;
		const TCHAR* Reason;
	};
	// Each case pairs a malformed file with a fragment its error must contain; errors about one
	// actor start with that actor's name, as in "B: ...".
	const FCase Cases[] = {
	    {"not JSON", TEXT("{\"actors\": ["), TEXT("is not a JSON object")},
	    {"no actors", TEXT("{\"name\": \"Empty\"}"), TEXT("no \"actors\" array")},
	    {"unknown class", TEXT("{\"actors\": [") + Good + TEXT(", {\"name\": \"B\", \"class\": \"Light\"}]}"),
	     TEXT("B: unknown class \"Light\"")},
	    {"unknown mesh",
	     TEXT("{\"actors\": [") + Good +
	         TEXT(", {\"name\": \"B\", \"class\": \"StaticMeshActor\", \"mesh\": \"Torus\"}]}"),
	     TEXT("B: unknown mesh \"Torus\"")},
	    {"no name", TEXT("{\"actors\": [") + Good + TEXT(", {\"class\": \"CameraActor\"}]}"), TEXT("has no name")},
	    {"short vector",
	     TEXT("{\"actors\": [") + Good +
	         TEXT(", {\"name\": \"B\", \"class\": \"CameraActor\", \"location\": [1, 2]}]}"),
	     TEXT("B: \"location\" must hold 3 numbers")},
	    {"bad instance",
	     TEXT("{\"actors\": [") + Good +
	         TEXT(", {\"name\": \"B\", \"class\": \"StaticMeshActor\", \"mesh\": \"Cube\", \"instances\": [[1, 2]]}]}"),
	     TEXT("B: \"instances\" must hold locations of three numbers")},
	    {"same name twice", TEXT("{\"actors\": [") + Good + TEXT(", ") + Good + TEXT("]}"),
	     TEXT("the actor name A is used twice")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FString Error;
		EXPECT_FALSE(FHostSampleLevel::Load(World, WriteLevel(Case.Text), &Error));
		EXPECT_TRUE(Error.Contains(Case.Reason)) << TCHAR_TO_UTF8(*Error);
		// Not even the valid actor A is left behind.
		EXPECT_EQ(World->PersistentLevel->Actors.Num(), 0);
	}

	FString Error;
	// A path that does not exist fails with a message starting with "cannot read".
	EXPECT_FALSE(FHostSampleLevel::Load(World, TempFile + TEXT(".missing"), &Error));
	EXPECT_TRUE(Error.StartsWith(TEXT("cannot read")));
	// A null world is refused even for the default level file.
	EXPECT_FALSE(FHostSampleLevel::Load(nullptr, FHostSampleLevel::GetDefaultPath(), &Error));

	// Once the host is restarted with StartWithoutEditor, loading into the editor world fails.
	FHostEditor::StartWithoutEditor();
	EXPECT_FALSE(FHostSampleLevel::LoadIntoEditorWorld(&Error));
}

TEST_F(FSampleLevelTest, TheLevelViewportHasFocusOnlyOnceGivenAndUntilTheEditorStops)
{
	// No level viewport has focus until FocusLevelViewport is first called.
	EXPECT_EQ(GCurrentLevelEditingViewportClient, nullptr);
	FLevelEditorViewportClient* Client = FHostEditor::FocusLevelViewport();
	ASSERT_NE(Client, nullptr);
	EXPECT_EQ(GCurrentLevelEditingViewportClient, Client);
	EXPECT_TRUE(Client->IsPerspective());
	// No frame has been drawn yet, and the client has no view state.
	EXPECT_EQ(Client->GetViewState(), nullptr);
	// A second call hands back the same client rather than a new one.
	EXPECT_EQ(FHostEditor::FocusLevelViewport(), Client);

	// Stopping the editor clears the global focus, and focusing again then yields null.
	FHostEditor::Shutdown();
	EXPECT_EQ(GCurrentLevelEditingViewportClient, nullptr);
	EXPECT_EQ(FHostEditor::FocusLevelViewport(), nullptr);
}
