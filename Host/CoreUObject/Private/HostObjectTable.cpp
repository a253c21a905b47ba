/*
 * Keeps the table of live objects that weak pointers, name lookups and outer/inner queries rely
 * on. Register gives an object a slot, reusing freed slots before growing into new chunks. It also
 * gives the object a fresh serial, a rising creation order, an entry in the case-insensitive name
 * index of its outer and a place in its outer's inner list. Unregister undoes each of these.
 * Construction settings reach Register through a per-thread stack: PushContext before a
 * constructor runs, PopContext inside it. Every method here that reads or changes the maps takes
 * the recursive Mutex.
 */
#include "HostObjectTable.h"

#include <algorithm>
#include <cwctype>

DEFINE_LOG_CATEGORY(LogUObjectGlobals);

namespace
{
	// Each thread has its own stack, so contexts pushed on one thread are never popped on another,
	// and nested pushes come back last-in, first-out.
	std::vector<FHostObjectTable::FContext>& ContextStack()
	{
		thread_local std::vector<FHostObjectTable::FContext> Stack;
		return Stack;
	}
} // namespace

FHostObjectTable& FHostObjectTable::Get()
{
	// Never destroyed: objects may still be deleted while static destructors run.
	static FHostObjectTable* Table = new FHostObjectTable();
	return *Table;
}

void FHostObjectTable::PushContext(const FContext& Context)
{
	ContextStack().push_back(Context);
}

FHostObjectTable::FContext FHostObjectTable::PopContext()
{
	std::vector<FContext>& Stack = ContextStack();
	if (Stack.empty())
	{
		// With nothing pushed, the result has a null class and outer, an empty name and
		// RF_NoFlags.
		return FContext();
	}
	FContext Context = Stack.back();
	Stack.pop_back();
	return Context;
}

// Returned by reference so callers both read and set the per-thread value.
UObject*& FHostObjectTable::CurrentObject()
{
	thread_local UObject* Current = nullptr;
	return Current;
}

// The key is the outer's address in decimal, a bar, then the lowercased name. An outer at address
// 4096 with the name "Foo" gives L"4096|foo", and a null outer gives "0|…". Names are therefore
// unique per outer and compared without case.
std::wstring FHostObjectTable::NameKey(const UObject* Outer, const FString& Name)
{
	std::wstring Key = std::to_wstring(reinterpret_cast<UPTRINT>(Outer));
	Key += L'|';
	for (int32 Index = 0; Index < Name.Len(); ++Index)
	{
		Key += wchar_t(std::towlower((*Name)[Index]));
	}
	return Key;
}

void FHostObjectTable::Register(UObject* Object, const FContext& Context)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	int32 Index;
	// The most recently freed slot is reused first; new slots are added only when none is free.
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = NumSlots.load();
		checkf(Index < MaxChunks * ChunkSize, TEXT("The object table is full"));
		// Index >> ChunkBits picks the chunk: index 65536 lands in chunk 1, slot 0. A chunk is
		// allocated when the first index falling in it is used.
		if (!Chunks[Index >> ChunkBits].load())
		{
			Chunks[Index >> ChunkBits].store(new FSlot[ChunkSize], std::memory_order_release);
		}
		// NumSlots grows only after the chunk is stored, so FindSlot never sees a count that
		// covers a null chunk.
		NumSlots.store(Index + 1, std::memory_order_release);
	}
	FSlot& Slot = SlotAt(Index);
	// A reused slot gets a new, higher order, so order follows registration time, not slot index.
	Slot.CreationOrder = NextCreationOrder++;
	Slot.Object.store(Object, std::memory_order_release);
	// The serial is published after the object. Serials start at 1 and never repeat, so a weak
	// pointer holding a reused slot's earlier serial resolves to null, and 0 can mark a free slot.
	Slot.Serial.store(NextSerial++, std::memory_order_release);
	IndexByAddress[Object] = Index;

	Object->InternalIndex = Index;
	Object->ClassPrivate = Context.Class;
	Object->OuterPrivate = Context.Outer;
	Object->NamePrivate = Context.Name;
	Object->ObjectFlags = Context.Flags;
	// Unnamed objects get no name entry. A named one replaces whatever held the same key.
	if (!Context.Name.IsEmpty())
	{
		Names[NameKey(Context.Outer, Context.Name)] = Object;
	}
	AddInner(Object);
}

// Callers hold Mutex. Objects with a null outer are listed under the null key.
void FHostObjectTable::AddInner(UObject* Object)
{
	Inners[Object->OuterPrivate].push_back(Object);
}

