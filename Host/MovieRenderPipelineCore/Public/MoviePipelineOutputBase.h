#pragma once

// File outputs: what a job writes of each rendered frame (image sequences, video files).

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineSetting.h"
#include "Templates/UniquePtr.h"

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

class FHostPipedProcess;

/** The base of the outputs that encode the frames of a job into one video file. Host streams the frames of
 * the first render pass as raw RGB into the ffmpeg program, started with the codec's arguments. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineVideoOutputBase : public UMoviePipelineOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineVideoOutputBase, UMoviePipelineOutputBase)

public:
	UMoviePipelineVideoOutputBase();
	~UMoviePipelineVideoOutputBase() override;

	bool BeginJob(const FHostMoviePipelineJobContext& Context, FString& OutError) override;
	bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                FString& OutError) override;
	bool EndJob(const FHostMoviePipelineJobContext& Context, bool bJobSucceeded, FString& OutError) override;

	/** The file being written (empty outside a job). */
	FString GetOutputFilePath() const { return OutputPath; }

protected:
	/** The file extension without the dot ("mp4"). */
	virtual FString GetFileExtension() const { return FString(); }
	/** The encoder's arguments for a frame size (what goes between the raw input and the output file); false with
	 * OutError when the codec cannot encode that size. */
	virtual bool GetEncoderArguments(const FIntPoint& Size, TArray<FString>& OutArguments, FString& OutError) const
	{
		return false;
	}

private:
	TUniquePtr<FHostPipedProcess> Encoder;
	FString OutputPath;
	int32 FramesWritten = 0;
};
