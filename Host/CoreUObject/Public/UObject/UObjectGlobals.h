#pragma once

// Creating and finding objects: NewObject, FindObject, the load functions (look-ups here: nothing is
// read from disk), packages and default objects.

#include "CoreMinimal.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectMacros.h"

class UPackageMap;

/** Context of the object being constructed, for constructors taking an initializer. */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer() = default;
	explicit FObjectInitializer(UObject* InObj) : Obj(InObj) {}

	/** The initializer of the object under construction (its UObject part is set up first). */
	static const FObjectInitializer& Get();
	UObject* GetObj() const { return Obj; }

	/** Creates a subobject of Outer. */
	template <class T> T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const;

private:
	UObject* Obj = nullptr;
};

/** Creates an object of Class (or a subclass) inside Outer. An empty name makes a unique one. */
COREUOBJECT_API UObject* StaticConstructObject(const UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);
/** Checks that Class derives from Base (NewObject's class argument). */
COREUOBJECT_API void CheckNewObjectClass(const UClass* Class, const UClass* Base);

/** Creates an object of Class, which must be T or derive from it; a null Outer means the transient package. */
template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
             UObject* Template = nullptr)
{
	if (Class == nullptr)
	{
		Class = T::StaticClass();
	}
	CheckNewObjectClass(Class, T::StaticClass());
	return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

/** Creates an object of class T. */
template <class T> T* NewObject(UObject* Outer = nullptr)
{
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, NAME_None, RF_NoFlags));
}

/** Creates a named object of class T. */
template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr)
{
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, Name, Flags));
}

/** The object at a path ("/Script/Pkg.Name", "Outer.Name:Sub"), or a name inside Outer; null when absent. */
COREUOBJECT_API UObject* StaticFindObject(const UClass* Class, UObject* Outer, const TCHAR* Name,
                                          bool bExactClass = false);

/** Finds an object by path, or by name inside Outer, that is a T. */
template <class T> T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}
template <class T> T* FindObject(UObject* Outer, const FString& Name, bool bExactClass = false)
{
	return FindObject<T>(Outer, *Name, bExactClass);
}

/** The first live object of that short name in any package. */
COREUOBJECT_API UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name);
template <class T> T* FindFirstObject(const TCHAR* Name)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name));
}

/**
 * Finds an object by path; when it is not in memory and its package has a file on disk, loads that
 * package first. Null when absent or not of Class.
 */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name,
                                          const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
                                          UPackageMap* Sandbox = nullptr, bool bAllowObjectReconciliation = true);
/** Finds a class by path; null when absent or not derived from BaseClass. */
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name,
                                        const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
                                        UPackageMap* Sandbox = nullptr);

template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
              UPackageMap* Sandbox = nullptr)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox));
}

/** The package for transient objects, "/Engine/Transient". */
COREUOBJECT_API UPackage* GetTransientPackage();
/** Finds or creates a package; a null or empty name makes a unique one. */
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
/** Finds a package by name. */
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
/**
 * Loads a package from its file (a package already in memory is returned as it is). Null when the
 * name is not a valid package name, no file exists or the file cannot be read.
 */
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags);

/**
 * Copies SourceObject and every object inside it into DestOuter under DestName (the source's name
 * when free there, else a unique one when None). Reflected properties are copied; references to
 * objects inside the source point at their copies, references outside it stay as they are.
 */
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter,
                                               const FName DestName = NAME_None, EObjectFlags FlagMask = RF_AllFlags,
                                               UClass* DestClass = nullptr);
template <class T> T* DuplicateObject(T const* SourceObject, UObject* Outer, const FName Name = NAME_None)
{
	return SourceObject ? static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name)) : nullptr;
}

/** A name not yet used inside Outer: "<BaseName>_<N>". */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

/** Every object whose outer is Outer (and, nested, their inners), in creation order. */
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results,
                                         bool bIncludeNestedObjects = true);
/** Every live object that is a Class, in creation order. */
COREUOBJECT_API void GetObjectsOfClass(const UClass* Class, TArray<UObject*>& Results,
                                       bool bIncludeDerivedClasses = true);
