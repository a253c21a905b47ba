/*
 * Records undo state for objects: SaveObject snapshots an object's transactional properties into a
 * raw buffer sized to its class, once per object per transaction. Apply swaps each object's live
 * values and garbage flag with its snapshot, so calling it again redoes what it undid. Undo visits
 * records newest first, and every PreEditUndo runs before any value changes, every PostEditUndo
 * after all have changed.
 */
#include "Editor/Transactor.h"

#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <new>

namespace
{
	uint8* AllocateSaved(const UClass* Class)
	{
		// At least one byte is requested, so a class with no properties still gets a buffer; it
		// must be freed through ReleaseSaved with the same alignment.
		return static_cast<uint8*>(::operator new(size_t(std::max(Class->GetPropertiesSize(), 1)),
		                                          std::align_val_t(alignof(std::max_align_t))));
	}

	void ReleaseSaved(uint8* Saved)
	{
		::operator delete(Saved, std::align_val_t(alignof(std::max_align_t)));
	}
} // namespace

UTransactor::~UTransactor() = default;

FTransaction::FTransaction(const FTransactionContext& InContext) : Context(InContext) {}

FTransaction::~FTransaction()
{
	for (FRecord& Record : Records)
	{
		FreeSaved(Record);
	}
}

void FTransaction::SaveObject(UObject* Object)
{
	// Only the first save of an object in a transaction counts, so the record holds its state from
	// before the first change.
	if (!Object || !Object->GetClass() || ContainsObject(Object))
	{
		return;
	}
	FRecord Record;
	Record.Object = Object;
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		if (!It->HasAnyPropertyFlags(CPF_NonTransactional))
		{
			Record.Properties.push_back(*It);
		}
	}
	Record.bGarbage = Object->IsGarbage();
	Record.Saved = AllocateSaved(Object->GetClass());
	Capture(Record, Record.Saved);
	Records.push_back(std::move(Record));
}

void FTransaction::Capture(FRecord& Record, uint8* Into)
{
	for (FProperty* Property : Record.Properties)
	{
		void* Value = Property->ContainerPtrToValuePtr<void>(Into);
		// The buffer is raw memory, so each value is constructed before it is copied into.
		Property->InitializeValue(Value);
		Property->CopyCompleteValue(Value, Property->ContainerPtrToValuePtr<void>(Record.Object));
	}
}

void FTransaction::FreeSaved(FRecord& Record)
{
	// A second call finds Saved null and does nothing.
	if (!Record.Saved)
	{
		return;
	}
	for (FProperty* Property : Record.Properties)
	{
		Property->DestroyValue(Property->ContainerPtrToValuePtr<void>(Record.Saved));
	}
	ReleaseSaved(Record.Saved);
	Record.Saved = nullptr;
}

void FTransaction::Apply()
{
	// bUndone false means this call undoes; true means it redoes in record order.
	const bool bUndoing = !bUndone;
	std::vector<FRecord*> Order;
	for (FRecord& Record : Records)
	{
		Order.push_back(&Record);
	}
	if (bUndoing)
	{
		std::reverse(Order.begin(), Order.end());
	}
	for (FRecord* Record : Order)
	{
		Record->Object->PreEditUndo();
	}
	for (FRecord* Record : Order)
	{
		// The current state becomes the record, so that the next Apply goes back to it.
		uint8* Current = AllocateSaved(Record->Object->GetClass());
		Capture(*Record, Current);
		for (FProperty* Property : Record->Properties)
		{
			Property->CopyCompleteValue(Property->ContainerPtrToValuePtr<void>(Record->Object),
			                            Property->ContainerPtrToValuePtr<void>(Record->Saved));
		}
		FreeSaved(*Record);
		Record->Saved = Current;

		const bool bWasGarbage = Record->Object->IsGarbage();
		if (Record->bGarbage)
		{
			Record->Object->MarkAsGarbage();
		}
		else
		{
			Record->Object->ClearGarbage();
		}
		Record->bGarbage = bWasGarbage;
	}
	for (FRecord* Record : Order)
	{
		Record->Object->PostEditUndo();
	}
	bUndone = bUndoing;
}

bool FTransaction::ContainsObject(const UObject* Object) const
{
	return std::any_of(Records.begin(), Records.end(),
	                   [Object](const FRecord& Record) { return Record.Object == Object; });
}

void FTransaction::RemoveRecords(int32 Count)
{
	// Trims from the newest end; a Count at or above the size keeps every record.
	while (int32(Records.size()) > Count)
	{
		FreeSaved(Records.back());
		Records.pop_back();
	}
}

void FTransaction::AddReferencedObjects(FReferenceCollector& Collector)
{
	// Turned off while adding so the collector keeps these pointers rather than clearing them.
	Collector.AllowEliminatingReferences(false);
	for (FRecord& Record : Records)
	{
		Collector.AddReferencedObject(Record.Object);
	}
	Collector.AddReferencedObject(Context.PrimaryObject);
	Collector.AllowEliminatingReferences(true);
}
