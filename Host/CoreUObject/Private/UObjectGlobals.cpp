/*
 * Creates, names, finds and loads objects on top of the host object table. StaticConstructObject
 * gives a new object its outer and unique name, passes the construction context through the table
 * to the class constructor, and records transactional objects for undo. Look-ups split a path into
 * segments and walk them outer by outer. StaticLoadObject falls back to LoadPackage when an object
 * is not in memory. The enumeration helpers work on snapshots of the table and skip garbage
 * objects.
 */
#include "UObject/UObjectGlobals.h"

#include "CoreGlobals.h"
#include "HostObjectTable.h"
#include "Misc/PackageName.h"
#include "Misc/ITransaction.h"
#include "Host/HostReflection.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <unordered_map>

namespace
{
	/** Splits "/Pkg/Name.Asset:Sub.Inner" into its segments. */
	TArray<FString> SplitObjectPath(const FString& Path)
	{
		// Both '.' and ':' end a segment, so "/Game/A.B:C" gives "/Game/A", "B", "C". Two
		// separators in a row give an empty segment.
		TArray<FString> Segments;
		FString Current;
		for (int32 Index = 0; Index < Path.Len(); ++Index)
		{
			const TCHAR C = Path[Index];
			if (C == TEXT('.') || C == TEXT(':'))
			{
				Segments.Add(Current);
				Current.Empty();
			}
			else
			{
				Current += C;
			}
		}
		Segments.Add(Current);
		return Segments;
	}

	/** "Class'/Script/X.Y'" and "/Script/X.Y" both give "/Script/X.Y". */
	FString StripTypePrefix(const FString& Name)
	{
		const int32 Quote = Name.Find(TEXT("'"));
		// The quotes are stripped only when the text also ends with a quote; otherwise the name is
		// returned unchanged.
		if (Quote != INDEX_NONE && Name.Len() > Quote + 1 && Name[Name.Len() - 1] == TEXT('\''))
		{
			return Name.Mid(Quote + 1, Name.Len() - Quote - 2);
		}
		return Name;
	}

	bool ClassMatches(const UObject* Object, const UClass* Class, bool bExactClass)
	{
		// A null class matches every object.
		if (!Class)
		{
			return true;
		}
		return bExactClass ? Object->GetClass() == Class : Object->IsA(Class);
	}
} // namespace

const FObjectInitializer& FObjectInitializer::Get()
{
	// One instance per thread, overwritten on each call. The returned reference reflects the
	// object the table has as current at the time of that call.
	thread_local FObjectInitializer Initializer;
	Initializer = FObjectInitializer(FHostObjectTable::CurrentObject());
	return Initializer;
}

void CheckNewObjectClass(const UClass* Class, const UClass* Base)
{
	checkf(Class->IsChildOf(Base), TEXT("NewObject: %s is not a subclass of %s"), *Class->GetName(), *Base->GetName());
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	// Never destroyed: names may still be made while static destructors run.
	static std::unordered_map<std::wstring, int32>& Counters = *new std::unordered_map<std::wstring, int32>();
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.ToString();
	std::lock_guard<std::recursive_mutex> Lock(FHostObjectTable::Get().Mutex);
	int32& Counter = Counters[std::wstring(*Base)];
	for (;;)
	{
		// Probes names until one is free in Outer. The counter keeps rising, so later calls do not
		// test the taken numbers again.
		const FString Candidate = FString::Printf(TEXT("%s_%d"), *Base, Counter++);
		if (!FHostObjectTable::Get().FindByName(Outer, Candidate, true))
		{
			return FName(*Candidate);
		}
	}
}

UObject* StaticConstructObject(const UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	check(Class != nullptr);
	// Class default objects of abstract classes are allowed; any other instance of an abstract
	// class fails the check.
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !(Flags & RF_ClassDefaultObject))
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot create an object of the abstract class %s"), *Class->GetName());
		check(!Class->HasAnyClassFlags(CLASS_Abstract));
	}
	checkf(Class->ClassConstructor != nullptr, TEXT("Class %s has no constructor"), *Class->GetName());
	// Objects without an outer go into the transient package. Packages keep a null outer and so
	// are top level.
	if (Outer == nullptr && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = (UObject*)GetTransientPackage();
	}

	// The unique name is made before this lock is taken. MakeUniqueObjectName takes the same
	// recursive mutex, so calling it while holding the lock would also work.
	FString ObjectName = Name.IsNone() ? MakeUniqueObjectName(Outer, Class).ToString() : Name.ToString();
	std::lock_guard<std::recursive_mutex> Lock(FHostObjectTable::Get().Mutex);
	if (UObject* Existing = FHostObjectTable::Get().FindByName(Outer, ObjectName, true))
	{
		// The new object takes the name; the one it replaces is renamed aside and marked as garbage.
		UE_LOG(LogUObjectGlobals, Warning, TEXT("NewObject: replacing %s"), *Existing->GetPathName());
		Existing->Rename(nullptr, nullptr);
		Existing->MarkAsGarbage();
	}

	FHostObjectTable::FContext Context;
	Context.Class = const_cast<UClass*>(Class);
	Context.Outer = Outer;
	Context.Name = ObjectName;
	Context.Flags = Flags;
	// The class constructor gets its class, outer, name and flags from this context, not from its
	// arguments.
	FHostObjectTable::PushContext(Context);
	UObject* Object = Class->ClassConstructor();
	// Runs only after the constructor has returned.
	Object->PostInitProperties();
	// Undo transactions belong to the game thread; objects made on workers are never recorded.
	if (GUndo && Object->HasAnyFlags(RF_Transactional) && !Object->IsTemplate() && IsInGameThread())
	{
		// Recorded as garbage: undoing the transaction removes the new object, redoing brings it back.
		Object->MarkAsGarbage();
		GUndo->SaveObject(Object);
		// Cleared right after recording, so the new object stays live in the current state.
		Object->ClearGarbage();
	}
	return Object;
}

