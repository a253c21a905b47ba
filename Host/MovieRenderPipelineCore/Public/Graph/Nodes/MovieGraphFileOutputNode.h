#pragma once

// The base of the nodes that write a branch's rendered frames to files.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Graph/MovieGraphNode.h"

struct FHostMoviePipelineFrame;
struct FHostMoviePipelineJobContext;

/** A file output of a branch. */
class MOVIERENDERPIPELINECORE_API UMovieGraphFileOutputNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphFileOutputNode, UMovieGraphSettingNode)

public:
	UMovieGraphFileOutputNode() = default;
	~UMovieGraphFileOutputNode() override;

	/** Writes one frame: every layer of Frame when the node stands in the "Globals" branch, else only the layer of
	 * its own branch (FileNameFormat gives the name). False with OutError fails the job. */
	virtual bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                        const FString& LayerName, const FString& FileNameFormat, FString& OutError)
	{
		return true;
	}

	bool bOverride_FileNameFormat = false;
	/** The name of each file without its extension, with tokens. */
	FString FileNameFormat = TEXT("{sequence_name}.{layer_name}.{frame_number}");
};
