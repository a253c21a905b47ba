#pragma once

// The table of live objects: slots for weak pointers, the name index per outer, and the context of
// the object under construction.
//
// Slots live in fixed chunks that are never moved or freed, so that a weak pointer resolves without
// a lock: it reads the slot's serial number and object pointer atomically. Writers (creation,
// destruction, renames) hold Mutex. A resolved pointer stays valid only as long as no garbage
// collection runs, which is the engine's rule too: collections run on the game thread while no
// worker resolves weak pointers (see UObject/GarbageCollection.h).

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <atomic>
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
	/** The object in a slot when its serial number matches; lock-free. */
	UObject* GetBySlot(int32 Index, int32 Serial, bool bEvenIfGarbage) const
	{
		const FSlot* Slot = FindSlot(Index);
		if (!Slot || Serial == 0 || Slot->Serial.load(std::memory_order_acquire) != Serial)
		{
			return nullptr;
		}
		UObject* Object = Slot->Object.load(std::memory_order_acquire);
		return Object && (bEvenIfGarbage || !Object->IsGarbage()) ? Object : nullptr;
	}
	/** The serial number of a slot (0 for a free one); lock-free. */
	int32 GetSerial(int32 Index) const
	{
		const FSlot* Slot = FindSlot(Index);
		return Slot ? Slot->Serial.load(std::memory_order_acquire) : 0;
	}
	/** Whether Address is an object in the table (garbage included). */
	bool IsInTable(const void* Address);
	/** Sets the class of an object made before its class existed (start-up of the type registry). */
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	/** All live objects in creation order. */
	std::vector<UObject*> Snapshot();
	/** The objects whose outer is Outer, in creation order. */
	std::vector<UObject*> InnersOf(const UObject* Outer);
	int32 Num();
	/** One more than the highest slot index ever used (for per-slot marks). */
	int32 SlotCount() const { return NumSlots.load(std::memory_order_acquire); }

	std::recursive_mutex Mutex;

private:
	static constexpr int32 ChunkBits = 16;
	static constexpr int32 ChunkSize = 1 << ChunkBits;
	static constexpr int32 MaxChunks = 4096;

	struct FSlot
	{
		std::atomic<UObject*> Object{nullptr};
		std::atomic<int32> Serial{0};
		uint64 CreationOrder = 0;
	};
	const FSlot* FindSlot(int32 Index) const
	{
		if (Index < 0 || Index >= NumSlots.load(std::memory_order_acquire))
		{
			return nullptr;
		}
		return Chunks[Index >> ChunkBits].load(std::memory_order_acquire) + (Index & (ChunkSize - 1));
	}
	FSlot& SlotAt(int32 Index) { return Chunks[Index >> ChunkBits].load()[Index & (ChunkSize - 1)]; }
	static std::wstring NameKey(const UObject* Outer, const FString& Name);

	std::atomic<FSlot*> Chunks[MaxChunks] = {};
	std::atomic<int32> NumSlots{0};
	std::vector<int32> FreeSlots;
	int32 NextSerial = 1;
	uint64 NextCreationOrder = 1;
	std::unordered_map<std::wstring, UObject*> Names;
	std::unordered_map<const void*, int32> IndexByAddress;
	std::unordered_map<const UObject*, std::vector<UObject*>> Inners;
	void AddInner(UObject* Object);
	void RemoveInner(UObject* Object);
};
