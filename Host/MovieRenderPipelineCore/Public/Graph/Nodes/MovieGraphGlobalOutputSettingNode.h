#pragma once

// The graph's global output settings: folder, file name format, resolution, frame rate, range.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Engine/EngineTypes.h"
#include "Graph/MovieGraphNamedResolution.h"
#include "Graph/MovieGraphNode.h"

/** Where and how a graph's render is written. */
class MOVIERENDERPIPELINECORE_API UMovieGraphGlobalOutputSettingNode : public UMovieGraphSettingNode
{
	HOST_DECLARE_CLASS(UMovieGraphGlobalOutputSettingNode, UMovieGraphSettingNode)

public:
	UMovieGraphGlobalOutputSettingNode();
	~UMovieGraphGlobalOutputSettingNode() override;

	/** Besides its properties, the width and height of OutputResolution can be exposed as the pins
	 * "OutputResolutionX" and "OutputResolutionY", so that int32 variables give the render its size. */
	bool CanPromotePropertyToPin(const FName& PropertyName) const override;

	bool bOverride_OutputDirectory = false;
	bool bOverride_OutputResolution = false;
	bool bOverride_ZeroPadFrameNumbers = false;
	bool bOverride_FrameNumberOffset = false;
	bool bOverride_bOverwriteExistingOutput = false;
	bool bOverride_CustomPlaybackRangeStartFrame = false;
	bool bOverride_CustomPlaybackRangeEndFrame = false;

	/** The folder every output goes to; may hold tokens such as {project_dir}. */
	FDirectoryPath OutputDirectory;
	/** The size of the rendered frames. */
	FMovieGraphNamedResolution OutputResolution;
	/** Digits of {frame_number}. */
	int32 ZeroPadFrameNumbers = 4;
	/** Added to the frame number in file names. */
	int32 FrameNumberOffset = 0;
	/** Whether existing files are replaced. */
	bool bOverwriteExistingOutput = true;
	/** A custom range [start, end) of display frames replacing the sequence's playback range (each when overridden). */
	int32 CustomPlaybackRangeStartFrame = 0;
	int32 CustomPlaybackRangeEndFrame = 0;
};
