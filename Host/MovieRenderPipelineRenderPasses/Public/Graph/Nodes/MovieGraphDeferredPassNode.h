#pragma once

// The graph node of the deferred render pass: a perspective picture through the camera.

#include "CoreMinimal.h"
#include "Graph/Nodes/MovieGraphRenderPassNode.h"

#ifndef MOVIERENDERPIPELINERENDERPASSES_API
#define MOVIERENDERPIPELINERENDERPASSES_API
#endif

/** Renders its layer with the deferred renderer. */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphDeferredRenderPassNode : public UMovieGraphImagePassBaseNode
{
	HOST_DECLARE_CLASS(UMovieGraphDeferredRenderPassNode, UMovieGraphImagePassBaseNode)

public:
	UMovieGraphDeferredRenderPassNode() = default;
	~UMovieGraphDeferredRenderPassNode() override;

	FString GetRendererName() const override { return TEXT("Deferred"); }
	bool IsToneCurveDisabled() const override { return bOverride_bDisableToneCurve && bDisableToneCurve; }

	bool bOverride_bDisableToneCurve = false;
	/** Leaves out the tone curve: linear values above 1 reach the files. */
	bool bDisableToneCurve = false;
};
