#include "Notes/OstraModelAssetFetcher.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraNoteVersion.h"

FString FOstraModelAssetFetcher::ResolveGlbStoragePath(const FOstraAsset& Asset, const TArray<FOstraVersion>& Versions,
                                                       int32 AssetVersion)
{
	// A model version's File is its GLB.
	const FOstraVersion* Version = FOstraNoteVersion::FindVersion(Versions, AssetVersion);
	return Version ? FOstraApiJson::VersionStoragePath(Asset.ProjectId, *Version, Version->File) : FString();
}
