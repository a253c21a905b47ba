#pragma once

// Writes a rendered layer as an image file: JPEG and PNG (8-bit sRGB), EXR (linear half floats) and
// multi-layer EXR (every layer of a frame in one file). Host-only.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Host/HostMoviePipelineFrame.h"

/** The image formats Host's outputs write. */
enum class EHostMoviePipelineImageFormat : uint8
{
	Jpeg,
	Png,
	Exr,
};

/** Image writing shared by the image-sequence outputs. */
struct MOVIERENDERPIPELINECORE_API FHostMoviePipelineImageWriter
{
	/** Writes one layer to Path; false with OutError when it cannot be encoded or saved. */
	static bool WriteLayer(const FHostMoviePipelineLayer& Layer, EHostMoviePipelineImageFormat Format,
	                       const FString& Path, FString& OutError);
	/** Writes every layer of a frame to one EXR: the first layer as R, G, B, A, the others as "<layer>.R" and so on. */
	static bool WriteMultiLayerExr(const TArray<FHostMoviePipelineLayer>& Layers, const FString& Path,
	                               FString& OutError);
	/** The 8-bit sRGB bytes (R, G, B per pixel) of a layer, clamped to 0..1 first. */
	static void ToSrgb8(const FHostMoviePipelineLayer& Layer, TArray<uint8>& OutRgb);
};
