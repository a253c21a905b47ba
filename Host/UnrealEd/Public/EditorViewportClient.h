#pragma once

// FEditorViewportClient: one of the editor's viewports (its view type, camera and view state).

#include "CoreMinimal.h"
#include "SceneManagement.h"

/** How a viewport looks at the level. */
enum ELevelViewportType : int32
{
	LVT_OrthoXY = 0,
	LVT_OrthoXZ = 1,
	LVT_OrthoYZ = 2,
	LVT_Perspective = 3,
	LVT_OrthoFreelook = 4,
	LVT_OrthoNegativeXY = 5,
	LVT_OrthoNegativeXZ = 6,
	LVT_OrthoNegativeYZ = 7,
};

/** A viewport of the editor: where its camera is and how it projects. */
class UNREALED_API FEditorViewportClient
{
public:
	explicit FEditorViewportClient(ELevelViewportType InViewportType = LVT_Perspective);
	virtual ~FEditorViewportClient();

	/** Whether the viewport shows a perspective projection. */
	bool IsPerspective() const { return ViewportType == LVT_Perspective; }
	ELevelViewportType GetViewportType() const { return ViewportType; }
	void SetViewportType(ELevelViewportType InViewportType) { ViewportType = InViewportType; }

	/**
	 * Moves the camera, keeping its rotation, back along its view direction from the box's centre until
	 * the sphere around the box fills the view (orthographic views centre on it and widen to it). Host
	 * has no camera animation: the move is instant whatever bInstant says. An invalid box does nothing.
	 */
	void FocusViewportOnBox(const FBox& BoundingBox, bool bInstant = false);

	const FVector& GetViewLocation() const { return ViewLocation; }
	void SetViewLocation(const FVector& NewLocation) { ViewLocation = NewLocation; }
	const FRotator& GetViewRotation() const { return ViewRotation; }
	void SetViewRotation(const FRotator& NewRotation) { ViewRotation = NewRotation; }

	/** The renderer's state of this view; null until the viewport has drawn a frame. */
	FSceneViewStateInterface* GetViewState() const { return ViewState.GetReference(); }

	/** Horizontal field of view in degrees. */
	float ViewFOV = 90.0f;
	/** Width of the orthographic views, cm. */
	float OrthoWidth = 4000.0f;
	/** The renderer's state kept between frames. */
	FSceneViewStateReference ViewState;

private:
	ELevelViewportType ViewportType;
	FVector ViewLocation = FVector::ZeroVector;
	FRotator ViewRotation = FRotator::ZeroRotator;
};
