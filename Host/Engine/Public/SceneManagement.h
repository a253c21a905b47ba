#pragma once

// The renderer's state kept per view between frames, as the editor's viewports hold it.

#include "CoreMinimal.h"

class FSceneView;
class FSceneViewFamily;

/** Which pass a primitive's elements are drawn in. */
enum ESceneDepthPriorityGroup : uint8
{
	/** With the world, hidden behind nearer surfaces. */
	SDPG_World = 0,
	/** Over the world. */
	SDPG_Foreground = 1,
	SDPG_MAX,
};

/** One line a proxy drew, as Host's renderer records it. */
struct ENGINE_API FHostDrawnLine
{
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	FLinearColor Color = FLinearColor::White;
	uint8 DepthPriorityGroup = SDPG_World;
	float Thickness = 0.0f;
	float DepthBias = 0.0f;
	bool bScreenSpace = false;
};

/** What proxies draw their simple elements through. */
class ENGINE_API FPrimitiveDrawInterface
{
public:
	virtual ~FPrimitiveDrawInterface() = default;

	/** A line in world space (Thickness in pixels, 0 for the thinnest). */
	virtual void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriorityGroup,
	                      float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false) = 0;
	/** A point (Size in pixels). */
	virtual void DrawPoint(const FVector& Position, const FLinearColor& Color, float PointSize,
	                       uint8 DepthPriorityGroup)
	{
	}
};

/** A draw interface that keeps every line, in order. */
class ENGINE_API FHostRecordingDrawInterface : public FPrimitiveDrawInterface
{
public:
	void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriorityGroup,
	              float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false) override;

	TArray<FHostDrawnLine> Lines;
};

/** Gathers what proxies draw for each view of a frame. */
class ENGINE_API FMeshElementCollector
{
public:
	explicit FMeshElementCollector(int32 NumViews = 1);
	~FMeshElementCollector();

	/** The draw interface of a view. */
	FPrimitiveDrawInterface* GetPDI(int32 ViewIndex);
	/** Host: the lines drawn for a view. */
	const TArray<FHostDrawnLine>& GetLines(int32 ViewIndex) const;

private:
	TArray<TUniquePtr<FHostRecordingDrawInterface>> Interfaces;
};

/** Whether and how a primitive shows in a view. */
struct ENGINE_API FPrimitiveViewRelevance
{
	uint32 bDrawRelevance : 1 = false;
	uint32 bDynamicRelevance : 1 = false;
	uint32 bStaticRelevance : 1 = false;
	uint32 bEditorPrimitiveRelevance : 1 = false;
	uint32 bShadowRelevance : 1 = false;
	uint32 bOpaque : 1 = true;
};

/** The settings shared by the views of one frame. */
class ENGINE_API FSceneViewFamily
{
public:
	/** Whether editor-only primitives (visualizers, billboards) are drawn. */
	bool bDrawEditorPrimitives = true;
	/** Whether the family is drawn for a game (capture) rather than the editor. */
	bool bIsGameView = false;
};

/** One view of the scene. */
class ENGINE_API FSceneView
{
public:
	const FSceneViewFamily* Family = nullptr;
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
	/** Whether editor primitives are composited (the editor's viewports). */
	bool bUsesEditorCompositing = true;
};

/** What the renderer remembers about one view from frame to frame. */
class ENGINE_API FSceneViewStateInterface
{
public:
	virtual ~FSceneViewStateInterface() = default;

	/** The exposure that eye adaptation applied in the last frame drawn. */
	virtual float GetLastEyeAdaptationExposure() const = 0;
};

/** Owns a view's state; empty until the view allocates it. */
class ENGINE_API FSceneViewStateReference
{
public:
	FSceneViewStateReference() = default;
	~FSceneViewStateReference();
	FSceneViewStateReference(const FSceneViewStateReference&) = delete;
	FSceneViewStateReference& operator=(const FSceneViewStateReference&) = delete;

	/** Makes the state (replacing any). */
	void Allocate();
	/** Releases the state. */
	void Destroy();
	/** The state; null before Allocate. */
	FSceneViewStateInterface* GetReference() const { return Reference.Get(); }

private:
	TUniquePtr<FSceneViewStateInterface> Reference;
};
