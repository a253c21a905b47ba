#pragma once

// Names the render layer of the branch it stands in.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

/** A render layer. */
class MOVIERENDERPIPELINECORE_API UMovieGraphRenderLayerNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphRenderLayerNode, UMovieGraphSettingNode)

public:
	UMovieGraphRenderLayerNode() = default;
	~UMovieGraphRenderLayerNode() override;

	/** The layer's name (the {layer_name} token). */
	FString GetRenderLayerName() const { return LayerName; }

	bool bOverride_LayerName = false;
	FString LayerName = TEXT("Layer");
};
