#pragma once

// TSoftObjectPtr and TSoftClassPtr: typed soft references.

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"

/** A soft reference to an object of class T. */
template <class T> class TSoftObjectPtr
{
public:
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const FSoftObjectPath& Path) : Soft(Path) {}
	TSoftObjectPtr(const T* Object) : Soft(Object) {}

	/** The object if it exists now and is a T. */
	T* Get() const { return Cast<T>(Soft.Get()); }
	/** The object, loaded when it is not in memory. */
	T* LoadSynchronous() const { return Cast<T>(Soft.LoadSynchronous()); }
	bool IsNull() const { return Soft.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsPending() const { return !IsNull() && !IsValid(); }
	void Reset() { Soft.Reset(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Soft.ToSoftObjectPath(); }
	FString ToString() const { return ToSoftObjectPath().ToString(); }
	FString GetAssetName() const { return ToSoftObjectPath().GetAssetName(); }
	FString GetLongPackageName() const { return ToSoftObjectPath().GetLongPackageName(); }
	T* operator->() const { return Get(); }
	explicit operator bool() const { return IsValid(); }

private:
	FSoftObjectPtr Soft;
};

/** A soft reference to a class derived from T. */
template <class T> class TSoftClassPtr
{
public:
	TSoftClassPtr() = default;
	TSoftClassPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	TSoftClassPtr(const UClass* InClass) : Path((const UObject*)InClass) {}

	UClass* Get() const { return TSubclassOf<T>(Cast<UClass>(Path.ResolveObject())).Get(); }
	UClass* LoadSynchronous() const { return TSubclassOf<T>(Cast<UClass>(Path.TryLoad())).Get(); }
	bool IsNull() const { return Path.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }

private:
	FSoftObjectPath Path;
};
