// The viewer data file of a note, and the naming rule of the 8 x 4 panorama tile grid.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Core/OstraTypes.h"

/** Builds what ostra_viewer reads about a note; static functions only. */
class OSTRAPLUGIN_API FOstraViewerSidecar
{
public:
	FOstraViewerSidecar() = delete;

	/** The note's service JSON (its RawJson) as an object, or null when that is not one JSON object. */
	static TSharedPtr<FJsonObject> ParseIssue(const FOstraNote& Note);

	/** The note's view direction: meta_data "direction" itself (shared), or for an annotation its first point; else
	 * null. */
	static TSharedPtr<FJsonObject> GetDirection(const TSharedPtr<FJsonObject>& Issue);

	/** The tile file extension of a tile format word: "ktx" in any case becomes "ktx2", others are kept as given. */
	static FString GetTileExtension(const FString& Format);

	/** The 32 tile names "<hash>_<column>_<row>.<ext>", row 0 to 3 outer, column 0 to 7 inner. */
	static TArray<FString> GetTileFileNames(const FString& TileHash, const FString& Format);
};
