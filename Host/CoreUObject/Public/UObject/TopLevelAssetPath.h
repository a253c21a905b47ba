#pragma once

// FTopLevelAssetPath: the path of an object directly inside its package ("/Script/Engine.Actor",
// "/Game/Folder/Asset.Asset"), as class paths and asset paths are named.

#include "CoreMinimal.h"

class UObject;

/** A package name and the name of an object directly inside it. */
struct COREUOBJECT_API FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	FTopLevelAssetPath(FName InPackageName, FName InAssetName) : PackageName(InPackageName), AssetName(InAssetName) {}
	/** From "/Package/Path.Asset"; empty when the text is not one. */
	explicit FTopLevelAssetPath(const FString& Path);
	/** The path of a top-level object; empty for a null or nested object. */
	explicit FTopLevelAssetPath(const UObject* Object);

	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	bool IsNull() const { return PackageName.IsNone(); }
	FString ToString() const;

	bool operator==(const FTopLevelAssetPath& Other) const
	{
		return PackageName == Other.PackageName && AssetName == Other.AssetName;
	}
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FTopLevelAssetPath& Path) { return GetTypeHash(Path.ToString()); }

private:
	FName PackageName;
	FName AssetName;
};
