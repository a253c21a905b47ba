// The editor engine's class in "/Script/UnrealEd", and the editor global.

#include "Editor.h"

#include "Editor/TransBuffer.h"
#include "GameFramework/Actor.h"
#include "Engine/World.h"
#include "Host/HostReflection.h"
#include "Selection.h"

// Null when no editor engine exists, so code that reads it, such as the screenshot path, checks
// for null first.
UEditorEngine* GEditor = nullptr;

UEditorEngine::~UEditorEngine() = default;

TSharedRef<FTimerManager> UEditorEngine::GetTimerManager()
{
	// Created on the first request, so this never returns an empty reference; the editor session
	// resets it at shutdown, and the next call makes a fresh one.
	if (!TimerManager)
	{
		TimerManager = MakeShared<FTimerManager>();
	}
	return TimerManager.ToSharedRef();
}

UEditorSubsystem* UEditorEngine::GetEditorSubsystemBase(UClass* SubsystemClass) const
{
	return Cast<UEditorSubsystem>(EditorSubsystemCollection.GetSubsystemInternal(SubsystemClass));
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	// Without a transaction buffer every transaction call does nothing: Begin returns INDEX_NONE,
	// End returns 0, and Undo and Redo return false.
	if (!Trans)
	{
		return INDEX_NONE;
	}
	// The index is the nesting depth before this Begin, 0 for the outermost one, and
	// CancelTransaction takes it to roll back to that point.
	const int32 Index = Trans->Begin(TransactionContext, Description);
	if (PrimaryObject)
	{
		Trans->SetPrimaryUndoObject(PrimaryObject);
	}
	return Index;
}

int32 UEditorEngine::BeginTransaction(const FText& Description)
{
	return BeginTransaction(nullptr, Description, nullptr);
}

int32 UEditorEngine::EndTransaction()
{
	// Returns the depth left after closing one level; 0 means the outermost transaction has
	// closed.
	return Trans ? Trans->End() : 0;
}

void UEditorEngine::CancelTransaction(int32 Index)
{
	if (Trans)
	{
		Trans->Cancel(Index);
	}
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	return Trans && Trans->Undo(bCanRedo);
}

bool UEditorEngine::RedoTransaction()
{
	return Trans && Trans->Redo();
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	if (Trans)
	{
		Trans->Reset(Reason);
	}
}

bool UEditorEngine::IsTransactionActive() const
{
	return Trans && Trans->IsActive();
}

int32 UEditorEngine::GetSelectedActorCount() const
{
	return SelectedActors ? SelectedActors->Num() : 0;
}

FSelectionIterator UEditorEngine::GetSelectedActorIterator() const
{
	// With no selection object, the class default USelection is iterated instead, so callers
	// always get an iterator.
	return SelectedActors ? FSelectionIterator(*SelectedActors) : FSelectionIterator(*GetMutableDefault<USelection>());
}

void UEditorEngine::SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden,
                                bool bForceRefresh)
{
	if (!SelectedActors || !IsValid(Actor))
	{
		return;
	}
	bool bChanged = false;
	// Acts only when the state would change; a hidden actor is selected only with
	// bSelectEvenIfHidden, but deselection is never blocked.
	if (bInSelected != SelectedActors->IsSelected(Actor))
	{
		const bool bHidden = Actor->IsTemporarilyHiddenInEditor(true);
		if (!bInSelected || !bHidden || bSelectEvenIfHidden)
		{
			SelectedActors->Select(Actor, bInSelected);
			bChanged = true;
		}
	}
	// bForceRefresh broadcasts even when nothing changed, and bNotify false suppresses the
	// broadcast in either case.
	if ((bChanged || bForceRefresh) && bNotify)
	{
		NoteSelectionChange();
	}
}

void UEditorEngine::SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors)
{
	// With nothing selected there is nothing to deselect and no notification.
	if (!SelectedActors || SelectedActors->Num() == 0)
	{
		return;
	}
	// One notification for the whole change, not one per actor.
	SelectedActors->BeginBatchSelectOperation();
	SelectedActors->DeselectAll();
	SelectedActors->EndBatchSelectOperation(false);
	if (bNoteSelectionChange)
	{
		NoteSelectionChange();
	}
}

void UEditorEngine::NoteSelectionChange(bool bNotify)
{
	if (bNotify && SelectedActors)
	{
		USelection::SelectionChangedEvent.Broadcast(SelectedActors);
	}
}

void UEditorEngine::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UEditorEngine* This = static_cast<UEditorEngine*>(InThis);
	UWorld* World = This->EditorWorldContext.World();
	Collector.AddReferencedObject(World, InThis);
	// The collector takes World by reference, so storing it back keeps the context in step with
	// whatever the collector left there.
	This->EditorWorldContext.SetCurrentWorld(World);
	Collector.AddReferencedObject(This->Trans, InThis);
	Collector.AddReferencedObject(This->SelectedActors, InThis);
}

namespace
{
	void RegisterUnrealEdClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEditorEngine>(TEXT("EditorEngine"));
		// CLASS_Transient marks objects of these classes as not saved with packages.
		Package.Class<UTransBuffer>(TEXT("TransBuffer")).Flags(CLASS_Transient);
		Package.Class<USelection>(TEXT("Selection")).Flags(CLASS_Transient);
	}

	FHostTypeRegistration GRegisterUnrealEdClasses(TEXT("/Script/UnrealEd"), &RegisterUnrealEdClasses);
} // namespace
