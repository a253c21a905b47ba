#pragma once

// Undo transactions: FTransaction records the objects that one editor operation changed, and
// UTransactor is the history of transactions that the editor undoes and redoes (GEditor->Trans).
//
// An object is recorded when it is transactional (RF_Transactional) and either Modify is called on it
// or it is created while a transaction is open. The record is a copy of every reflected property
// (except CPF_NonTransactional ones) and of the object's garbage mark; an object created inside the
// transaction is recorded as garbage, so undoing the transaction removes it again and redoing it
// brings it back.

#include "CoreMinimal.h"
#include "Misc/ITransaction.h"
#include "UObject/Object.h"

#include <vector>

class FProperty;
class FReferenceCollector;

/** What the undo history shows of one transaction. */
struct ENGINE_API FTransactionContext
{
	/** Who opened it ("UnrealEd" unless a caller said otherwise). */
	FString Context;
	/** The description shown in the Edit menu ("Spawn Ostra Capture Marker"). */
	FText Title;
	/** The object the operation was mainly about, when the caller named one. */
	UObject* PrimaryObject = nullptr;
};

/** One undo step: the objects it changed, each with its state from before the change. */
class ENGINE_API FTransaction : public ITransaction
{
public:
	FTransaction(const FTransactionContext& InContext);
	~FTransaction() override;
	FTransaction(const FTransaction&) = delete;
	FTransaction& operator=(const FTransaction&) = delete;

	void SaveObject(UObject* Object) override;

	/**
	 * Swaps every recorded object's state with the recorded one, then calls PostEditUndo on each: the
	 * first call undoes the transaction, the next one redoes it, and so on.
	 */
	void Apply();

	const FTransactionContext& GetContext() const { return Context; }
	FText GetTitle() const { return Context.Title; }
	/** How many objects are recorded. */
	int32 GetRecordCount() const { return int32(Records.size()); }
	/** Whether the object is recorded. */
	bool ContainsObject(const UObject* Object) const;
	/** Names the object the transaction is mainly about (the first one named stays). */
	void SetPrimaryObject(UObject* Object)
	{
		if (!Context.PrimaryObject)
		{
			Context.PrimaryObject = Object;
		}
	}
	/** Drops the records after the first Count (a nested transaction that was cancelled). */
	void RemoveRecords(int32 Count);
	/** Keeps the recorded objects alive, garbage ones included (undo brings them back). */
	void AddReferencedObjects(FReferenceCollector& Collector);

private:
	struct FRecord
	{
		UObject* Object = nullptr;
		std::vector<FProperty*> Properties;
		bool bGarbage = false;
		uint8* Saved = nullptr;
	};
	static void Capture(FRecord& Record, uint8* Into);
	static void FreeSaved(FRecord& Record);

	FTransactionContext Context;
	std::vector<FRecord> Records;
	/** Whether the last Apply undid the transaction (records are applied in reverse then). */
	bool bUndone = false;
};

/** The undo history of the editor. */
class ENGINE_API UTransactor : public UObject
{
	HOST_DECLARE_CLASS(UTransactor, UObject)

public:
	~UTransactor() override;

	/** Opens a transaction, or joins the open one; returns the nesting depth it opened (0 for the outermost). */
	virtual int32 Begin(const TCHAR* SessionContext, const FText& Description) = 0;
	/** Closes the innermost open level; the outermost one files the transaction. Returns the levels left open. */
	virtual int32 End() = 0;
	/** Stops recording from the level StartIndex opened: its records are dropped (the changes stay). */
	virtual void Cancel(int32 StartIndex = 0) = 0;
	/** Names the object the open transaction is mainly about. */
	virtual void SetPrimaryUndoObject(UObject* Object) = 0;
	/** Empties the history. */
	virtual void Reset(const FText& Reason) = 0;
	/** Whether there is a transaction to undo; Text receives the reason when not. */
	virtual bool CanUndo(FText* Text = nullptr) = 0;
	virtual bool CanRedo(FText* Text = nullptr) = 0;
	/** Undoes the last transaction; with bCanRedo false it also leaves the history. */
	virtual bool Undo(bool bCanRedo = true) = 0;
	virtual bool Redo() = 0;
	/** Whether a transaction is open. */
	virtual bool IsActive() = 0;
	/** How many transactions the history holds (undone ones included). */
	virtual int32 GetQueueLength() const = 0;
	/** The transaction at an index of the history (0 is the oldest); null when out of range. */
	virtual const FTransaction* GetTransaction(int32 QueueIndex) const = 0;
	/** The transaction Undo would undo, and the one Redo would redo (empty contexts when none). */
	virtual FTransactionContext GetUndoContext(bool bCheckWhetherUndoPossible = true) = 0;
	virtual FTransactionContext GetRedoContext() = 0;
};
