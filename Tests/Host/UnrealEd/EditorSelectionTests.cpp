// The editor's actor selection: order, hidden actors, batches, destroyed actors and the two change
// events the editor's panels listen to.

#include "Editor.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Host/HostEditor.h"
#include "Selection.h"

#include <gtest/gtest.h>

namespace
{
	// Each test gets a freshly started host editor, three static mesh actors spawned in its editor
	// world, and recorders for both selection events.
	class FEditorSelectionTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Start has to come first, because GEditor and its world context are read right after
			// it.
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
			// The loop variable is a reference, so each slot of Actors is filled in place.
			for (AStaticMeshActor*& Actor : Actors)
			{
				Actor = World->SpawnActor<AStaticMeshActor>();
			}
			Selection = GEditor->GetSelectedActors();
			// The handlers are added after spawning, so spawning records nothing. Changed collects
			// the set passed to SelectionChangedEvent and Objects collects the object passed to
			// SelectObjectEvent.
			ChangedHandle = USelection::SelectionChangedEvent.AddLambda([this](UObject* Set) { Changed.Add(Set); });
			ObjectHandle = USelection::SelectObjectEvent.AddLambda([this](UObject* Object) { Objects.Add(Object); });
		}
		void TearDown() override
		{
			// Both lambdas capture this, and the events are reached through the class rather than
			// an instance. Without these removals, a later test's events would write into a
			// fixture that no longer exists.
			USelection::SelectionChangedEvent.Remove(ChangedHandle);
			USelection::SelectObjectEvent.Remove(ObjectHandle);
			FHostEditor::Shutdown();
		}

		/** Forgets the events seen so far. */
		void Clear()
		{
			// Each step calls this first, so the counts it checks cover only its own call.
			Changed.Empty();
			Objects.Empty();
		}

		UWorld* World = nullptr;
		AStaticMeshActor* Actors[3] = {};
		USelection* Selection = nullptr;
		TArray<UObject*> Changed;
		TArray<UObject*> Objects;
		FDelegateHandle ChangedHandle;
		FDelegateHandle ObjectHandle;
	};
} // namespace

TEST_F(FEditorSelectionTest, SelectingKeepsOrderAndRaisesTheEventsAsked)
{
	ASSERT_NE(Selection, nullptr);
	AStaticMeshActor* A = Actors[0];
	AStaticMeshActor* B = Actors[1];

	// One row stands for one SelectActor call: the actor, the select, notify and force-refresh
	// arguments, and the event counts and selection size expected after the call.
	struct FStep
	{
		const char* What;
		AStaticMeshActor* Actor;
		bool bSelect;
		bool bNotify;
		bool bForceRefresh;
		int32 ObjectEvents;
		int32 ChangedEvents;
		int32 Count;
	};
	// The rows run in order against one selection, so each row depends on the ones before it.
	// After the third row both A and B are selected (Count 2). The fourth row selects B again with
	// a forced refresh, which gives no object event but one set event. Deselecting A brings the
	// count to 1, and selecting A back makes it the second entry.
	const FStep Steps[] = {
	    {"select A, notified", A, true, true, false, 1, 1, 1},
	    {"select A again: no change, no event", A, true, true, false, 0, 0, 1},
	    {"select B, not notified", B, true, false, false, 1, 0, 2},
	    {"no change but a forced refresh", B, true, true, true, 0, 1, 2},
	    {"deselect A, notified", A, false, true, false, 1, 1, 1},
	    {"deselect A again", A, false, true, false, 0, 0, 1},
	    {"select A back: it comes after B", A, true, true, false, 1, 1, 2},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.What);
		Clear();
		// The fourth argument stays false here; the hidden-actor test sets it to select an actor
		// hidden in the editor.
		GEditor->SelectActor(Step.Actor, Step.bSelect, Step.bNotify, false, Step.bForceRefresh);
		EXPECT_EQ(Objects.Num(), Step.ObjectEvents);
		// Index 0 is read only when an event is expected, so an empty array is never indexed.
		if (Step.ObjectEvents > 0)
		{
			EXPECT_EQ(Objects[0], Step.Actor);
		}
		EXPECT_EQ(Changed.Num(), Step.ChangedEvents);
		if (Step.ChangedEvents > 0)
		{
			EXPECT_EQ(Changed[0], Selection);
		}
		EXPECT_EQ(Selection->Num(), Step.Count);
		EXPECT_EQ(GEditor->GetSelectedActorCount(), Step.Count);
		// Every row leaves its own actor in the state the row asked for, even when nothing
		// changed.
		EXPECT_EQ(Selection->IsSelected(Step.Actor), Step.bSelect);
	}

	// Order follows insertion: B was added in the third row and A was re-added in the last.
	// Indexes out of range, both 2 and -1, give null rather than failing.
	EXPECT_EQ(Selection->GetSelectedObject(0), B);
	EXPECT_EQ(Selection->GetSelectedObject(1), A);
	EXPECT_EQ(Selection->GetSelectedObject(2), nullptr);
	EXPECT_EQ(Selection->GetSelectedObject(-1), nullptr);
	TArray<UObject*> Walked;
	// The editor's actor iterator walks the same order as the indexes.
	for (FSelectionIterator It(GEditor->GetSelectedActorIterator()); It; ++It)
	{
		Walked.Add(*It);
	}
	EXPECT_EQ(Walked, (TArray<UObject*>{B, A}));
	// GetTop gives the first AActor in that order, which is B.
	EXPECT_EQ(Selection->GetTop<AActor>(), B);
}

