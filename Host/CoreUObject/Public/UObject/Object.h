#pragma once

// UObject: the base of every reflected class. Objects have a class, an outer (the object or package
// that contains them), a name unique within that outer, and flags. They are created with NewObject
// and live until a garbage collection (CollectGarbage) finds them unreachable or marked as garbage.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"

#include <atomic>

class UWorld;
struct FPropertyChangedEvent;
struct FPropertyChangedChainEvent;
class FReferenceCollector;

/** The base of every object of the object model. */
class COREUOBJECT_API UObject
{
	HOST_DECLARE_CLASS(UObject, UObject)

public:
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	/** The object's name, unique within its outer. */
	FString GetName() const { return NamePrivate; }
	FName GetFName() const;
	/** The object's class. */
	UClass* GetClass() const { return ClassPrivate; }
	/** The object that contains this one (null for packages). */
	UObject* GetOuter() const { return OuterPrivate; }
	/** The package at the top of the outer chain. */
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	/** "/Package/Path.Object" ("Outer.Object:Sub" for subobjects). */
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	/** "ClassName /Package/Path.Object". */
	FString GetFullName() const;
	/** The first outer of the given class. */
	UObject* GetTypedOuter(const UClass* Target) const;
	template <class T> T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }
	/** Whether SomeOuter is somewhere in this object's outer chain. */
	bool IsIn(const UObject* SomeOuter) const;

	/** Whether the object's class is SomeBase or derives from it. */
	bool IsA(const UClass* SomeBase) const;
	template <class T> bool IsA() const { return IsA(T::StaticClass()); }

	EObjectFlags GetFlags() const { return ObjectFlags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != RF_NoFlags; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	/** The class default object or an archetype. */
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	/** Marks the object for destruction: IsValid fails at once, the next collection deletes it. */
	void MarkAsGarbage();
	void ClearGarbage();
	bool IsGarbage() const { return bGarbage.load(std::memory_order_relaxed); }
	/** Rooted objects are never collected. */
	void AddToRoot() { SetFlags(RF_MarkAsRootSet); }
	void RemoveFromRoot() { ClearFlags(RF_MarkAsRootSet); }
	bool IsRooted() const { return HasAnyFlags(RF_MarkAsRootSet); }
	/** Index in the object table (stable for the object's life). */
	int32 GetUniqueID() const { return InternalIndex; }
	bool IsValidLowLevel() const;

	/** Changes name and/or outer; fails when the name is taken in the new outer. */
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, uint32 Flags = 0);

	/** Records the object in the current undo transaction (when transactional) and dirties its package. */
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	/** Marks the outermost package dirty. */
	bool MarkPackageDirty() const;

	/** The world the object belongs to: its outer's, null at the top. */
	virtual UWorld* GetWorld() const;
	virtual void PostInitProperties() {}
	virtual void PostLoad() {}
	/** Called before the object is deleted by a collection. */
	virtual void BeginDestroy() {}
	virtual bool IsEditorOnly() const { return false; }
	virtual void PreEditChange(FProperty* PropertyAboutToChange) {}
	/** Called after the editor changed a property. */
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) {}
	/** Tells the object that it was changed as a whole (PostEditChangeProperty with no property). */
	void PostEditChange();
	/** Called after the editor changed a property inside nested structures; calls PostEditChangeProperty. */
	virtual void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent);
	/** Called before an undo or redo changes the object. */
	virtual void PreEditUndo() {}
	/** Called after an undo or redo changed the object. */
	virtual void PostEditUndo() {}

	/**
	 * Reports the references that reflected properties do not show to the garbage collector. A class
	 * with such references declares its own static AddReferencedObjects, calling its Super's.
	 */
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	/** The function of that name in this object's class or a super class. */
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	/** Calls a registered function; Parms holds its parameters followed by its return value. */
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	/** Creates a subobject of this object while it is being constructed. */
	template <class TReturnType> TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(
		    CreateDefaultSubobjectImpl(TReturnType::StaticClass(), SubobjectName, bTransient));
	}
	UObject* CreateDefaultSubobjectImpl(UClass* Class, FName SubobjectName, bool bTransient);

private:
	friend struct FHostObjectTable;

	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = -1;
	UClass* ClassPrivate = nullptr;
	FString NamePrivate;
	UObject* OuterPrivate = nullptr;
	std::atomic<bool> bGarbage{false};
};

/** True for a live object: not null and not marked as garbage. */
COREUOBJECT_API bool IsValid(const UObject* Test);

// Defined here, where UObject is complete.
template <class T>
T* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient) const
{
	return Outer->template CreateDefaultSubobject<T>(SubobjectName, bTransient);
}
