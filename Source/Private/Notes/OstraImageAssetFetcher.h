// Where the image of the version a note was left on lies in the service's storage.

#pragma once

#include "CoreMinimal.h"
#include "Core/OstraTypes.h"

/** Resolves the storage path of an image note's file. */
class OSTRAPLUGIN_API FOstraImageAssetFetcher
{
public:
	FOstraImageAssetFetcher() = delete;

	/** Storage path of the File of the version numbered AssetVersion (else the latest); empty when unresolvable. */
	static FString ResolveImageStoragePath(const FOstraAsset& Asset, const TArray<FOstraVersion>& Versions,
	                                       int32 AssetVersion);
};
