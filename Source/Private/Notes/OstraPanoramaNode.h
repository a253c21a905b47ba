// Finding the capture node a review note was left on in a panorama version's environment manifest.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Core/OstraTypes.h"

/**
 * The note's node in the manifest: its group's folder, the node's folder name and the node object.
 * False (with a warning) when the manifest has no group, the group no nodes, or no node fits.
 */
OSTRAPLUGIN_API bool ResolvePanoramaNode(const TSharedPtr<FJsonObject>& Manifest, const FOstraNote& Note,
                                         FString& OutGroupPath, FString& OutNodeName, TSharedPtr<FJsonObject>& OutNode);

/** True for a tile format word of jpg, exr, ktx or ktx2, in any case. */
OSTRAPLUGIN_API bool IsSafeTileFormat(const FString& TileFormat);

/** True when both the tile hash and the tile format are safe, as above. */
OSTRAPLUGIN_API bool IsSafeTileSource(const FString& TileHash, const FString& TileFormat);
