// Opening level files in the editor and saving the level back: what a reload gives back, what the
// file keeps of itself, the map-opened event, and files that are refused.

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Dom/JsonObject.h"
#include "Editor.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "FileHelpers.h"
#include "HAL/FileManager.h"
#include "Host/HostEditor.h"
#include "Host/HostMaterials.h"
#include "Host/HostProject.h"
#include "Host/HostSampleLevel.h"
#include "Host/HostStaticMeshes.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Selection.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Each test gets its own project directory under the build's Testing folder, named after the
	// test and wiped before and after. It also gets an editor started on that project and a
	// recorder of OnMapOpened calls as pairs of file and template flag.
	class FLevelSaveTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// A project of this test's own: the saved level goes into its content folder.
			const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
			ProjectDir = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing"), TEXT("LevelSave"),
			                             UTF8_TO_TCHAR(Info->name()));
			// The directory is deleted before use so that files from an earlier run cannot leak
			// into this one.
			IFileManager::Get().DeleteDirectory(*ProjectDir, false, true);
			FHostProject::SetProjectDir(ProjectDir);
			FHostEditor::Start();
			OpenedHandle = FEditorDelegates::OnMapOpened.AddLambda(
			    [this](const FString& File, bool bTemplate) { Opened.Add(TPair<FString, bool>(File, bTemplate)); });
		}
		void TearDown() override
		{
			// The lambda captures this, so it is removed before the fixture goes away.
			FEditorDelegates::OnMapOpened.Remove(OpenedHandle);
			FHostEditor::Shutdown();
			IFileManager::Get().DeleteDirectory(*ProjectDir, false, true);
		}

		// Looked up on every call rather than cached, so it always reads whatever world the
		// context holds after a load.
		UWorld* World() const { return GEditor->GetEditorWorldContext().World(); }

		// A linear search by object name, not by label; it returns the first match or null. This
		// is why RedCube is still found after being relabelled.
		AActor* Find(const TCHAR* Name) const
		{
			for (TActorIterator<AActor> It(World()); It; ++It)
			{
				if (It->GetName() == Name)
				{
					return *It;
				}
			}
			return nullptr;
		}

		// A failed write is recorded as a test failure, but the path is returned anyway.
		FString WriteFile(const TCHAR* Name, const FString& Text) const
		{
			const FString Path = FPaths::Combine(ProjectDir, Name);
			EXPECT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
			return Path;
		}

		// If reading or parsing fails, the failures are recorded and the result may be null, so
		// callers assert that it is valid.
		static TSharedPtr<FJsonObject> ReadJson(const FString& Path)
		{
			FString Text;
			TSharedPtr<FJsonObject> Root;
			EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *Path));
			EXPECT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root));
			return Root;
		}

		FString ProjectDir;
		TArray<TPair<FString, bool>> Opened;
		FDelegateHandle OpenedHandle;
	};
} // namespace

