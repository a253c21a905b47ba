// One rendered capture marker to publish, as the Capture tab hands it to the panorama upload.

#pragma once

#include "CoreMinimal.h"

/** A rendered marker: its render folder, where it stands and its place in its capture group. */
struct FOstraMarkerUploadData
{
	/** Absolute path of the marker's render folder. */
	FString OutputDir;
	/** World location, cm. */
	FVector Position = FVector::ZeroVector;
	FIntVector GridIndex = FIntVector(0, 0, 0);
	FIntVector Dims = FIntVector(1, 1, 1);
	/** 0 grid, 1 spline. */
	uint8 GroupType = 0;
	/** The capture group's folder inside the version. */
	FString GroupPath = TEXT("grid_0");
	FString GroupName = TEXT("grid_0");
	/** Index within its spline; names a spline marker's node folder. */
	int32 NodeIndex = 0;
};
