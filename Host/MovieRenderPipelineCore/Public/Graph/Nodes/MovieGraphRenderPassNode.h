#pragma once

// The base of the nodes that render a picture of each frame in their render layer.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** A render pass of a layer. */
class MOVIERENDERPIPELINECORE_API UMovieGraphRenderPassNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphRenderPassNode, UMovieGraphSettingNode)

public:
	UMovieGraphRenderPassNode() = default;
	~UMovieGraphRenderPassNode() override;

	/** The pass's name (the {render_pass} token). */
	virtual FString GetRendererName() const { return TEXT("Pass"); }
	/** Whether the pass renders an equirectangular panorama around the camera (else a perspective view). */
	virtual bool IsPanoramic() const { return false; }
	/** Whether the camera's rotation turns the panorama (else only its location counts). */
	virtual bool FollowsCameraOrientation() const { return true; }
	/** Whether the tone curve is left out (linear values above 1 reach the files). */
	virtual bool IsToneCurveDisabled() const { return false; }
};

/** The base of the passes that render the scene as an image. */
class MOVIERENDERPIPELINECORE_API UMovieGraphImagePassBaseNode : public UMovieGraphRenderPassNode
{
	HOST_DECLARE_CLASS(UMovieGraphImagePassBaseNode, UMovieGraphRenderPassNode)

public:
	UMovieGraphImagePassBaseNode() = default;
	~UMovieGraphImagePassBaseNode() override;
};
