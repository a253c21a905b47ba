// The top-down minimap of the level around the capture markers, published with a panorama version.

#pragma once

#include "CoreMinimal.h"

class AOstraCaptureMarker;

/** A written minimap and the square it shows, in metres of the service's axes (X = level Y). */
struct FOstraMinimapResult
{
	/** "<content hash>_minimap.jpg". */
	FString FileName;
	/** The file's full path in the output folder. */
	FString FilePath;
	double MinX = 0.0;
	double MinY = 0.0;
	double MaxX = 0.0;
	double MaxY = 0.0;
	/** True only when the file was written and moved into place. */
	bool bSuccess = false;
};

/** Renders the minimap: an orthographic base-colour capture straight down over the markers. */
struct FOstraMinimapCapture
{
	/** Width and height of the picture, pixels. */
	static constexpr int32 Size = 1024;
	static constexpr int32 JpegQuality = 80;
	/** Factor applied to the markers' extent. */
	static constexpr float Padding = 1.3f;
	/** Smallest half side of the captured square, cm. */
	static constexpr float MinHalfExtentCm = 1500.0f;
	/** Height of the capture camera above the highest marker, cm. */
	static constexpr float CameraHeightAboveMarkersCm = 50000.0f;

	/** Captures the level around Markers into OutputFolder; bSuccess false on any failure. */
	static FOstraMinimapResult Capture(const TArray<AOstraCaptureMarker*>& Markers, const FString& OutputFolder);
};
