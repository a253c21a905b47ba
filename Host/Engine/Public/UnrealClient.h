#pragma once

// FRenderTarget: a surface the renderer draws into and that the game thread can read back.

#include "CoreMinimal.h"
#include "Math/Float16Color.h"

/** Options of a pixel read-back. */
struct ENGINE_API FReadSurfaceDataFlags
{
	FReadSurfaceDataFlags() = default;
	/** Whether float values are read as linear bytes (no sRGB curve). */
	bool bLinearToGamma = true;
	void SetLinearToGamma(bool bValue) { bLinearToGamma = bValue; }
};

/** A surface that can be read back. */
class ENGINE_API FRenderTarget
{
public:
	virtual ~FRenderTarget() = default;

	virtual FIntPoint GetSizeXY() const = 0;

	/** The pixels as 8-bit colours, rows from the top; false when there are none. */
	virtual bool ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags = FReadSurfaceDataFlags()) = 0;
	/** The pixels as half floats (linear), rows from the top; false when there are none. */
	virtual bool ReadFloat16Pixels(TArray<FFloat16Color>& OutImageData) = 0;
	/** The pixels as linear floats, rows from the top; false when there are none. */
	virtual bool ReadLinearColorPixels(TArray<FLinearColor>& OutImageData) = 0;
};
