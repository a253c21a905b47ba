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

/** True for a tile hash that names no folder: no separator, not "." or "..". */
OSTRAPLUGIN_API bool IsSafeTileHash(const FString& TileHash);

/** True for a tile hash that names no folder (no separator, not "." or "..") and a tile format of jpg, exr or ktx. */
OSTRAPLUGIN_API bool IsSafeTileSource(const FString& TileHash, const FString& TileFormat);
