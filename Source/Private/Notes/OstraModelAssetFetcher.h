// Where the GLB of the version a model note was left on lies in the service's storage.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"

/** Resolves the storage path of a model note's GLB file. */
class OSTRAPLUGIN_API FOstraModelAssetFetcher
{
public:
	FOstraModelAssetFetcher() = delete;

	/** Storage path of the GLB of the version numbered AssetVersion (else the latest); empty when unresolvable. */
	static FString ResolveGlbStoragePath(const FOstraAsset& Asset, const TArray<FOstraVersion>& Versions,
	                                     int32 AssetVersion);
};
