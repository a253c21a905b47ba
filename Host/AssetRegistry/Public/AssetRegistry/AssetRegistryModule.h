#pragma once

// FAssetRegistryModule: the "AssetRegistry" module, which owns the registry.

#include "CoreMinimal.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "Modules/ModuleInterface.h"

/** The asset registry's module. */
class ASSETREGISTRY_API FAssetRegistryModule : public IModuleInterface
{
public:
	/** The registry. */
	IAssetRegistry& Get() const { return IAssetRegistry::GetChecked(); }
	static IAssetRegistry& GetRegistry() { return IAssetRegistry::GetChecked(); }

	/** Announces an asset created in memory. */
	static void AssetCreated(UObject* NewAsset) { IAssetRegistry::GetChecked().AssetCreated(NewAsset); }
	/** Announces a deleted asset. */
	static void AssetDeleted(UObject* DeletedAsset) { IAssetRegistry::GetChecked().AssetDeleted(DeletedAsset); }
};
