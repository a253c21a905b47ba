/*
 * Implements mark-and-sweep collection over the host object table. RunCollection holds the table
 * lock and takes a snapshot of the objects. It marks roots: permanent objects, objects carrying
 * KeepFlags that are not garbage, and whatever FGCObject referencers report. Propagate then drains
 * a work stack, following each reached object's outer, its class's reflected properties and its
 * class's own reference callback. References to objects that are garbage, or that sit inside a
 * garbage outer, are nulled in place, and map pairs keyed by such objects are removed. Unreached
 * objects get BeginDestroy innermost-first before any of them is deleted.
 */
#include "UObject/GarbageCollection.h"

#include "CoreGlobals.h"
#include "HostObjectTable.h"
#include "Host/HostObjects.h"
#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogGarbage, Log, All);

namespace
{
	// The exchange at the start of RunCollection turns a nested collection into a check failure.
	std::atomic<bool> GCollecting{false};

	/** One collection: marks from the roots, then destroys what was not reached. */
	class FHostGarbageCollector final : public FReferenceCollector
	{
	public:
		// Both arrays are indexed by object unique ID, with one byte per slot of the object table.
		explicit FHostGarbageCollector(int32 SlotCount) : Reached(SlotCount, 0), GarbageState(SlotCount, 0) {}

		void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject,
		                           const FProperty* ReferencingProperty) override
		{
			if (!Object)
			{
				return;
			}
			// A garbage referent is nulled in the referring slot and not marked, so that reference
			// does not keep it alive. With elimination off, as for map keys, the referent is
			// marked instead.
			if (bAllowEliminatingReferences && IsEffectivelyGarbage(Object))
			{
				Object = nullptr;
				return;
			}
			Mark(Object);
		}

		void AddPropertyReferences(const UStruct* Struct, void* Instance, const UObject* ReferencingObject) override
		{
			for (const UStruct* Current = Struct; Current; Current = Current->GetSuperStruct())
			{
				for (FProperty* Property : Current->GetOwnProperties())
				{
					// Every element of a fixed-size property array (ArrayDim) is visited, not only
					// the first.
					for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
					{
						VisitValue(Property, Property->ContainerPtrToValuePtr<void>(Instance, Index),
						           ReferencingObject);
					}
				}
			}
		}

		void Mark(UObject* Object)
		{
			const int32 Index = Object->GetUniqueID();
			// IDs outside the table are ignored, and an object already reached is not queued
			// again, so each object is processed at most once even when references form cycles.
			if (Index >= 0 && Index < int32(Reached.size()) && !Reached[Index])
			{
				Reached[Index] = 1;
				Pending.push_back(Object);
			}
		}

		// There is no bounds check here; the objects passed in come from the same snapshot whose
		// slot count sized Reached.
		bool IsReached(const UObject* Object) const { return Reached[Object->GetUniqueID()] != 0; }

		/** Marked as garbage, or inside an object that is. */
		bool IsEffectivelyGarbage(const UObject* Object)
		{
			const int32 Index = Object->GetUniqueID();
			if (Index < 0 || Index >= int32(GarbageState.size()))
			{
				return Object->IsGarbage();
			}
			// 0 means not yet known, 1 means not garbage and 2 means garbage. The result is
			// cached, so an object whose outer's outer is garbage gets 2 for itself and its outer
			// after a single walk.
			if (GarbageState[Index] == 0)
			{
				const UObject* Outer = Object->GetOuter();
				const bool bGarbage = Object->IsGarbage() || (Outer && IsEffectivelyGarbage(Outer));
				GarbageState[Index] = bGarbage ? 2 : 1;
			}
			return GarbageState[Index] == 2;
		}

