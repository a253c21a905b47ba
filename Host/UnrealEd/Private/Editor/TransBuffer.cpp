/*
 * Keeps the undo history as a list of filed transactions; the last UndoCount of them are undone
 * and wait for redo. Begin and End nest: only the outermost Begin creates the active transaction
 * and publishes it through GUndo, and only the matching End files it. ActiveRecordCounts stores
 * the record count at each open level so that Cancel can roll back to one of them.
 */
#include "Editor/TransBuffer.h"

#include "UObject/GarbageCollection.h"

#define LOCTEXT_NAMESPACE "TransactionSystem"

UTransBuffer::~UTransBuffer()
{
	if (Active && GUndo == Active.Get())
	{
		GUndo = nullptr;
	}
}

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	const int32 Depth = ActiveCount;
	// ActiveCount is the nesting depth, and the Depth returned before the increment is the index
	// that Cancel takes.
	if (ActiveCount++ == 0)
	{
		// A new step makes the undone ones unreachable: redo history ends here.
		while (UndoCount > 0)
		{
			UndoBuffer.Pop();
			--UndoCount;
		}
		FTransactionContext Context;
		Context.Context = SessionContext ? FString(SessionContext) : FString(TEXT("UnrealEd"));
		Context.Title = Description;
		Active = MakeShared<FTransaction>(Context);
		GUndo = Active.Get();
	}
	// Holds one entry per open level, with the record count when that level began: an outer Begin
	// at 0 records and an inner one after 3 records give [0, 3].
	ActiveRecordCounts.Add(Active->GetRecordCount());
	return Depth;
}

int32 UTransBuffer::End()
{
	if (ActiveCount == 0)
	{
		return 0;
	}
	ActiveRecordCounts.Pop();
	if (--ActiveCount == 0)
	{
		GUndo = nullptr;
		// A transaction that recorded nothing has nothing to undo and is not filed.
		if (Active->GetRecordCount() > 0)
		{
			UndoBuffer.Add(Active.ToSharedRef());
		}
		Active.Reset();
	}
	return ActiveCount;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	if (ActiveCount == 0 || StartIndex < 0 || StartIndex >= ActiveCount)
	{
		return;
	}
	// Cancelling the outermost level drops the whole transaction without filing it.
	if (StartIndex == 0)
	{
		GUndo = nullptr;
		Active.Reset();
		ActiveRecordCounts.Empty();
		ActiveCount = 0;
		return;
	}
	// With counts [0, 3] and StartIndex 1, the records after the third are removed and the depth
	// becomes 1.
	Active->RemoveRecords(ActiveRecordCounts[StartIndex]);
	ActiveRecordCounts.SetNum(StartIndex);
	ActiveCount = StartIndex;
}

void UTransBuffer::SetPrimaryUndoObject(UObject* Object)
{
	if (Active)
	{
		Active->SetPrimaryObject(Object);
	}
}

void UTransBuffer::Reset(const FText& Reason)
{
	// Reset may run only with no transaction open; the editor session ends any open ones before
	// calling it.
	check(ActiveCount == 0);
	UndoBuffer.Empty();
	UndoCount = 0;
}

bool UTransBuffer::CanUndo(FText* Text)
{
	if (ActiveCount > 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("ActiveTransaction", "Cannot undo while a transaction is pending.");
		}
		return false;
	}
	if (UndoBuffer.Num() == UndoCount)
	{
		if (Text)
		{
			*Text = LOCTEXT("NothingToUndo", "Nothing to undo.");
		}
		return false;
	}
	return true;
}

bool UTransBuffer::CanRedo(FText* Text)
{
	if (ActiveCount > 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("ActiveTransactionRedo", "Cannot redo while a transaction is pending.");
		}
		return false;
	}
	if (UndoCount == 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("NothingToRedo", "Nothing to redo.");
		}
		return false;
	}
	return true;
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
	{
		return false;
	}
	// The newest entry that is not yet undone sits just before the undone tail: with 5 filed and
	// UndoCount 0, index 4 is applied and UndoCount becomes 1.
	const int32 Index = UndoBuffer.Num() - ++UndoCount;
	TSharedRef<FTransaction> Transaction = UndoBuffer[Index];
	Transaction->Apply();
	if (!bCanRedo)
	{
		// Without redo, the undone transaction is removed and the count restored, so it leaves the
		// history entirely.
		UndoBuffer.RemoveAt(Index);
		--UndoCount;
	}
	return true;
}

bool UTransBuffer::Redo()
{
	if (!CanRedo())
	{
		return false;
	}
	// Redoes the oldest undone entry: with 5 filed and UndoCount 2, index 3 is applied and
	// UndoCount becomes 1.
	TSharedRef<FTransaction> Transaction = UndoBuffer[UndoBuffer.Num() - UndoCount--];
	Transaction->Apply();
	return true;
}

const FTransaction* UTransBuffer::GetTransaction(int32 QueueIndex) const
{
	return UndoBuffer.IsValidIndex(QueueIndex) ? &UndoBuffer[QueueIndex].Get() : nullptr;
}

FTransactionContext UTransBuffer::GetUndoContext(bool bCheckWhetherUndoPossible)
{
	// Even when the check is skipped, an empty context comes back when every filed entry is
	// already undone.
	if ((bCheckWhetherUndoPossible && !CanUndo()) || UndoBuffer.Num() == UndoCount)
	{
		return FTransactionContext();
	}
	return UndoBuffer[UndoBuffer.Num() - UndoCount - 1]->GetContext();
}

FTransactionContext UTransBuffer::GetRedoContext()
{
	if (!CanRedo())
	{
		return FTransactionContext();
	}
	return UndoBuffer[UndoBuffer.Num() - UndoCount]->GetContext();
}

void UTransBuffer::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	UTransBuffer* This = static_cast<UTransBuffer*>(InThis);
	for (const TSharedRef<FTransaction>& Transaction : This->UndoBuffer)
	{
		Transaction->AddReferencedObjects(Collector);
	}
	if (This->Active)
	{
		This->Active->AddReferencedObjects(Collector);
	}
}

#undef LOCTEXT_NAMESPACE
