#pragma once

// Host's renderer: pictures of a world's ray-traced scene, one ray per pixel, rows in parallel,
// the same result on every run. Captures, the level viewport and every render of the level use it.

#include "CoreMinimal.h"
#include "Host/HostWorldScene.h"

class UWorld;

/** How a view maps pixels to rays. */
enum class EHostProjection : uint8
{
	/** A pinhole camera with a horizontal field of view. */
	Perspective,
	/** Parallel rays across OrthoWidth centimetres. */
	Orthographic,
	/** Longitude across the width (the view's forward at the centre), latitude down the height. */
	Equirectangular,
	/** One 90-degree square face of a cube around the view point (CubeFace 0..5: +X, -X, +Y, -Y, +Z, -Z). */
	CubeFace,
};

/** One view to render. */
struct ENGINE_API FHostRenderView
{
	FVector Location = FVector::ZeroVector;
	/** The view looks along the rotation's X axis, with Y to the right and Z up. */
	FRotator Rotation = FRotator::ZeroRotator;
	EHostProjection Projection = EHostProjection::Perspective;
	/** Horizontal field of view, degrees. */
	float FOVDegrees = 90.0f;
	/** Width of an orthographic view, cm. */
	float OrthoWidth = 512.0f;
	int32 CubeFace = 0;
	int32 Width = 256;
	int32 Height = 256;
	/** What the view leaves out. */
	FHostSceneViewFilter Filter;
	/** Draws the proxies' lines, billboards and texts over the picture (editor views). */
	bool bDrawEditorPrimitives = false;
	/** Farthest surface, cm; depth of empty pixels. */
	float MaxDistance = 10000000.0f;
	/** The sky's colour (linear) and the direction light comes from (towards the sun). */
	FLinearColor SkyColor = FLinearColor(0.42f, 0.55f, 0.78f, 1.0f);
	FVector SunDirection = FVector(-0.4, 0.3, 0.866);
	FLinearColor SunColor = FLinearColor(1.0f, 0.96f, 0.9f, 1.0f);
};

/** What a render gives, per pixel, row by row from the top. */
struct ENGINE_API FHostRenderResult
{
	int32 Width = 0;
	int32 Height = 0;
	/** Base colour (unlit albedo; transparent black where nothing was hit). */
	TArray<FLinearColor> BaseColor;
	/** Colour lit by the sun and the sky (the sky where nothing was hit). */
	TArray<FLinearColor> LitColor;
	/** Distance along the view axis (perspective, orthographic, cube faces) or along the ray (equirectangular), cm. */
	TArray<float> Depth;
	/** The object id (FHostScenePrimitive::ObjectId) of what each pixel shows; 0 for nothing. */
	TArray<uint32> ObjectIds;
};

/** Renders views of worlds. */
struct ENGINE_API FHostRenderer
{
	/** Renders View of World (game thread: the scene is brought in step first). */
	static void Render(const UWorld& World, const FHostRenderView& View, FHostRenderResult& OutResult);

	/** The ray through a pixel's centre (origin and unit direction), and the view axis for depth. */
	static void PixelRay(const FHostRenderView& View, double PixelX, double PixelY, FVector& OutOrigin,
	                     FVector& OutDirection);
	/** Where a world point lands in the view: pixel coordinates and depth; false when it does not. */
	static bool ProjectPoint(const FHostRenderView& View, const FVector& Point, FVector2D& OutPixel, double& OutDepth);
	/** The view's axes (forward, right, up), with the cube face applied. */
	static void ViewAxes(const FHostRenderView& View, FVector& OutForward, FVector& OutRight, FVector& OutUp);

	/** The per-pixel mean brightness of a lit picture (luminance), for exposure. */
	static float AverageLuminance(const FHostRenderResult& Result);
};