		/** Follows every reference of the reached objects until none is left. */
		void Propagate()
		{
			while (!Pending.empty())
			{
				UObject* Object = Pending.back();
				Pending.pop_back();
				// Marking the outer keeps every outer of a reached object alive.
				if (UObject* Outer = Object->GetOuter())
				{
					Mark(Outer);
				}
				UClass* Class = Object->GetClass();
				if (!Class)
				{
					continue;
				}
				// This is reset before each reporting pass, so a value left by VisitMap or by a
				// class callback does not carry over.
				bAllowEliminatingReferences = true;
				AddPropertyReferences(Class, Object, Object);
				if (Class->ClassAddReferencedObjects)
				{
					bAllowEliminatingReferences = true;
					Class->ClassAddReferencedObjects(Object, *this);
				}
			}
			bAllowEliminatingReferences = true;
		}

	private:
		/** Whether values of this property can hold a strong object reference. */
		bool HasReferences(const FProperty* Property)
		{
			// Results are cached per property, so VisitValue can skip members that hold only plain
			// values without reinspecting their types.
			const auto Found = HasReferencesCache.find(Property);
			if (Found != HasReferencesCache.end())
			{
				return Found->second;
			}
			bool bHas = false;
			if (CastField<FObjectProperty>(Property))
			{
				bHas = true;
			}
			else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
			{
				bHas = HasReferences(Array->Inner);
			}
			else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
			{
				bHas = HasReferences(Map->KeyProp) || HasReferences(Map->ValueProp);
			}
			else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
			{
				// The scan of super structs stops once a reference is found, and the || keeps
				// later members from being inspected.
				for (const UStruct* Current = Struct->Struct; Current && !bHas; Current = Current->GetSuperStruct())
				{
					for (const FProperty* Member : Current->GetOwnProperties())
					{
						bHas = bHas || HasReferences(Member);
					}
				}
			}
			HasReferencesCache[Property] = bHas;
			return bHas;
		}

