#include "Notes/OstraImageAssetFetcher.h"

#include "Core/OstraApiJson.h"
#include "Core/OstraNoteVersion.h"

FString FOstraImageAssetFetcher::ResolveImageStoragePath(const FOstraAsset& Asset,
                                                         const TArray<FOstraVersion>& Versions, int32 AssetVersion)
{
	const FOstraVersion* Version = FOstraNoteVersion::FindVersion(Versions, AssetVersion);
	return Version ? FOstraApiJson::VersionStoragePath(Asset.ProjectId, *Version, Version->File) : FString();
}
