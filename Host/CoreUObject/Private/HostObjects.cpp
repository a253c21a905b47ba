#include "Host/HostObjects.h"

#include "HostObjectTable.h"
#include "UObject/Class.h"

#include <algorithm>

int32 FHostObjects::CollectGarbage()
{
	FHostObjectTable& Table = FHostObjectTable::Get();
	std::lock_guard<std::recursive_mutex> Lock(Table.Mutex);
	const std::vector<UObject*> Objects = Table.Snapshot();

	// Type descriptions and class default objects are never collected: their code may live in a
	// library that is being unloaded.
	auto IsProtected = [](const UObject* Object)
	{ return Object->IsRooted() || Object->IsA(UField::StaticClass()) || Object->HasAnyFlags(RF_ClassDefaultObject); };

	std::vector<std::pair<int32, UObject*>> Doomed;
	for (UObject* Object : Objects)
	{
		if (IsProtected(Object))
		{
			continue;
		}
		int32 Depth = 0;
		bool bDoomed = false;
		for (const UObject* Current = Object; Current; Current = Current->GetOuter(), ++Depth)
		{
			bDoomed = bDoomed || Current->IsGarbage();
		}
		if (bDoomed)
		{
			Doomed.emplace_back(Depth, Object);
		}
	}
	// Inner objects go before their outers so that nothing points at a deleted outer.
	std::stable_sort(Doomed.begin(), Doomed.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
	for (const auto& Entry : Doomed)
	{
		Entry.second->BeginDestroy();
	}
	for (const auto& Entry : Doomed)
	{
		delete Entry.second;
	}
	return int32(Doomed.size());
}

int32 FHostObjects::GetObjectCount()
{
	return FHostObjectTable::Get().Num();
}
