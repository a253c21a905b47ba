#pragma once

// File outputs: what a job writes of each rendered frame (image sequences, video files).

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineSetting.h"

struct FHostMoviePipelineFrame;
struct FHostMoviePipelineJobContext;

/** The base of the settings that write rendered frames to files. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineOutputBase : public UMoviePipelineSetting
{
	HOST_DECLARE_CLASS(UMoviePipelineOutputBase, UMoviePipelineSetting)

public:
	UMoviePipelineOutputBase() = default;
	~UMoviePipelineOutputBase() override;

	bool IsSolo() const override { return false; }

	/** Called once before the job's first frame; false with OutError fails the job. */
	virtual bool BeginJob(const FHostMoviePipelineJobContext& Context, FString& OutError) { return true; }
	/** Writes one rendered frame; false with OutError fails the job. */
	virtual bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                        FString& OutError)
	{
		return true;
	}
	/** Called once after the last frame (also after a cancel or a failure); false with OutError fails the job. */
	virtual bool EndJob(const FHostMoviePipelineJobContext& Context, bool bJobSucceeded, FString& OutError)
	{
		return true;
	}
};

/** The base of the outputs that encode the frames of a job into one video file. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineVideoOutputBase : public UMoviePipelineOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineVideoOutputBase, UMoviePipelineOutputBase)

public:
	UMoviePipelineVideoOutputBase() = default;
	~UMoviePipelineVideoOutputBase() override;
};
