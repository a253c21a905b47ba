#pragma once

// Garbage collection by reachability.
//
// CollectGarbage marks every object reachable from the roots and destroys the rest: BeginDestroy on
// each, then delete, inner objects before their outers. The roots are rooted objects (AddToRoot,
// among them the script packages, the transient package and the editor engine), objects with one of
// the keep flags (RF_Standalone in the editor) unless marked as garbage, type objects, class default
// objects and their subobjects, every FGCObject (TStrongObjectPtr is one). From a reached object the
// collector follows its outer, the object pointers of its reflected properties (inside arrays, maps
// and structures too) and what its class's static AddReferencedObjects reports.
//
// An object marked as garbage, or inside one, is not kept by a reference that may be cleared:
// reflected properties and AddReferencedObject calls have that reference set to null (a map pair
// whose key is such an object is removed). A referencer that must keep such objects (the undo
// buffer) calls AllowEliminatingReferences(false) first.
//
// Threads: a collection runs on the game thread, between frames of the editor loop (or when a test
// calls it). Worker threads may resolve weak pointers, Cast and IsA without any lock, as long as
// they finish before the game thread collects garbage again: work started from the game thread
// (ParallelFor, a render's passes) is waited for before the loop runs the next collection. A raw
// pointer taken from a weak pointer is valid until the next collection only.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

class UObject;
class UStruct;
class FProperty;

/** The flags that keep an object alive in the editor's collections. */
#define GARBAGE_COLLECTION_KEEPFLAGS RF_Standalone

/** Receives the object references that a referencer reports to the garbage collector. */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	/** Reports one reference; the collector sets it to null when it may and the object is garbage. */
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject,
	                                   const FProperty* ReferencingProperty) = 0;
	/** Reports the references inside a value of a reflected structure or class. */
	virtual void AddPropertyReferences(const UStruct* Struct, void* Instance,
	                                   const UObject* ReferencingObject = nullptr) = 0;

	/** Whether the references reported next may be cleared (true until a referencer says otherwise). */
	void AllowEliminatingReferences(bool bAllow) { bAllowEliminatingReferences = bAllow; }
	bool IsEliminatingReferences() const { return bAllowEliminatingReferences; }

	template <class T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr,
	                         const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Reference = (UObject*)Object;
		HandleObjectReference(Reference, ReferencingObject, ReferencingProperty);
		Object = static_cast<T*>(Reference);
	}
	template <class T>
	void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr,
	                         const FProperty* ReferencingProperty = nullptr)
	{
		T* Raw = Object.Get();
		AddReferencedObject(Raw, ReferencingObject, ReferencingProperty);
		Object = Raw;
	}
	template <class T> void AddReferencedObjects(TArray<T*>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (T*& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	template <class T>
	void AddReferencedObjects(TArray<TObjectPtr<T>>& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (TObjectPtr<T>& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	/** The object values of a map (keys are reported without being cleared). */
	template <class K, class V, class A, class F>
	void AddReferencedObjects(TMap<K, V, A, F>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer_v<K>)
			{
				const bool bWasAllowed = bAllowEliminatingReferences;
				bAllowEliminatingReferences = false;
				UObject* Key = (UObject*)Pair.Key;
				HandleObjectReference(Key, ReferencingObject, nullptr);
				bAllowEliminatingReferences = bWasAllowed;
			}
			if constexpr (std::is_pointer_v<V> || requires { Pair.Value.Get(); })
			{
				AddReferencedObject(Pair.Value, ReferencingObject);
			}
		}
	}

protected:
	bool bAllowEliminatingReferences = true;
};

/** Runs a full collection now (game thread). KeepFlags: flags that make an object a root. */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags = GARBAGE_COLLECTION_KEEPFLAGS,
                                    bool bPerformFullPurge = true);
/** Whether a collection is running (objects must not be created or resolved then). */
COREUOBJECT_API bool IsGarbageCollecting();