UObject* StaticFindObject(const UClass* Class, UObject* Outer, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	// Types of loaded modules are findable by path even before anything asked for them by type.
	FHostReflection::ProcessPendingRegistrations();
	const FString Path = StripTypePrefix(FString(Name));
	const TArray<FString> Segments = SplitObjectPath(Path);
	UObject* Current = Outer;
	for (int32 Index = 0; Index < Segments.Num(); ++Index)
	{
		// Each segment is looked up inside the object found for the previous one. With a null
		// Outer, the first segment is a top-level name such as a package.
		Current = FHostObjectTable::Get().FindByName(Current, Segments[Index]);
		if (!Current)
		{
			return nullptr;
		}
	}
	// The class is checked only on the final object, not on the outers along the path.
	return ClassMatches(Current, Class, bExactClass) ? Current : nullptr;
}

UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name)
{
	FHostReflection::ProcessPendingRegistrations();
	const FString Wanted(Name);
	// Searches a snapshot of the table and returns the first match in snapshot order. It compares
	// only the short name, ignoring case and outer.
	for (UObject* Object : FHostObjectTable::Get().Snapshot())
	{
		if (!Object->IsGarbage() && Object->GetName().Equals(Wanted, ESearchCase::IgnoreCase) &&
		    ClassMatches(Object, Class, false))
		{
			return Object;
		}
	}
	return nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
                          UPackageMap* Sandbox, bool bAllowObjectReconciliation)
{
	UObject* Object = StaticFindObject(Class, InOuter, Name);
	// Loading from disk is tried only for a full path with no outer.
	if (!Object && !InOuter && Name)
	{
		// Not in memory: its package may be on disk. A package loads once; a missing file stays missing.
		const FString PackageName = FPackageName::ObjectPathToPackageName(StripTypePrefix(FString(Name)));
		// A package already in memory is not loaded again, so an object missing from it stays
		// missing.
		if (!FindPackage(nullptr, *PackageName) && FPackageName::DoesPackageExist(PackageName))
		{
			LoadPackage(nullptr, *PackageName, LoadFlags);
			Object = StaticFindObject(Class, InOuter, Name);
		}
	}
	if (!Object && !(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
	{
		UE_LOG(LogUObjectGlobals, Verbose, TEXT("Failed to find object '%s'"), Name ? Name : TEXT(""));
	}
	return Object;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags,
                        UPackageMap* Sandbox)
{
	// The UClass filter was already applied by StaticFindObject, so the cast sees either null or a
	// class.
	UClass* Class =
	    static_cast<UClass*>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox));
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		return nullptr;
	}
	return Class;
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	// Created on first use, and flagged for the root set so it stays reachable.
	if (!Transient)
	{
		Transient = CreatePackage(TEXT("/Engine/Transient"));
		Transient->SetFlags(RF_Transient | RF_Public | RF_MarkAsRootSet);
	}
	return Transient;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	if (!PackageName || !*PackageName)
	{
		return nullptr;
	}
	UObject* Found = FHostObjectTable::Get().FindByName(InOuter, FString(PackageName));
	// A match by name that is not a package gives null.
	return Found && Found->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(Found) : nullptr;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	// Without a name the package becomes "/Temp/Untitled_N", where N comes from
	// MakeUniqueObjectName.
	const FName Name = (PackageName && *PackageName)
	                       ? FName(PackageName)
	                       : MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Untitled")));
	return static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, Name, RF_Public));
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects)
{
	// Without nesting, only direct inners are returned. With nesting, every object in the table is
	// tested with IsIn, so inners at any depth are found. Both paths skip garbage objects.
	if (!bIncludeNestedObjects)
	{
		for (UObject* Object : FHostObjectTable::Get().InnersOf(Outer))
		{
			if (!Object->IsGarbage())
			{
				Results.Add(Object);
			}
		}
		return;
	}
	for (UObject* Object : FHostObjectTable::Get().Snapshot())
	{
		if (!Object->IsGarbage() && Object->IsIn(Outer))
		{
			Results.Add(Object);
		}
	}
}

void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& Results, bool bIncludeDerivedClasses)
{
	for (UObject* Object : FHostObjectTable::Get().Snapshot())
	{
		// Asking for derived classes switches to an IsA test; otherwise the class must match
		// exactly.
		if (!Object->IsGarbage() && ClassMatches(Object, Class, !bIncludeDerivedClasses))
		{
			Results.Add(Object);
		}
	}
}