TEST_F(FEditorSelectionTest, AHiddenActorIsSelectedOnlyWhenAskedEvenIfHidden)
{
	AStaticMeshActor* Hidden = Actors[2];
	Hidden->SetIsTemporarilyHiddenInEditor(true);
	// With only three arguments, a hidden actor is refused and no set event is raised.
	GEditor->SelectActor(Hidden, true, true);
	EXPECT_FALSE(Selection->IsSelected(Hidden));
	EXPECT_TRUE(Changed.IsEmpty());
	// The fourth argument, true, selects the actor even though it is hidden.
	GEditor->SelectActor(Hidden, true, true, true);
	EXPECT_TRUE(Selection->IsSelected(Hidden));
	// Deselecting a hidden actor always works.
	GEditor->SelectActor(Hidden, false, true);
	EXPECT_FALSE(Selection->IsSelected(Hidden));
}

TEST_F(FEditorSelectionTest, SelectNoneAndBatchesRaiseOneSetEvent)
{
	// Inside a batch, Select raises neither event. EndBatchSelectOperation then raises a single
	// set event for all three selections and no per-object events.
	Selection->BeginBatchSelectOperation();
	for (AStaticMeshActor* Actor : Actors)
	{
		Selection->Select(Actor);
	}
	EXPECT_TRUE(Objects.IsEmpty());
	EXPECT_TRUE(Changed.IsEmpty());
	Selection->EndBatchSelectOperation();
	EXPECT_TRUE(Objects.IsEmpty());
	ASSERT_EQ(Changed.Num(), 1);
	EXPECT_EQ(Selection->Num(), 3);

	// A batch that changed nothing says nothing.
	Clear();
	Selection->BeginBatchSelectOperation();
	// Actors[0] is already selected, so this batch changes nothing.
	Selection->Select(Actors[0]);
	Selection->EndBatchSelectOperation();
	EXPECT_TRUE(Changed.IsEmpty());

	// Deselecting by class leaves other objects.
	Clear();
	// World is an object that is not an actor. Across this Select and DeselectAll, exactly one set
	// event is counted, and only the actors are removed.
	Selection->Select(World);
	Selection->DeselectAll(AStaticMeshActor::StaticClass());
	EXPECT_EQ(Changed.Num(), 1);
	EXPECT_EQ(Selection->Num(), 1);
	EXPECT_TRUE(Selection->IsSelected(World));
	// The selection now holds World and one actor. SelectNone empties both, which gives a count of
	// 0, with no per-object events.
	Selection->Select(Actors[0]);

	Clear();
	GEditor->SelectNone(true, true);
	EXPECT_TRUE(Objects.IsEmpty());
	EXPECT_EQ(Changed.Num(), 1);
	EXPECT_EQ(Selection->Num(), 0);
	Clear();
	// SelectNone on an empty selection raises nothing.
	GEditor->SelectNone(true, true);
	EXPECT_TRUE(Changed.IsEmpty());
}

TEST_F(FEditorSelectionTest, ADestroyedActorLeavesTheSelection)
{
	// The third argument is false, so the selection is built without any events.
	GEditor->SelectActor(Actors[0], true, false);
	GEditor->SelectActor(Actors[1], true, false);
	// Destroying the actor removes it from the selection with no further call, and Actors[1] moves
	// to index 0.
	Actors[0]->Destroy();
	EXPECT_FALSE(Selection->IsSelected(Actors[0]));
	EXPECT_EQ(Selection->Num(), 1);
	EXPECT_EQ(Selection->GetSelectedObject(0), Actors[1]);
	// A null actor is ignored and the count stays at 1.
	GEditor->SelectActor(nullptr, true, true);
	EXPECT_EQ(Selection->Num(), 1);
}
