#pragma once

// Soft references: an object path that is resolved when asked ("/Script/Module.ClassName",
// "/Game/Folder/Asset.Asset", "/Game/Map.Map:PersistentLevel.Actor").

#include "CoreMinimal.h"

class UObject;
class UClass;

/** The path of an object that may or may not exist. */
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(const UObject* Object);

	/** Sets the path; an empty text resets it. */
	void SetPath(const FString& Path);
	void Reset() { SetPath(FString()); }

	/** The whole path. */
	FString ToString() const;
	/** "/Package/Name.Asset" without the sub-object part. */
	FString GetAssetPathString() const;
	/** "/Package/Name". */
	FString GetLongPackageName() const { return PackageName; }
	/** "Asset". */
	FString GetAssetName() const { return AssetName; }
	/** The part after ":" ("PersistentLevel.Actor"). */
	FString GetSubPathString() const { return SubPath; }

	/** Whether the path names an object (package and asset name both set). */
	bool IsValid() const { return !PackageName.IsEmpty() && !AssetName.IsEmpty(); }
	bool IsNull() const { return PackageName.IsEmpty(); }
	bool IsAsset() const { return IsValid() && SubPath.IsEmpty(); }

	/** The object if it exists now. */
	UObject* ResolveObject() const;
	/** The object, loading its package from disk when it is not in memory; null when it does not load. */
	UObject* TryLoad() const;

	bool operator==(const FSoftObjectPath& Other) const
	{
		return ToString().Equals(Other.ToString(), ESearchCase::IgnoreCase);
	}
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path) { return GetTypeHash(Path.ToString()); }

private:
	FString PackageName;
	FString AssetName;
	FString SubPath;
};

/** The path of a class. */
struct COREUOBJECT_API FSoftClassPath : public FSoftObjectPath
{
	using FSoftObjectPath::FSoftObjectPath;
	FSoftClassPath() = default;

	/** The class if it exists. */
	UClass* ResolveClass() const;
	UClass* TryLoadClass() const;
	/** The class if it exists and is T or derives from it. */
	template <class T> UClass* TryLoadClass() const
	{
		UClass* Class = TryLoadClass();
		return Class && ClassIsChildOf(Class, T::StaticClass()) ? Class : nullptr;
	}

private:
	static bool ClassIsChildOf(const UClass* Class, const UClass* Base);
};

/** A soft reference to an object. */
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	FSoftObjectPtr(const UObject* Object) : Path(Object) {}

	UObject* Get() const { return Path.ResolveObject(); }
	/** The object, loaded when it is not in memory. */
	UObject* LoadSynchronous() const { return Path.TryLoad(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	bool IsNull() const { return Path.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	void Reset() { Path.Reset(); }

private:
	FSoftObjectPath Path;
};
