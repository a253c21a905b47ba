#pragma once

// The editor's selection: an ordered set of objects (the selected actors), with the change events
// the editor's panels listen to.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtrTemplates.h"

/**
 * A set of selected objects in selection order. Objects are held weakly: one that is destroyed or
 * collected drops out of the set by itself.
 */
class UNREALED_API USelection : public UObject
{
	HOST_DECLARE_CLASS(USelection, UObject)

public:
	USelection() = default;
	~USelection() override;

	DECLARE_EVENT_OneParam(USelection, FOnSelectionChanged, UObject*);
	/** A set changed as a whole (the set is the argument): a selection was noted, cleared or a batch ended. */
	static FOnSelectionChanged SelectionChangedEvent;
	/** One object was selected or deselected outside a batch (the object is the argument). */
	static FOnSelectionChanged SelectObjectEvent;

	/** Adds an object at the end; nothing when it is null, not valid or already selected. */
	void Select(UObject* InObject);
	/** Selects or deselects an object. */
	void Select(UObject* InObject, bool bSelect);
	/** Removes an object; nothing when it is not selected. */
	void Deselect(UObject* InObject);
	/** Removes every object (every object of a class, when one is given). */
	void DeselectAll(UClass* InClass = nullptr);
	/** Whether an object is in the set. */
	bool IsSelected(const UObject* InObject) const;
	/** How many live objects the set holds. */
	int32 Num() const;
	/** The live object at an index, in selection order; null outside the range. */
	UObject* GetSelectedObject(int32 InIndex) const;
	/** The live objects that are a T, in selection order; returns their count. */
	template <class T> int32 GetSelectedObjects(TArray<T*>& OutSelectedObjects)
	{
		return GatherSelectedObjects(OutSelectedObjects);
	}
	/** How many selected objects are a T. */
	template <class T> int32 CountSelections() const
	{
		TArray<T*> Objects;
		return GatherSelectedObjects(Objects);
	}
	/** The first selected object that is a T; null when none. */
	template <class T> T* GetTop() const
	{
		TArray<T*> Objects;
		return GatherSelectedObjects(Objects) > 0 ? Objects[0] : nullptr;
	}

	/** Holds the change events back until the matching End; batches nest. */
	void BeginBatchSelectOperation() { ++BatchDepth; }
	/** Ends a batch; when the last one ends after a change, SelectionChangedEvent runs (if bNotify). */
	void EndBatchSelectOperation(bool bNotify = true);
	bool IsBatchSelecting() const { return BatchDepth > 0; }

private:
	/** Runs SelectObjectEvent for one object, or marks the open batch as changed. */
	void NoteChange(UObject* InObject);
	/** The live objects in selection order (stale entries are dropped on the way). */
	TArray<UObject*> LiveObjects() const;
	template <class T> int32 GatherSelectedObjects(TArray<T*>& OutSelectedObjects) const
	{
		OutSelectedObjects.Empty();
		for (UObject* Object : LiveObjects())
		{
			if (Object->IsA(T::StaticClass()))
			{
				OutSelectedObjects.Add(static_cast<T*>(Object));
			}
		}
		return OutSelectedObjects.Num();
	}

	mutable TArray<TWeakObjectPtr<UObject>> SelectedObjects;
	int32 BatchDepth = 0;
	bool bBatchDirty = false;
};

/** Walks a selection's live objects in selection order (the list is taken when it is made). */
class UNREALED_API FSelectionIterator
{
public:
	explicit FSelectionIterator(USelection& InSelection);

	explicit operator bool() const { return Index < Objects.Num(); }
	FSelectionIterator& operator++()
	{
		++Index;
		return *this;
	}
	UObject* operator*() const { return Objects[Index]; }
	UObject* operator->() const { return Objects[Index]; }
	void Reset() { Index = 0; }

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};
