// The editor's objects over time: what garbage collection keeps through the editor world, and undo
// and redo of spawns, destroys and property changes through the editor's transactions.

#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
#include "ScopedTransaction.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
	// Converts to a UTF-8 std::string so that failed comparisons print readable values.
	std::string Narrow(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	FText Text(const TCHAR* Value)
	{
		return FText::FromString(Value);
	}
} // namespace

class FEditorObjectsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The editor is started per test. World and Trans are read afterwards from the editor it
		// set up.
		FHostEditor::Start();
		World = GEditor->GetEditorWorldContext().World();
		// The transaction buffer, used for its queue length, titles and undo count.
		Trans = static_cast<UTransBuffer*>(GEditor->Trans.Get());
	}
	// Shutting down per test keeps undo history and actors from reaching the next test.
	void TearDown() override { FHostEditor::Shutdown(); }

	AStaticMeshActor* Spawn(const FVector& Location)
	{
		return World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
	}

	/** A parent actor with two children attached, as a grid holds its cameras. */
	AStaticMeshActor* SpawnGroup(TArray<AStaticMeshActor*>& Children)
	{
		// Parent at (100, 0, 0); children at (100, 50, 0) and (100, 100, 0).
		AStaticMeshActor* Parent = Spawn(FVector(100, 0, 0));
		for (int32 Index = 0; Index < 2; ++Index)
		{
			AStaticMeshActor* Child = Spawn(FVector(100, 50 * (Index + 1), 0));
			// KeepWorldTransform keeps those world locations after the attach.
			Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
			Children.Add(Child);
		}
		return Parent;
	}

	// Checks membership in the persistent level's actor list, separate from whether the object is
	// valid.
	bool InLevel(AActor* Actor) const { return World->PersistentLevel->Actors.Contains(Actor); }

	UWorld* World = nullptr;
	UTransBuffer* Trans = nullptr;
};

TEST_F(FEditorObjectsTest, TheEditorWorldKeepsItsActorsAndTheirComponents)
{
	AStaticMeshActor* Actor = Spawn(FVector::ZeroVector);
	// An extra component whose outer is the actor, registered with it.
	UStaticMeshComponent* Added = NewObject<UStaticMeshComponent>(Actor);
	Added->RegisterComponent();
	const TWeakObjectPtr<AStaticMeshActor> WeakActor(Actor);
	const TWeakObjectPtr<UStaticMeshComponent> WeakRoot(Actor->GetStaticMeshComponent());
	const TWeakObjectPtr<UStaticMeshComponent> WeakAdded(Added);
	// A mesh that nothing references, so a collection may remove it.
	const TWeakObjectPtr<UStaticMesh> WeakDropped(NewObject<UStaticMesh>());

	// The actor and both components survive through the editor world; the loose mesh is collected.
	CollectGarbage();
	EXPECT_TRUE(WeakActor.IsValid());
	EXPECT_TRUE(WeakRoot.IsValid());
	EXPECT_TRUE(WeakAdded.IsValid());
	// IsStale means the object was there and has been collected, unlike a weak pointer that was
	// never set.
	EXPECT_TRUE(WeakDropped.IsStale());

	// Destroyed outside any transaction: nothing keeps the actor or its components any more.
	Actor->Destroy();
	CollectGarbage();
	EXPECT_TRUE(WeakActor.IsStale());
	EXPECT_TRUE(WeakRoot.IsStale());
	EXPECT_TRUE(WeakAdded.IsStale());
	// The world itself outlives the collection.
	EXPECT_TRUE(IsValid(World));
}

TEST_F(FEditorObjectsTest, ForcedCollectionRunsAtTheLoopsNextFrame)
{
	const TWeakObjectPtr<UStaticMesh> WeakDropped(NewObject<UStaticMesh>());
	// Asking twice still only schedules a collection; nothing is collected immediately.
	GEngine->ForceGarbageCollection(true);
	GEngine->ForceGarbageCollection(true);
	EXPECT_TRUE(WeakDropped.IsValid());
	// One pump of the loop runs the scheduled collection.
	FHostLoop::Pump();
	EXPECT_TRUE(WeakDropped.IsStale());
}

