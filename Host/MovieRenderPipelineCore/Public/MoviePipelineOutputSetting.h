#pragma once

// Where and how a job's frames are written: folder, file name format, resolution, frame rate and range.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "Engine/EngineTypes.h"
#include "Misc/FrameRate.h"
#include "MoviePipelineSetting.h"

/** The output setting every job configuration has. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineOutputSetting : public UMoviePipelineSetting
{
	HOST_DECLARE_CLASS(UMoviePipelineOutputSetting, UMoviePipelineSetting)

public:
	UMoviePipelineOutputSetting();
	~UMoviePipelineOutputSetting() override;

	/** The folder the files go to; may hold tokens such as {project_dir}. */
	FDirectoryPath OutputDirectory;
	/** The name of each file without its extension, with tokens ({sequence_name}, {frame_number}, ...). */
	FString FileNameFormat = TEXT("{sequence_name}.{frame_number}");
	/** The size of every rendered frame, pixels. */
	FIntPoint OutputResolution = FIntPoint(1920, 1080);
	/** Whether OutputFrameRate replaces the sequence's display rate. */
	bool bUseCustomFrameRate = false;
	/** The rate frames are rendered at when bUseCustomFrameRate is set. */
	FFrameRate OutputFrameRate = FFrameRate(24, 1);
	/** Whether [CustomStartFrame, CustomEndFrame) replaces the sequence's playback range. */
	bool bUseCustomPlaybackRange = false;
	/** First frame rendered (display frames of the sequence, inclusive). */
	int32 CustomStartFrame = 0;
	/** Frame after the last one rendered (exclusive). */
	int32 CustomEndFrame = 0;
	/** Digits of {frame_number}, zero-padded. */
	int32 ZeroPadFrameNumbers = 4;
	/** Added to the frame number in file names. */
	int32 FrameNumberOffset = 0;
	/** Whether existing files are replaced (else a number is appended to new names). */
	bool bOverrideExistingOutput = true;
};
