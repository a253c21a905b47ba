// Marking actors for model export, and the start of an export run: nothing to do, or a run going.

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Model/OstraModelExporter.h"
#include "SubsystemTestSupport.h"

using namespace OstraSubsystemTest;

namespace
{
	// Each test gets a subsystem fixture with the editor started, so GEditor's editor world exists
	// for spawning and for the marked-actor queries.
	class FModelMarkingTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			StartEditor();
		}

		// Spawns a bare AActor into the editor world and labels it; the tests identify actors only
		// by these labels.
		static AActor* Spawn(const TCHAR* Label)
		{
			AActor* Actor = GEditor->GetEditorWorldContext().World()->SpawnActor<AActor>();
			Actor->SetActorLabel(Label);
			return Actor;
		}

		// Keeps the input order, so comparing its result checks the order GetMarkedActors returns
		// as well as its contents.
		static TArray<FString> Labels(const TArray<AActor*>& Actors)
		{
			TArray<FString> Out;
			for (const AActor* Actor : Actors)
			{
				Out.Add(Actor->GetActorLabel());
			}
			return Out;
		}
	};

	TEST_F(FModelMarkingTest, MarkedActorsComeInLabelOrderAndTheMarkIsOneTag)
	{
		// Spawned out of order and in mixed case: the expected list apple, Banana, cherry puts
		// "Banana" between the lowercase labels, so the ordering ignores case (a case-sensitive
		// sort would put "Banana" first).
		AActor* Cherry = Spawn(TEXT("cherry"));
		AActor* Apple = Spawn(TEXT("apple"));
		AActor* Banana = Spawn(TEXT("Banana"));
		// Left unmarked, so it must not appear in the list.
		Spawn(TEXT("unmarked"));
		for (AActor* Actor : {Cherry, Apple, Banana})
		{
			FOstraModelExporter::SetMarked(Actor, true);
		}
		// Marking an already marked actor must still leave exactly one tag, as checked two lines
		// down.
		FOstraModelExporter::SetMarked(Apple, true);
		EXPECT_EQ(Labels(FOstraModelExporter::GetMarkedActors(GEditor->GetEditorWorldContext().World())),
		          (TArray<FString>{TEXT("apple"), TEXT("Banana"), TEXT("cherry")}));
		EXPECT_EQ(Apple->Tags, TArray<FName>{FName(TEXT("OstraModelMarked"))}) << "marking twice adds one tag";

		// A level may carry the mark twice (and in another case); unmarking removes every copy.
		Banana->Tags = {FName(TEXT("Prop")), FName(TEXT("ostramodelmarked")), FName(TEXT("OstraModelMarked"))};
		FOstraModelExporter::SetMarked(Banana, false);
		EXPECT_EQ(Banana->Tags, TArray<FName>{FName(TEXT("Prop"))});
		EXPECT_FALSE(FOstraModelExporter::IsMarked(Banana));

		// All three calls accept null: IsMarked answers false, SetMarked does nothing, and a null
		// world gives an empty list.
		EXPECT_FALSE(FOstraModelExporter::IsMarked(nullptr));
		FOstraModelExporter::SetMarked(nullptr, true);
		EXPECT_TRUE(FOstraModelExporter::GetMarkedActors(nullptr).IsEmpty());
		// A destroyed actor drops out of the list even though it was marked; Banana was unmarked
		// above, which leaves only apple.
		Cherry->Destroy();
		EXPECT_EQ(Labels(FOstraModelExporter::GetMarkedActors(GEditor->GetEditorWorldContext().World())),
		          TArray<FString>{TEXT("apple")});
	}

	TEST_F(FModelMarkingTest, ARunWithNothingMarkedEndsAtOnceAndSweepsOnlyGlbFiles)
	{
		const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraModels"));
		// Seeds the export folder with one .glb and one other file; the run must delete only the
		// first.
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(Folder, TEXT("temp_LEFT.glb"))));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(Folder, TEXT("notes.txt"))));
		int32 Calls = 0;
		bool bOk = false;
		FString Error = TEXT("unset");
		// Nothing is marked, so the run ends inside this call: the callback must fire once, with
		// success and an empty error, and the exporter must not be left running.
		FOstraModelExporter::ExportMarkedModels(Subsystem,
		                                        [&](bool bInOk, FString InError)
		                                        {
			                                        ++Calls;
			                                        bOk = bInOk;
			                                        Error = InError;
		                                        });
		EXPECT_EQ(Calls, 1) << "called before the start returns";
		EXPECT_TRUE(bOk);
		EXPECT_TRUE(Error.IsEmpty());
		EXPECT_FALSE(FOstraModelExporter::IsExporting());
		EXPECT_FALSE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("temp_LEFT.glb"))));
		EXPECT_TRUE(FPaths::FileExists(FPaths::Combine(Folder, TEXT("notes.txt"))));
		// With nothing to export, no HTTP request is made.
		EXPECT_EQ(FHostHttp::GetRecordedRequests().Num(), 0);
	}
} // namespace
