#pragma once

// The table of live objects: slots for weak pointers, the name index per outer, and the context of
// the object under construction.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

DECLARE_LOG_CATEGORY_EXTERN(LogUObjectGlobals, Log, All);

/** Every live object, by slot, by name inside its outer and by address. */
struct FHostObjectTable
{
	static FHostObjectTable& Get();

	/** What StaticConstructObject hands to the UObject constructor. */
	struct FContext
	{
		UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FString Name;
		EObjectFlags Flags = RF_NoFlags;
	};
	/** Sets the context for the next UObject constructor on this thread. */
	static void PushContext(const FContext& Context);
	/** Called by the UObject constructor: takes the context (an empty one when none was pushed). */
	static FContext PopContext();
	/** The object whose UObject part was constructed last on this thread (for FObjectInitializer::Get). */
	static UObject*& CurrentObject();

	void Register(UObject* Object, const FContext& Context);
	void Unregister(UObject* Object);
	/** The live object named Name (ignoring case) inside Outer (null: top-level objects). */
	UObject* FindByName(const UObject* Outer, const FString& Name, bool bIncludeGarbage = false);
	/** Moves an object to a new name and outer; false when the name is taken. */
	bool Rename(UObject* Object, const FString& NewName, UObject* NewOuter);
	UObject* GetBySlot(int32 Index, int32 Serial, bool bEvenIfGarbage);
	int32 GetSerial(int32 Index);
	/** Whether Address is an object in the table (garbage included). */
	bool IsInTable(const void* Address);
	/** Sets the class of an object made before its class existed (start-up of the type registry). */
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	/** All live objects in creation order. */
	std::vector<UObject*> Snapshot();
	int32 Num();

	std::recursive_mutex Mutex;

private:
	struct FSlot
	{
		UObject* Object = nullptr;
		int32 Serial = 0;
		uint64 CreationOrder = 0;
	};
	static std::wstring NameKey(const UObject* Outer, const FString& Name);

	std::vector<FSlot> Slots;
	std::vector<int32> FreeSlots;
	int32 NextSerial = 1;
	uint64 NextCreationOrder = 1;
	std::unordered_map<std::wstring, UObject*> Names;
	std::unordered_map<const void*, int32> IndexByAddress;
};