TEST_F(FLevelSaveTest, TheSavedLevelGivesItsActorsTransformsAndTagsBack)
{
	FString Shipped;
	// The shipped file's text is kept so it can be compared after the save.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Shipped, *FHostSampleLevel::GetDefaultPath()));
	FString Error;
	// The shipped sample opens as a template: the event's flag is true and no editor level file is
	// set yet.
	ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&Error)) << TCHAR_TO_UTF8(*Error);
	ASSERT_EQ(Opened.Num(), 1);
	EXPECT_EQ(Opened[0].Key, FHostSampleLevel::GetDefaultPath());
	EXPECT_TRUE(Opened[0].Value);
	EXPECT_TRUE(FHostSampleLevel::GetEditorLevelFile().IsEmpty());

	// Changes a user makes: a move, tags, a relabel, a deletion, a new coloured mesh, a camera's lens.
	AActor* Red = Find(TEXT("RedCube"));
	Red->SetActorLocation(FVector(310, -190, 75));
	Red->SetActorRotation(FRotator(5, 45, 0));
	// These two tags follow the "Prop" tag the actor already has; the reload checks that all three
	// come back in order.
	Red->Tags.Add(FName(TEXT("OstraModelMarked")));
	Red->Tags.Add(FName(TEXT("OstraModel_ab12")));
	Red->SetActorLabel(TEXT("Renamed Cube"));
	Find(TEXT("BlueSphere"))->Destroy();
	FActorSpawnParameters Parameters;
	// Naming the actor lets Find locate it after the reload.
	Parameters.Name = FName(TEXT("NewCube"));
	AStaticMeshActor* Added =
	    World()->SpawnActor<AStaticMeshActor>(FVector(1, 2, 3), FRotator::ZeroRotator, Parameters);
	Added->GetStaticMeshComponent()->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
	Added->GetStaticMeshComponent()->SetMaterial(
	    0, FHostMaterials::MakeColorMaterial(Added, FLinearColor(0.25f, 0.5f, 0.75f, 1.0f)));
	Added->GetStaticMeshComponent()->SetCollisionProfileName(FName(TEXT("OverlapAll")));
	Added->SetActorScale3D(FVector(2, 3, 4));
	CastChecked<ACameraActor>(Find(TEXT("MainCamera")))->GetCameraComponent()->SetFieldOfView(60.0f);
	// Neither a transient actor nor a class the file cannot name is written.
	FActorSpawnParameters Transient;
	Transient.ObjectFlags = RF_Transient;
	World()->SpawnActor<AStaticMeshActor>(Transient);
	World()->SpawnActor<AActor>();
	// Marked dirty so the test can check that saving clears the flag.
	World()->GetOutermost()->SetDirtyFlag(true);

	// Saving a level that was opened as a template writes a new file under the project's
	// Content/Maps folder. The shipped file is left untouched, and the editor level file then
	// points to the new file.
	ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());
	const FString Saved =
	    FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir() / TEXT("Maps/OstraSample.json"));
	EXPECT_EQ(FHostSampleLevel::GetEditorLevelFile(), Saved);
	EXPECT_FALSE(World()->GetOutermost()->IsDirty());
	FString ShippedAfter;
	ASSERT_TRUE(FFileHelper::LoadFileToString(ShippedAfter, *FHostSampleLevel::GetDefaultPath()));
	EXPECT_EQ(ShippedAfter, Shipped) << "a template is never written";
	// No temporary ".saving" file is left beside the saved one.
	EXPECT_FALSE(IFileManager::Get().FileExists(*(Saved + TEXT(".saving"))));

	// The saved file reopens as an ordinary level, not a template, and the editor level file is
	// unchanged.
	ASSERT_TRUE(FEditorFileUtils::LoadMap(Saved));
	ASSERT_EQ(Opened.Num(), 2);
	EXPECT_EQ(Opened[1].Key, Saved);
	EXPECT_FALSE(Opened[1].Value);
	EXPECT_EQ(FHostSampleLevel::GetEditorLevelFile(), Saved);
	// The file keeps its level sequence, which comes back with its actor.
	EXPECT_EQ(World()->PersistentLevel->Actors.Num(), 12);

	Red = Find(TEXT("RedCube"));
	ASSERT_NE(Red, nullptr);
	EXPECT_TRUE(Red->GetActorLocation().Equals(FVector(310, -190, 75), 1e-6));
	EXPECT_NEAR(Red->GetActorRotation().Pitch, 5.0, 1e-6);
	EXPECT_NEAR(Red->GetActorRotation().Yaw, 45.0, 1e-6);
	// "Prop", which came from the shipped file, keeps its place ahead of the two tags added above.
	EXPECT_EQ(Red->Tags,
	          (TArray<FName>{FName(TEXT("Prop")), FName(TEXT("OstraModelMarked")), FName(TEXT("OstraModel_ab12"))}));
	EXPECT_EQ(Red->GetActorLabel(), TEXT("Renamed Cube"));
	// The folder path from the shipped file survives the save even though it was never changed.
	EXPECT_EQ(Red->GetFolderPath(), FName(TEXT("Props")));
	EXPECT_EQ(Find(TEXT("BlueSphere")), nullptr);

	AStaticMeshActor* Back = Cast<AStaticMeshActor>(Find(TEXT("NewCube")));
	ASSERT_NE(Back, nullptr);
	EXPECT_TRUE(Back->GetActorLocation().Equals(FVector(1, 2, 3)));
	EXPECT_TRUE(Back->GetActorScale3D().Equals(FVector(2, 3, 4)));
	EXPECT_EQ(Back->GetStaticMeshComponent()->GetStaticMesh(), FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
	EXPECT_EQ(Back->GetStaticMeshComponent()->GetCollisionProfileName(), FName(TEXT("OverlapAll")));
	const FLinearColor Color = FHostMaterials::GetBaseColor(Back->GetStaticMeshComponent()->GetMaterial(0));
	// Only the blue channel is checked against the colour that was set.
	EXPECT_NEAR(Color.B, 0.75f, 1e-6);
	EXPECT_EQ(CastChecked<ACameraActor>(Find(TEXT("MainCamera")))->GetCameraComponent()->FieldOfView, 60.0f);
	UInstancedStaticMeshComponent* Planters =
	    Find(TEXT("Planters"))->FindComponentByClass<UInstancedStaticMeshComponent>();
	ASSERT_NE(Planters, nullptr);
	// All seven instances come back; index 6, the last one, sits at (2400, 0, 0).
	ASSERT_EQ(Planters->GetInstanceCount(), 7);
	FTransform Instance;
	Planters->GetInstanceTransform(6, Instance);
	EXPECT_TRUE(Instance.GetLocation().Equals(FVector(2400, 0, 0)));
	// The collision setting that the file gave this actor survives the save and reload.
	EXPECT_EQ(Cast<AStaticMeshActor>(Find(TEXT("YellowCone")))->GetStaticMeshComponent()->GetCollisionEnabled(),
	          ECollisionEnabled::NoCollision);
}

