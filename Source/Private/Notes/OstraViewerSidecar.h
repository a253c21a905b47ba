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

	/** The data file of a panorama preview: the note's marker or annotation and the camera's direction. */
	static TSharedRef<FJsonObject> BuildPanoramaSidecar(const FOstraNote& Note);

	/** The data file of a model preview: the note's marker at its model position, or its annotation. */
	static TSharedRef<FJsonObject> BuildModelSidecar(const FOstraNote& Note);

	/** The data file of an image preview; ImageSize (pixels) maps positions and strokes to 0..1 of the image. */
	static TSharedRef<FJsonObject> BuildImageSidecar(const FOstraNote& Note, FIntPoint ImageSize);

	/** The annotation object of an issue with its converted strokes, or null when no stroke survives. ImageSize
	 * (0, 0) leaves the points unmapped. */
	static TSharedPtr<FJsonObject> BuildAnnotation(const TSharedPtr<FJsonObject>& Issue, FIntPoint ImageSize);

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
