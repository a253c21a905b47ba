/*
 * Implements the base object model on top of the host object table. Construction registers each
 * object using the context pushed just before it, and destruction removes it. Names, paths, typed
 * outers and packages all come from walking the chain of outers. Garbage is a flag that rooted
 * objects refuse, and functions run through ProcessEvent with a stack frame over the caller's
 * parameter block.
 */
#include "UObject/Object.h"

#include "HostObjectTable.h"
#include "Misc/ITransaction.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

UObject::UObject()
{
	// Pops the context that NewTypeObject or another caller pushed, so each construction needs
	// exactly one pending context.
	FHostObjectTable::Get().Register(this, FHostObjectTable::PopContext());
	FHostObjectTable::CurrentObject() = this;
}

// Delegates so this path registers the object the same way.
UObject::UObject(const FObjectInitializer& ObjectInitializer) : UObject() {}

UObject::~UObject()
{
	FHostObjectTable::Get().Unregister(this);
}

FName UObject::GetFName() const
{
	return FName(*NamePrivate);
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->OuterPrivate)
	{
		Top = Top->OuterPrivate;
	}
	// The top outer is cast without a check; MarkPackageDirty verifies it with IsA.
	return (UPackage*)Top;
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	if (!OuterPrivate || OuterPrivate == StopOuter)
	{
		return NamePrivate;
	}
	// A subobject of a top-level asset is written "Package.Asset:Sub"; deeper levels use ".".
	const bool bSubobjectOfAsset = OuterPrivate->OuterPrivate && !OuterPrivate->OuterPrivate->OuterPrivate;
	// For a package /Game/P holding asset A, which holds S, which holds S2, this gives
	// "/Game/P.A:S.S2".
	return OuterPrivate->GetPathName(StopOuter) + (bSubobjectOfAsset ? TEXT(":") : TEXT(".")) + NamePrivate;
}

FString UObject::GetFullName() const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName();
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	// Starts at the outer, so the object itself never matches.
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	// An object is not counted as being in itself.
	for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->OuterPrivate)
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

void UObject::MarkAsGarbage()
{
	// Rooted objects stay alive, as the engine refuses to mark them.
	if (!IsRooted())
	{
		// Relaxed, since the flag orders nothing else.
		bGarbage.store(true, std::memory_order_relaxed);
	}
}

void UObject::ClearGarbage()
{
	bGarbage.store(false, std::memory_order_relaxed);
}

bool UObject::IsValidLowLevel() const
{
	// Valid only if the slot at InternalIndex, checked with its current serial, still holds this
	// object, so a reused slot reads as invalid.
	return FHostObjectTable::Get().GetBySlot(InternalIndex, FHostObjectTable::Get().GetSerial(InternalIndex), true) ==
	       this;
}

bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter, uint32 Flags)
{
	UObject* const Outer = NewOuter ? NewOuter : OuterPrivate;
	// A null name picks a unique name inside the target outer.
	const FString Name = NewName ? FString(NewName) : MakeUniqueObjectName(Outer, ClassPrivate).ToString();
	return FHostObjectTable::Get().Rename(this, Name, Outer);
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	// Records the object only while a transaction is open and the object is transactional.
	if (GUndo && HasAnyFlags(RF_Transactional))
	{
		GUndo->SaveObject(this);
	}
	if (bAlwaysMarkDirty)
	{
		MarkPackageDirty();
	}
	return true;
}

bool UObject::MarkPackageDirty() const
{
	UPackage* Package = GetOutermost();
	// Transient objects and the transient package never make a package dirty.
	if (Package && Package->IsA(UPackage::StaticClass()) && !HasAnyFlags(RF_Transient) &&
	    Package != GetTransientPackage())
	{
		Package->SetDirtyFlag(true);
		return true;
	}
	return false;
}

UWorld* UObject::GetWorld() const
{
	// Climbs the outers; the top returns null unless a subclass overrides this.
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

void UObject::PostEditChange()
{
	FPropertyChangedEvent Event(nullptr);
	PostEditChangeProperty(Event);
}

void UObject::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	PostEditChangeProperty(PropertyChangedEvent);
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function != nullptr, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	check(Function != nullptr);
	FFrame Stack(this, Function, Parms);
	// The result slot lies inside Parms at ReturnValueOffset; it is null when there are no
	// parameters or no return value.
	uint8* const Result =
	    (Parms && Function->ReturnValueOffset != INDEX_NONE) ? (uint8*)Parms + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, Stack, Result);
}

UObject* UObject::CreateDefaultSubobjectImpl(UClass* Class, FName SubobjectName, bool bTransient)
{
	// The subobject inherits its owner's transient, public and transactional flags.
	EObjectFlags Flags = RF_DefaultSubObject | (GetFlags() & (RF_Transient | RF_Public | RF_Transactional));
	if (bTransient)
	{
		Flags |= RF_Transient;
	}
	// Subobjects of templates become archetypes.
	if (IsTemplate())
	{
		Flags |= RF_ArchetypeObject;
	}
	return StaticConstructObject(Class, this, SubobjectName, Flags);
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector) {}

bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->IsGarbage();
}