TEST_F(FLevelSaveTest, SavingKeepsWhatTheFileHoldsBesideTheActors)
{
	// The file holds fields the editor does not edit: a top-level name, a sequence, and a "note"
	// on Box. It also has tags on Box and a second actor, Gone.
	const FString Path = WriteFile(
	    TEXT("Kept.json"),
	    TEXT("{\"name\": \"Kept\", \"sequence\": {\"cuts\": [1, 2]}, \"actors\": [")
	        TEXT("{\"name\": \"Box\", \"class\": \"StaticMeshActor\", \"mesh\": \"Cube\", \"note\": \"by hand\", ")
	            TEXT("\"tags\": [\"Old\"]},") TEXT("{\"name\": \"Gone\", \"class\": \"CameraActor\"}]}"));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(Path));
	Find(TEXT("Box"))->Tags.Empty();
	Find(TEXT("Gone"))->Destroy();
	// The level was opened from a plain file, so saving rewrites that same path.
	ASSERT_TRUE(FEditorFileUtils::SaveCurrentLevel());

	const TSharedPtr<FJsonObject> Root = ReadJson(Path);
	ASSERT_TRUE(Root.IsValid());
	EXPECT_EQ(Root->GetStringField(TEXT("name")), TEXT("Kept"));
	const TSharedPtr<FJsonObject>* Sequence = nullptr;
	ASSERT_TRUE(Root->TryGetObjectField(TEXT("sequence"), Sequence));
	EXPECT_EQ((*Sequence)->GetArrayField(TEXT("cuts")).Num(), 2);
	const TArray<TSharedPtr<FJsonValue>> Actors = Root->GetArrayField(TEXT("actors"));
	// The destroyed actor is dropped from the array, leaving only Box.
	ASSERT_EQ(Actors.Num(), 1);
	const TSharedPtr<FJsonObject> Box = Actors[0]->AsObject();
	// An actor field the editor does not use is written back unchanged.
	EXPECT_EQ(Box->GetStringField(TEXT("note")), TEXT("by hand"));
	EXPECT_FALSE(Box->HasField(TEXT("tags"))) << "tags removed in the level are removed from the file";
}

TEST_F(FLevelSaveTest, ARefusedFileLeavesTheOpenLevelAsItWas)
{
	const FString Good =
	    WriteFile(TEXT("Good.json"),
	              TEXT("{\"actors\": [{\"name\": \"Box\", \"class\": \"StaticMeshActor\", \"mesh\": \"Cube\"}]}"));
	// Same shape as Good, but the class is Light; the test expects LoadMap to refuse it.
	const FString Bad = WriteFile(TEXT("Bad.json"), TEXT("{\"actors\": [{\"name\": \"Box\", \"class\": \"Light\"}]}"));
	ASSERT_TRUE(FEditorFileUtils::LoadMap(Good));
	AActor* Box = Find(TEXT("Box"));
	GEditor->SelectActor(Box, true, false);
	Opened.Empty();

	// Both a refused class and a missing path return false. Neither raises OnMapOpened or touches
	// the open level, so Box is the same object.
	EXPECT_FALSE(FEditorFileUtils::LoadMap(Bad));
	EXPECT_FALSE(FEditorFileUtils::LoadMap(Good + TEXT(".missing")));
	EXPECT_TRUE(Opened.IsEmpty());
	EXPECT_EQ(Find(TEXT("Box")), Box);
	// The editor level file is still Good, stored as a full path.
	EXPECT_EQ(FHostSampleLevel::GetEditorLevelFile(), FPaths::ConvertRelativePathToFull(Good));

	// Opening the same file again replaces the actors (same names) and clears the selection.
	TArray<UObject*> Changed;
	const FDelegateHandle Handle =
	    USelection::SelectionChangedEvent.AddLambda([&Changed](UObject* Set) { Changed.Add(Set); });
	// Reloading Good creates a new Box object, leaves one actor in the level, and empties the
	// selection with one set event.
	ASSERT_TRUE(FEditorFileUtils::LoadMap(Good));
	USelection::SelectionChangedEvent.Remove(Handle);
	EXPECT_NE(Find(TEXT("Box")), Box);
	EXPECT_NE(Find(TEXT("Box")), nullptr);
	EXPECT_EQ(World()->PersistentLevel->Actors.Num(), 1);
	EXPECT_EQ(GEditor->GetSelectedActorCount(), 0);
	EXPECT_EQ(Changed.Num(), 1);

	// Without an editor, both saving and loading return false.
	FHostEditor::StartWithoutEditor();
	EXPECT_FALSE(FEditorFileUtils::SaveCurrentLevel());
	EXPECT_FALSE(FEditorFileUtils::LoadMap(Good));
}
