#pragma once

// The graph node of the deferred panoramic pass: an equirectangular picture all around the camera.

#include "CoreMinimal.h"
#include "Graph/Nodes/MovieGraphRenderPassNode.h"

#ifndef MOVIERENDERPIPELINERENDERPASSES_API
#define MOVIERENDERPIPELINERENDERPASSES_API
#endif

/** How the panes of a panorama are blended. */
enum class EMoviePipelinePanoramicFilterType : uint8
{
	Bilinear,
	Catmull,
	Mitchell,
	Gaussian,
	Lanczos,
};

/** Renders its layer as an equirectangular panorama (longitude across the width, latitude down the height). */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphDeferredPanoramicNode : public UMovieGraphImagePassBaseNode
{
	HOST_DECLARE_CLASS(UMovieGraphDeferredPanoramicNode, UMovieGraphImagePassBaseNode)

public:
	UMovieGraphDeferredPanoramicNode() = default;
	~UMovieGraphDeferredPanoramicNode() override;

	FString GetRendererName() const override { return TEXT("DeferredPanoramic"); }
	bool IsPanoramic() const override { return true; }
	bool FollowsCameraOrientation() const override
	{
		return !bOverride_bFollowCameraOrientation || bFollowCameraOrientation;
	}
	bool IsToneCurveDisabled() const override { return bOverride_bDisableToneCurve && bDisableToneCurve; }

	bool bOverride_NumHorizontalSteps = false;
	bool bOverride_NumVerticalSteps = false;
	bool bOverride_bFollowCameraOrientation = false;
	bool bOverride_bAllocateHistoryPerPane = false;
	bool bOverride_bPageToSystemMemory = false;
	bool bOverride_Filter = false;
	bool bOverride_bDisableToneCurve = false;
	bool bOverride_bAllowOCIO = false;

	/** How many renders the horizontal turn is split into (the ray tracer renders the panorama in one go). */
	int32 NumHorizontalSteps = 8;
	/** How many renders the vertical turn is split into. */
	int32 NumVerticalSteps = 3;
	/** Whether the camera's rotation turns the panorama (else only its location counts). */
	bool bFollowCameraOrientation = true;
	/** Whether each pane keeps its own render history. */
	bool bAllocateHistoryPerPane = false;
	/** Whether pane histories are moved to system memory between renders. */
	bool bPageToSystemMemory = false;
	/** The blend filter between panes. */
	EMoviePipelinePanoramicFilterType Filter = EMoviePipelinePanoramicFilterType::Bilinear;
	/** Leaves out the tone curve: linear values above 1 reach the files. */
	bool bDisableToneCurve = false;
	/** Whether the outputs' colour transform applies to this pass. */
	bool bAllowOCIO = true;
};