		void VisitValue(const FProperty* Property, void* Value, const UObject* ReferencingObject)
		{
			if (!HasReferences(Property))
			{
				return;
			}
			if (const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(Property))
			{
				UObject* Before = ObjectProperty->GetObjectPropertyValue(Value);
				UObject* After = Before;
				HandleObjectReference(After, ReferencingObject, Property);
				// The slot is written only when the reference was nulled, so live references are
				// left untouched.
				if (After != Before)
				{
					ObjectProperty->SetObjectPropertyValue(Value, After);
				}
			}
			else if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
			{
				FScriptArrayHelper Helper(Array, Value);
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					VisitValue(Array->Inner, Helper.GetRawPtr(Index), ReferencingObject);
				}
			}
			else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
			{
				VisitMap(Map, Value, ReferencingObject);
			}
			else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
			{
				AddPropertyReferences(Struct->Struct, Value, ReferencingObject);
			}
		}

		void VisitMap(const FMapProperty* Map, void* Value, const UObject* ReferencingObject)
		{
			const FHostMapOps& Ops = Map->GetMapOps();
			// A key cannot be set to null in place (the map is hashed by it): a pair whose key object
			// is garbage leaves the map instead.
			if (bAllowEliminatingReferences && CastField<FObjectProperty>(Map->KeyProp))
			{
				// Pairs whose key object is garbage are removed before the remaining pairs are
				// visited, so the visit below never sees them.
				struct FTest
				{
					FHostGarbageCollector* Collector;
					const FObjectProperty* Key;
				} Test{this, CastField<FObjectProperty>(Map->KeyProp)};
				Ops.RemoveIf(Value, &Test,
				             [](void* Context, const void* Key, const void*)
				             {
					             FTest& State = *static_cast<FTest*>(Context);
					             UObject* Object = State.Key->GetObjectPropertyValue(Key);
					             return Object && State.Collector->IsEffectivelyGarbage(Object);
				             });
			}
			struct FVisit
			{
				FHostGarbageCollector* Collector;
				const FMapProperty* Map;
				const UObject* ReferencingObject;
			} Visit{this, Map, ReferencingObject};
			Ops.ForEachPair(Value, &Visit,
			                [](void* Context, void* Key, void* PairValue)
			                {
				                FVisit& State = *static_cast<FVisit*>(Context);
				                FHostGarbageCollector& Collector = *State.Collector;
				                if (Collector.HasReferences(State.Map->KeyProp))
				                {
					                const bool bWasAllowed = Collector.bAllowEliminatingReferences;
					                // Key contents are visited with elimination off so that
					                // objects inside keys are marked instead of changed, which
					                // leaves the map's hashing intact; the previous setting is
					                // then restored.
					                Collector.bAllowEliminatingReferences = false;
					                Collector.VisitValue(State.Map->KeyProp, Key, State.ReferencingObject);
					                Collector.bAllowEliminatingReferences = bWasAllowed;
				                }
				                Collector.VisitValue(State.Map->ValueProp, PairValue, State.ReferencingObject);
			                });
		}

		std::vector<uint8> Reached;
		std::vector<uint8> GarbageState;
		std::vector<UObject*> Pending;
		std::unordered_map<const FProperty*, bool> HasReferencesCache;
	};

	/** Objects that are never collected: type objects, class defaults and their subobjects. */
	bool IsPermanent(const UObject* Object)
	{
		// Rooted objects, templates and every UField, such as classes, structs, functions and
		// enums, survive every collection.
		return Object->IsRooted() || Object->IsTemplate() || Object->IsA(UField::StaticClass());
	}

	int32 RunCollection(EObjectFlags KeepFlags)
	{
		check(IsInGameThread());
		FHostObjectTable& Table = FHostObjectTable::Get();
		// The table stays locked for the whole collection; the recursive mutex lets code on this
		// thread lock it again while the collection runs.
		std::lock_guard<std::recursive_mutex> Lock(Table.Mutex);
		checkf(!GCollecting.exchange(true), TEXT("CollectGarbage called while collecting"));
		// Iteration runs over a copy, so deleting objects later does not disturb either loop.
		const std::vector<UObject*> Objects = Table.Snapshot();

		FHostGarbageCollector Collector(Table.SlotCount());
		for (UObject* Object : Objects)
		{
			// Objects with KeepFlags survive unless they are effectively garbage, and passing
			// RF_NoFlags adds no flag-based roots.
			if (IsPermanent(Object) ||
			    (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags) && !Collector.IsEffectivelyGarbage(Object)))
			{
				Collector.Mark(Object);
			}
		}
		FGCObject::ForEach(
		    [&Collector](FGCObject& Referencer)
		    {
			    Collector.AllowEliminatingReferences(true);
			    Referencer.AddReferencedObjects(Collector);
		    });
		Collector.AllowEliminatingReferences(true);
		Collector.Propagate();

		std::vector<std::pair<int32, UObject*>> Doomed;
		for (UObject* Object : Objects)
		{
			if (!Collector.IsReached(Object))
			{
				// Depth counts outers: a package is 0, an object directly inside it is 1, and so
				// on.
				int32 Depth = 0;
				for (const UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
				{
					++Depth;
				}
				Doomed.emplace_back(Depth, Object);
			}
		}
		// Inner objects go before their outers so that nothing points at a deleted outer.
		std::stable_sort(Doomed.begin(), Doomed.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
		// Every doomed object gets BeginDestroy before any is deleted, so BeginDestroy may still
		// touch other doomed objects.
		for (const auto& Entry : Doomed)
		{
			Entry.second->BeginDestroy();
		}
		for (const auto& Entry : Doomed)
		{
			delete Entry.second;
		}
		GCollecting.store(false);
		UE_LOG(LogGarbage, Verbose, TEXT("Collected %d of %d objects"), int32(Doomed.size()), int32(Objects.size()));
		return int32(Doomed.size());
	}
} // namespace

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	// Each call runs one complete collection and discards the count.
	RunCollection(KeepFlags);
}

bool IsGarbageCollecting()
{
	return GCollecting.load();
}

int32 FHostObjects::CollectGarbage(EObjectFlags KeepFlags)
{
	// Returns how many objects this collection destroyed.
	return RunCollection(KeepFlags);
}

int32 FHostObjects::GetObjectCount()
{
	return FHostObjectTable::Get().Num();
}