// Looks the list up by the object's current outer, so it must run before OuterPrivate changes. An
// emptied list is dropped so the map keeps no empty outers.
void FHostObjectTable::RemoveInner(UObject* Object)
{
	const auto Found = Inners.find(Object->OuterPrivate);
	if (Found == Inners.end())
	{
		return;
	}
	std::vector<UObject*>& List = Found->second;
	List.erase(std::remove(List.begin(), List.end(), Object), List.end());
	if (List.empty())
	{
		Inners.erase(Found);
	}
}

std::vector<UObject*> FHostObjectTable::InnersOf(const UObject* Outer)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const auto Found = Inners.find(Outer);
	if (Found == Inners.end())
	{
		return {};
	}
	// The list is copied, so the caller can iterate while objects are created or destroyed.
	std::vector<UObject*> Result = Found->second;
	// A renamed object joins its new outer's list at the end, so creation order is restored here.
	std::stable_sort(Result.begin(), Result.end(),
	                 [this](const UObject* A, const UObject* B)
	                 { return SlotAt(A->InternalIndex).CreationOrder < SlotAt(B->InternalIndex).CreationOrder; });
	return Result;
}

void FHostObjectTable::Unregister(UObject* Object)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const auto Found = IndexByAddress.find(Object);
	if (Found == IndexByAddress.end())
	{
		// An address that is not registered, or was already unregistered, is ignored.
		return;
	}
	const int32 Index = Found->second;
	IndexByAddress.erase(Found);
	FSlot& Slot = SlotAt(Index);
	// The serial goes first: a reader that still sees the old serial then finds no object.
	Slot.Serial.store(0, std::memory_order_release);
	Slot.Object.store(nullptr, std::memory_order_release);
	Slot.CreationOrder = 0;
	FreeSlots.push_back(Index);
	RemoveInner(Object);
	// The name entry is removed only if it still points at this object, since a later Register may
	// have taken the key.
	if (!Object->NamePrivate.IsEmpty())
	{
		const auto Named = Names.find(NameKey(Object->OuterPrivate, Object->NamePrivate));
		if (Named != Names.end() && Named->second == Object)
		{
			Names.erase(Named);
		}
	}
}

UObject* FHostObjectTable::FindByName(const UObject* Outer, const FString& Name, bool bIncludeGarbage)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const auto Found = Names.find(NameKey(Outer, Name));
	if (Found == Names.end() || (!bIncludeGarbage && Found->second->IsGarbage()))
	{
		return nullptr;
	}
	return Found->second;
}

// Only another object holding the new key blocks a rename; an object may take its own name again,
// in any case. The old key is erased before the name and outer change, because it is derived from
// them.
bool FHostObjectTable::Rename(UObject* Object, const FString& NewName, UObject* NewOuter)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const std::wstring NewKey = NameKey(NewOuter, NewName);
	const auto Existing = Names.find(NewKey);
	if (Existing != Names.end() && Existing->second != Object)
	{
		return false;
	}
	if (!Object->NamePrivate.IsEmpty())
	{
		const auto Old = Names.find(NameKey(Object->OuterPrivate, Object->NamePrivate));
		if (Old != Names.end() && Old->second == Object)
		{
			Names.erase(Old);
		}
	}
	RemoveInner(Object);
	Object->NamePrivate = NewName;
	Object->OuterPrivate = NewOuter;
	AddInner(Object);
	Names[NewKey] = Object;
	return true;
}

bool FHostObjectTable::IsInTable(const void* Address)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return IndexByAddress.find(Address) != IndexByAddress.end();
}

std::vector<UObject*> FHostObjectTable::Snapshot()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	std::vector<std::pair<uint64, UObject*>> Live;
	Live.reserve(IndexByAddress.size());
	const int32 Count = NumSlots.load();
	// Free slots hold a null object and are skipped. If objects in slots 0, 1 and 2 have orders 1,
	// 2 and 3, and slot 1 is freed and reused (order 4), the result lists slot 0, slot 2, then
	// slot 1.
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FSlot& Slot = SlotAt(Index);
		if (UObject* Object = Slot.Object.load(std::memory_order_relaxed))
		{
			Live.emplace_back(Slot.CreationOrder, Object);
		}
	}
	std::sort(Live.begin(), Live.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
	std::vector<UObject*> Result;
	Result.reserve(Live.size());
	for (const auto& Entry : Live)
	{
		Result.push_back(Entry.second);
	}
	return Result;
}

int32 FHostObjectTable::Num()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return int32(IndexByAddress.size());
}
