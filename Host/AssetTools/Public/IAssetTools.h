#pragma once

// IAssetTools: the editor's asset operations.

#include "CoreMinimal.h"

#ifndef ASSETTOOLS_API
#define ASSETTOOLS_API
#endif

class UClass;
class UFactory;
class UObject;

/** Asset operations. */
class ASSETTOOLS_API IAssetTools
{
public:
	virtual ~IAssetTools() = default;

	/**
	 * Creates a new asset of AssetClass named AssetName in the folder PackagePath ("/Game/Folder"),
	 * left unsaved (its package dirty and newly created), and announces it to the asset registry.
	 * Null when the name does not make a valid package name, an asset of that name exists (in memory
	 * or on disk), or the class cannot be an asset. Host has no factories: Factory must be null.
	 */
	virtual UObject* CreateAsset(const FString& AssetName, const FString& PackagePath, UClass* AssetClass,
	                             UFactory* Factory, FName CallingContext = NAME_None) = 0;
};
