#pragma once

// The editor's undo history (GEditor->Trans).

#include "CoreMinimal.h"
#include "Editor/Transactor.h"
#include "Templates/SharedPointer.h"

/** A linear undo history: a new transaction drops the ones that were undone. */
class UNREALED_API UTransBuffer : public UTransactor
{
	HOST_DECLARE_CLASS(UTransBuffer, UTransactor)

public:
	UTransBuffer() = default;
	~UTransBuffer() override;

	int32 Begin(const TCHAR* SessionContext, const FText& Description) override;
	int32 End() override;
	void Cancel(int32 StartIndex = 0) override;
	void SetPrimaryUndoObject(UObject* Object) override;
	void Reset(const FText& Reason) override;
	bool CanUndo(FText* Text = nullptr) override;
	bool CanRedo(FText* Text = nullptr) override;
	bool Undo(bool bCanRedo = true) override;
	bool Redo() override;
	bool IsActive() override { return ActiveCount > 0; }
	int32 GetQueueLength() const override { return UndoBuffer.Num(); }
	const FTransaction* GetTransaction(int32 QueueIndex) const override;
	FTransactionContext GetUndoContext(bool bCheckWhetherUndoPossible = true) override;
	FTransactionContext GetRedoContext() override;

	/** Keeps every object recorded in the history alive. */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	/** How many transactions at the end of the history are undone (Redo brings them back). */
	int32 UndoCount = 0;

private:
	TArray<TSharedRef<FTransaction>> UndoBuffer;
	/** The transaction being recorded while ActiveCount > 0. */
	TSharedPtr<FTransaction> Active;
	int32 ActiveCount = 0;
	/** Records of the active transaction when each nesting level opened. */
	TArray<int32> ActiveRecordCounts;
};
