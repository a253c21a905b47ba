/*
 * Weak references keep an object's table slot plus the serial read at Set time, and resolve both
 * through the host object table on each Get.
 */
#include "UObject/WeakObjectPtr.h"

#include "HostObjectTable.h"

void FWeakObjectPtr::Set(const UObject* Object)
{
	if (!Object)
	{
		Reset();
		return;
	}
	ObjectIndex = Object->GetUniqueID();
	ObjectSerialNumber = FHostObjectTable::Get().GetSerial(ObjectIndex);
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	return ObjectIndex < 0 ? nullptr
	                       : FHostObjectTable::Get().GetBySlot(ObjectIndex, ObjectSerialNumber, bEvenIfGarbage);
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage) const
{
	// A negative index means never set, so never stale; passing !bIncludingGarbage to Get makes
	// garbage objects count as stale.
	return ObjectIndex >= 0 && Get(!bIncludingGarbage) == nullptr;
}
