#pragma once

// FAssetData: what the asset registry knows of one asset without loading it.

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/TopLevelAssetPath.h"

#ifndef ASSETREGISTRY_API
#define ASSETREGISTRY_API
#endif

class UClass;
class UObject;

/** One asset: its package, name and class. */
struct ASSETREGISTRY_API FAssetData
{
	FAssetData() = default;
	/** The data of a top-level object of a package. */
	explicit FAssetData(const UObject* InAsset);
	FAssetData(FName InPackageName, FName InPackagePath, FName InAssetName, FTopLevelAssetPath InAssetClassPath);

	/** "/Game/Folder/Asset". */
	FName PackageName;
	/** "/Game/Folder". */
	FName PackagePath;
	/** "Asset". */
	FName AssetName;
	/** "/Script/LevelSequence.LevelSequence". */
	FTopLevelAssetPath AssetClassPath;

	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	/** "/Game/Folder/Asset.Asset". */
	FString GetObjectPathString() const;
	FSoftObjectPath GetSoftObjectPath() const { return FSoftObjectPath(GetObjectPathString()); }
	/** The asset, loaded when it is not in memory. */
	UObject* GetAsset() const;
	/** Whether the asset's class is Class or derives from it. */
	bool IsInstanceOf(const UClass* Class) const;

	bool operator==(const FAssetData& Other) const { return GetObjectPathString() == Other.GetObjectPathString(); }
};