TEST_F(FEditorObjectsTest, UndoAndRedoASpawnWithChildren)
{
	TArray<AStaticMeshActor*> Children;
	AStaticMeshActor* Parent = nullptr;
	{
		// The three spawns are recorded in this transaction, which is filed when the scope ends.
		FScopedTransaction Transaction(Text(TEXT("Spawn Group")));
		Parent = SpawnGroup(Children);
	}
	// One filed transaction for all three spawns.
	ASSERT_EQ(Trans->GetQueueLength(), 1);
	EXPECT_EQ(Narrow(Trans->GetUndoContext().Title.ToString()), "Spawn Group");
	const TArray<AStaticMeshActor*> All = {Parent, Children[0], Children[1]};

	// Undo removes the parent and both children from the level and unregisters their components.
	ASSERT_TRUE(GEditor->UndoTransaction());
	for (AStaticMeshActor* Actor : All)
	{
		EXPECT_FALSE(IsValid(Actor));
		EXPECT_FALSE(InLevel(Actor));
		EXPECT_FALSE(Actor->GetStaticMeshComponent()->IsRegistered());
	}
	EXPECT_EQ(Narrow(Trans->GetRedoContext().Title.ToString()), "Spawn Group");

	// The undo history keeps the undone actors for redo through a collection.
	CollectGarbage();
	// Redo brings back all three actors after the collection.
	ASSERT_TRUE(GEditor->RedoTransaction());
	for (AStaticMeshActor* Actor : All)
	{
		EXPECT_TRUE(IsValid(Actor));
		EXPECT_TRUE(InLevel(Actor));
		EXPECT_TRUE(Actor->GetStaticMeshComponent()->IsRegistered());
	}
	// The attachment comes back, and the second child is at its spawn location (100, 50 × 2, 0).
	EXPECT_EQ(Children[1]->GetAttachParentActor(), Parent);
	EXPECT_EQ(Children[1]->GetActorLocation(), FVector(100, 100, 0));
	TArray<AActor*> Attached;
	Parent->GetAttachedActors(Attached);
	// Both children are attached to the parent again.
	EXPECT_EQ(Attached.Num(), 2);
}

TEST_F(FEditorObjectsTest, UndoAndRedoADestroy)
{
	TArray<AStaticMeshActor*> Children;
	AStaticMeshActor* Parent = SpawnGroup(Children);
	// Spawns outside a transaction record nothing, so the queue is empty.
	EXPECT_EQ(Trans->GetQueueLength(), 0);
	{
		FScopedTransaction Transaction(Text(TEXT("Delete Group")));
		// Only this destroy is recorded, under "Delete Group".
		Parent->Destroy();
	}
	EXPECT_FALSE(IsValid(Parent));
	// Destroying the parent detaches its children.
	EXPECT_EQ(Children[0]->GetAttachParentActor(), nullptr);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_TRUE(IsValid(Parent));
	EXPECT_TRUE(InLevel(Parent));
	EXPECT_FALSE(Parent->IsActorBeingDestroyed());
	EXPECT_TRUE(Parent->GetStaticMeshComponent()->IsRegistered());
	// Undo restores the first child's attachment and its location (100, 50, 0).
	EXPECT_EQ(Children[0]->GetAttachParentActor(), Parent);
	EXPECT_EQ(Children[0]->GetActorLocation(), FVector(100, 50, 0));

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_FALSE(IsValid(Parent));
	EXPECT_FALSE(InLevel(Parent));
	EXPECT_EQ(Children[0]->GetAttachParentActor(), nullptr);
	// Redo destroys only the parent again; the child stays valid and detached.
	EXPECT_TRUE(IsValid(Children[0]));
}

TEST_F(FEditorObjectsTest, UndoAndRedoAPropertyChange)
{
	AStaticMeshActor* Actor = Spawn(FVector(1, 2, 3));
	// Set outside any transaction, so undo returns the label to "Before".
	Actor->SetActorLabel(TEXT("Before"));
	{
		FScopedTransaction Transaction(Text(TEXT("Edit")));
		// The label change is undone with no Modify before it. The tag and location edits each
		// come after Modify on the object they change.
		Actor->SetActorLabel(TEXT("After"));
		Actor->Modify();
		Actor->Tags.Add(FName(TEXT("Marked")));
		Actor->GetRootComponent()->Modify();
		Actor->SetActorLocation(FVector(4, 5, 6));
	}
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Narrow(Actor->GetActorLabel()), "Before");
	// Undo clears the tag added inside the transaction.
	EXPECT_EQ(Actor->Tags.Num(), 0);
	EXPECT_EQ(Actor->GetActorLocation(), FVector(1, 2, 3));

	ASSERT_TRUE(GEditor->RedoTransaction());
	EXPECT_EQ(Narrow(Actor->GetActorLabel()), "After");
	EXPECT_TRUE(Actor->ActorHasTag(FName(TEXT("Marked"))));
	EXPECT_EQ(Actor->GetActorLocation(), FVector(4, 5, 6));
}

