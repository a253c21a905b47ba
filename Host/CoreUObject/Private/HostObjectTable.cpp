#include "HostObjectTable.h"

#include <algorithm>
#include <cwctype>

DEFINE_LOG_CATEGORY(LogUObjectGlobals);

namespace
{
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
		return FContext();
	}
	FContext Context = Stack.back();
	Stack.pop_back();
	return Context;
}

UObject*& FHostObjectTable::CurrentObject()
{
	thread_local UObject* Current = nullptr;
	return Current;
}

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
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = int32(Slots.size());
		Slots.emplace_back();
	}
	Slots[Index].Object = Object;
	Slots[Index].Serial = NextSerial++;
	Slots[Index].CreationOrder = NextCreationOrder++;
	IndexByAddress[Object] = Index;

	Object->InternalIndex = Index;
	Object->ClassPrivate = Context.Class;
	Object->OuterPrivate = Context.Outer;
	Object->NamePrivate = Context.Name;
	Object->ObjectFlags = Context.Flags;
	if (!Context.Name.IsEmpty())
	{
		Names[NameKey(Context.Outer, Context.Name)] = Object;
	}
}

void FHostObjectTable::Unregister(UObject* Object)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const auto Found = IndexByAddress.find(Object);
	if (Found == IndexByAddress.end())
	{
		return;
	}
	const int32 Index = Found->second;
	IndexByAddress.erase(Found);
	Slots[Index] = FSlot();
	FreeSlots.push_back(Index);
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
	Object->NamePrivate = NewName;
	Object->OuterPrivate = NewOuter;
	Names[NewKey] = Object;
	return true;
}

UObject* FHostObjectTable::GetBySlot(int32 Index, int32 Serial, bool bEvenIfGarbage)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	if (Index < 0 || Index >= int32(Slots.size()) || Slots[Index].Serial != Serial || !Slots[Index].Object)
	{
		return nullptr;
	}
	UObject* Object = Slots[Index].Object;
	return (bEvenIfGarbage || !Object->IsGarbage()) ? Object : nullptr;
}

int32 FHostObjectTable::GetSerial(int32 Index)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return (Index >= 0 && Index < int32(Slots.size())) ? Slots[Index].Serial : 0;
}

bool FHostObjectTable::IsInTable(const void* Address)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return IndexByAddress.find(Address) != IndexByAddress.end();
}

std::vector<UObject*> FHostObjectTable::Snapshot()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	std::vector<const FSlot*> Live;
	for (const FSlot& Slot : Slots)
	{
		if (Slot.Object)
		{
			Live.push_back(&Slot);
		}
	}
	std::sort(Live.begin(), Live.end(),
	          [](const FSlot* A, const FSlot* B) { return A->CreationOrder < B->CreationOrder; });
	std::vector<UObject*> Result;
	Result.reserve(Live.size());
	for (const FSlot* Slot : Live)
	{
		Result.push_back(Slot->Object);
	}
	return Result;
}

int32 FHostObjectTable::Num()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return int32(IndexByAddress.size());
}
