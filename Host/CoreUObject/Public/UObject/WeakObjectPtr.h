#pragma once

// Weak references to objects: they read as null once the object is marked as garbage or destroyed.
// Reading one takes no lock and is safe from any thread while no garbage collection runs; the object
// it gives stays valid until the game thread's next collection (UObject/GarbageCollection.h).

#include "CoreMinimal.h"

class UObject;

/** A weak reference to an object (its table slot and serial number). */
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { Set(Object); }

	void Set(const UObject* Object);
	void Reset()
	{
		ObjectIndex = -1;
		ObjectSerialNumber = 0;
	}
	/** The object, or null when it was destroyed or (unless bEvenIfGarbage) marked as garbage. */
	UObject* Get(bool bEvenIfGarbage = false) const;
	bool IsValid(bool bEvenIfGarbage = false) const { return Get(bEvenIfGarbage) != nullptr; }
	/** Whether it once pointed at an object that is now gone. */
	bool IsStale(bool bIncludingGarbage = true) const;
	/** Whether it was never set (or was reset). */
	bool IsExplicitlyNull() const { return ObjectIndex < 0; }

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
	{
		return HashCombine(uint32(Ptr.ObjectIndex), uint32(Ptr.ObjectSerialNumber));
	}

private:
	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};
