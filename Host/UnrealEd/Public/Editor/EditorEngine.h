#pragma once

// The editor engine: owns the editor subsystems and the editor world context.

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "EditorSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "Templates/SharedPointer.h"
#include "TimerManager.h"
#include "UObject/ObjectPtr.h"

class AActor;
class FEditorViewportClient;
class FSelectionIterator;
class UTransactor;
class USelection;

/** The engine while the editor runs (GEditor). Host/HostEditor.h starts and stops it. */
class UNREALED_API UEditorEngine : public UEngine
{
	HOST_DECLARE_CLASS(UEditorEngine, UEngine)

public:
	UEditorEngine() = default;
	~UEditorEngine() override;

	/** The editor subsystem of class TSubsystemClass; null when none was created. */
	template <class TSubsystemClass> TSubsystemClass* GetEditorSubsystem() const
	{
		return EditorSubsystemCollection.GetSubsystem<TSubsystemClass>();
	}

	/** The editor subsystem of that class (or derived from it); null when none was created. */
	UEditorSubsystem* GetEditorSubsystemBase(UClass* SubsystemClass) const;

	/** The context of the world the editor shows; its World() may be null. */
	FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false) { return EditorWorldContext; }

	/** The editor's timers (next-tick work of editor panels); they live as long as this editor. */
	TSharedRef<FTimerManager> GetTimerManager();

	/** Every editor viewport client alive (level viewports and others), in the order they were made. */
	const TArray<FEditorViewportClient*>& GetAllViewportClients();

	/** The undo history. */
	TObjectPtr<UTransactor> Trans;
	/** Opens an undo transaction (or joins the open one); returns the index to cancel it with. */
	int32 BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject);
	int32 BeginTransaction(const FText& Description);
	/** Closes what the matching BeginTransaction opened; returns the levels still open. */
	int32 EndTransaction();
	/** Drops what was recorded since the BeginTransaction that returned Index (the changes stay). */
	void CancelTransaction(int32 Index);
	/** Undoes the last transaction; false when there is none (or one is open). */
	bool UndoTransaction(bool bCanRedo = true);
	/** Redoes the last undone transaction; false when there is none. */
	bool RedoTransaction();
	/** Empties the undo history. */
	void ResetTransaction(const FText& Reason);
	/** Whether a transaction is open. */
	bool IsTransactionActive() const;

	/** The selected actors, in selection order. */
	USelection* GetSelectedActors() const { return SelectedActors; }
	/** How many actors are selected. */
	int32 GetSelectedActorCount() const;
	/** Walks the selected actors in selection order. */
	FSelectionIterator GetSelectedActorIterator() const;
	/**
	 * Selects or deselects an actor. A hidden actor is not selected unless bSelectEvenIfHidden. When
	 * the selection changed (or bForceRefresh) and bNotify, NoteSelectionChange runs.
	 */
	void SelectActor(AActor* Actor, bool bInSelected, bool bNotify, bool bSelectEvenIfHidden = false,
	                 bool bForceRefresh = false);
	/** Deselects every actor; NoteSelectionChange runs when something was selected and bNoteSelectionChange. */
	void SelectNone(bool bNoteSelectionChange, bool bDeselectBSPSurfs, bool WarnAboutManyActors = true);
	/** Tells the editor's panels that the actor selection changed (USelection::SelectionChangedEvent). */
	void NoteSelectionChange(bool bNotify = true);

	/** Keeps the editor world, the subsystems and the undo history alive. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	friend class FHostEditor;

	FSubsystemCollection<UEditorSubsystem> EditorSubsystemCollection;
	FWorldContext EditorWorldContext;
	TObjectPtr<USelection> SelectedActors;
	TSharedPtr<FTimerManager> TimerManager;
};