TEST_F(FEditorObjectsTest, NestedTransactionsJoinTheOuterOneAndCancelDropsWhatWasRecorded)
{
	AStaticMeshActor* First = Spawn(FVector::ZeroVector);
	AStaticMeshActor* Second = Spawn(FVector::ZeroVector);
	{
		// Both scopes end at the same brace, Inner first, so its records join Outer.
		FScopedTransaction Outer(Text(TEXT("Outer")));
		First->SetActorLabel(TEXT("A"));
		FScopedTransaction Inner(Text(TEXT("Inner")));
		Second->SetActorLabel(TEXT("B"));
	}
	// A single filed transaction, titled "Outer", holds both label changes.
	ASSERT_EQ(Trans->GetQueueLength(), 1);
	EXPECT_EQ(Narrow(Trans->GetTransaction(0)->GetTitle().ToString()), "Outer");

	// A cancelled nested scope drops only its own records; the outer transaction is still filed.
	{
		FScopedTransaction Outer(Text(TEXT("Partly cancelled")));
		First->SetActorLabel(TEXT("C"));
		FScopedTransaction Inner(Text(TEXT("Inner")));
		Second->SetActorLabel(TEXT("D"));
		// Cancelling the inner scope drops the record of "D", but the label stays changed.
		Inner.Cancel();
		EXPECT_FALSE(Inner.IsOutstanding());
	}
	// A cancelled outer scope files nothing; the change itself stays.
	{
		FScopedTransaction Cancelled(Text(TEXT("Cancelled")));
		First->SetActorLabel(TEXT("E"));
		Cancelled.Cancel();
	}
	// 2 is "Outer" plus "Partly cancelled"; the cancelled scope added none.
	EXPECT_EQ(Trans->GetQueueLength(), 2);
	EXPECT_FALSE(GEditor->IsTransactionActive());
	EXPECT_EQ(Narrow(First->GetActorLabel()), "E");

	ASSERT_TRUE(GEditor->UndoTransaction());
	// Undoing "Partly cancelled" returns First to "A". Second stays "D" because its record was
	// dropped.
	EXPECT_EQ(Narrow(First->GetActorLabel()), "A");
	EXPECT_EQ(Narrow(Second->GetActorLabel()), "D");
	ASSERT_TRUE(GEditor->UndoTransaction());
	// Undoing "Outer" returns both labels to their defaults, which here equal the object names.
	EXPECT_EQ(Narrow(First->GetActorLabel()), Narrow(First->GetName()));
	EXPECT_EQ(Narrow(Second->GetActorLabel()), Narrow(Second->GetName()));
}

TEST_F(FEditorObjectsTest, TheHistoryListsItsStepsAndANewStepEndsRedo)
{
	AStaticMeshActor* Actor = Spawn(FVector::ZeroVector);
	FText Reason;
	// CanUndo fills Reason when it returns false.
	EXPECT_FALSE(Trans->CanUndo(&Reason));
	EXPECT_EQ(Narrow(Reason.ToString()), "Nothing to undo.");
	EXPECT_FALSE(GEditor->UndoTransaction());
	{
		// Nothing recorded: not an undo step.
		FScopedTransaction Empty(Text(TEXT("Empty")));
	}
	const TCHAR* Titles[] = {TEXT("One"), TEXT("Two")};
	for (const TCHAR* Title : Titles)
	{
		FScopedTransaction Transaction(Text(Title));
		Actor->SetActorLabel(Title);
	}
	// The empty scope is not counted, so only "One" and "Two" are filed.
	ASSERT_EQ(Trans->GetQueueLength(), 2);
	EXPECT_EQ(Narrow(Trans->GetTransaction(1)->GetTitle().ToString()), "Two");

	{
		FScopedTransaction Open(Text(TEXT("Open")));
		// Undo is refused while a transaction is still open.
		EXPECT_FALSE(Trans->CanUndo(&Reason));
		Actor->SetActorLabel(TEXT("Three"));
	}
	// Undoes "Open", the third entry, leaving one undone step ready to redo.
	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Trans->UndoCount, 1);
	EXPECT_TRUE(Trans->CanRedo());
	{
		// A new transaction after an undo discards the undone "Open" step.
		FScopedTransaction Transaction(Text(TEXT("Four")));
		Actor->SetActorLabel(TEXT("Four"));
	}
	EXPECT_FALSE(Trans->CanRedo());
	// The queue is "One", "Two", "Four", with "Four" last and next to undo.
	ASSERT_EQ(Trans->GetQueueLength(), 3);
	EXPECT_EQ(Narrow(Trans->GetTransaction(2)->GetTitle().ToString()), "Four");
	EXPECT_EQ(Narrow(Trans->GetUndoContext().Title.ToString()), "Four");
}
