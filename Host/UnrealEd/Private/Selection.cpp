// The editor's selection set and its change events.

#include "Selection.h"

USelection::FOnSelectionChanged USelection::SelectionChangedEvent;
USelection::FOnSelectionChanged USelection::SelectObjectEvent;

USelection::~USelection() = default;

// Also prunes entries whose object is gone while it copies, so every count and index below refers
// to live objects only.
TArray<UObject*> USelection::LiveObjects() const
{
	TArray<UObject*> Live;
	for (int32 Index = 0; Index < SelectedObjects.Num();)
	{
		UObject* Object = SelectedObjects[Index].Get();
		if (IsValid(Object))
		{
			Live.Add(Object);
			++Index;
		}
		else
		{
			// A destroyed actor leaves the selection, as the editor deselects what it deletes.
			SelectedObjects.RemoveAt(Index);
		}
	}
	return Live;
}

// During a batch only the dirty mark is set; EndBatchSelectOperation then sends one
// SelectionChangedEvent instead of one SelectObjectEvent per object.
void USelection::NoteChange(UObject* InObject)
{
	if (IsBatchSelecting())
	{
		bBatchDirty = true;
	}
	else
	{
		SelectObjectEvent.Broadcast(InObject);
	}
}

void USelection::Select(UObject* InObject)
{
	// Invalid objects and objects already selected are ignored, so nothing is added twice.
	if (!IsValid(InObject) || IsSelected(InObject))
	{
		return;
	}
	SelectedObjects.Add(InObject);
	NoteChange(InObject);
}

void USelection::Select(UObject* InObject, bool bSelect)
{
	if (bSelect)
	{
		Select(InObject);
	}
	else
	{
		Deselect(InObject);
	}
}

void USelection::Deselect(UObject* InObject)
{
	if (!InObject)
	{
		return;
	}
	const int32 Removed =
	    SelectedObjects.RemoveAll([InObject](const TWeakObjectPtr<UObject>& Entry) { return Entry.Get() == InObject; });
	if (Removed > 0)
	{
		NoteChange(InObject);
	}
}

void USelection::DeselectAll(UClass* InClass)
{
	bool bChanged = false;
	// Walks a copy of the live objects, so removing entries from SelectedObjects does not disturb
	// the loop; a null class matches every object.
	for (UObject* Object : LiveObjects())
	{
		if (!InClass || Object->IsA(InClass))
		{
			SelectedObjects.RemoveAll([Object](const TWeakObjectPtr<UObject>& Entry) { return Entry.Get() == Object; });
			bChanged = true;
		}
	}
	if (!bChanged)
	{
		return;
	}
	if (IsBatchSelecting())
	{
		bBatchDirty = true;
	}
	else
	{
		SelectionChangedEvent.Broadcast(this);
	}
}

bool USelection::IsSelected(const UObject* InObject) const
{
	if (!IsValid(InObject))
	{
		return false;
	}
	for (const TWeakObjectPtr<UObject>& Entry : SelectedObjects)
	{
		if (Entry.Get() == InObject)
		{
			return true;
		}
	}
	return false;
}

int32 USelection::Num() const
{
	return LiveObjects().Num();
}

UObject* USelection::GetSelectedObject(int32 InIndex) const
{
	const TArray<UObject*> Live = LiveObjects();
	// The index counts live objects only, in selection order; out of range gives null.
	return Live.IsValidIndex(InIndex) ? Live[InIndex] : nullptr;
}

void USelection::EndBatchSelectOperation(bool bNotify)
{
	// An End without a matching Begin is ignored; only the outermost End broadcasts.
	if (BatchDepth == 0)
	{
		return;
	}
	if (--BatchDepth > 0)
	{
		return;
	}
	if (bBatchDirty && bNotify)
	{
		SelectionChangedEvent.Broadcast(this);
	}
	// Cleared even when bNotify is false, so a change that was not reported is not broadcast by a
	// later batch.
	bBatchDirty = false;
}

FSelectionIterator::FSelectionIterator(USelection& InSelection)
{
	InSelection.GetSelectedObjects(Objects);
}
