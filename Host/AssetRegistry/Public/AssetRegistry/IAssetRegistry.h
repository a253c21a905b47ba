#pragma once

// IAssetRegistry: the assets of the project, in memory and on disk, and events about them.

#include "CoreMinimal.h"
#include "AssetRegistry/AssetData.h"

/** Called with an asset that was added (created or found on disk). */
DECLARE_MULTICAST_DELEGATE_OneParam(FAssetAddedEvent, const FAssetData&);
/** Called with an asset that was removed. */
DECLARE_MULTICAST_DELEGATE_OneParam(FAssetRemovedEvent, const FAssetData&);
/** Called with an object that was created in memory as a new asset. */
DECLARE_MULTICAST_DELEGATE_OneParam(FInMemoryAssetCreatedEvent, UObject*);

/** The asset registry. */
class ASSETREGISTRY_API IAssetRegistry
{
public:
	virtual ~IAssetRegistry() = default;

	/** The registry (made on first use). */
	static IAssetRegistry* Get();
	static IAssetRegistry& GetChecked() { return *Get(); }

	/** Assets of a class (and its subclasses with bSearchSubClasses), in memory and on disk, by path. */
	virtual bool GetAssetsByClass(FTopLevelAssetPath ClassPathName, TArray<FAssetData>& OutAssetData,
	                              bool bSearchSubClasses = false) const = 0;
	/** Assets in a folder ("/Game/OstraVideo"), and in its subfolders with bRecursive. */
	virtual bool GetAssetsByPath(FName PackagePath, TArray<FAssetData>& OutAssetData,
	                             bool bRecursive = false) const = 0;
	/** Every asset. */
	virtual bool GetAllAssets(TArray<FAssetData>& OutAssetData, bool bIncludeOnlyOnDiskAssets = false) const = 0;
	/** The asset at an object path; invalid when there is none. */
	virtual FAssetData GetAssetByObjectPath(const FSoftObjectPath& ObjectPath) const = 0;

	/** Announces an asset created in memory: the created and added events run. */
	virtual void AssetCreated(UObject* NewAsset) = 0;
	/** Announces an asset that was deleted: the removed event runs. */
	virtual void AssetDeleted(UObject* DeletedAsset) = 0;

	virtual FAssetAddedEvent& OnAssetAdded() = 0;
	virtual FAssetRemovedEvent& OnAssetRemoved() = 0;
	virtual FInMemoryAssetCreatedEvent& OnInMemoryAssetCreated() = 0;
};
