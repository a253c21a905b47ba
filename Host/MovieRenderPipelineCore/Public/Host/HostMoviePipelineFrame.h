#pragma once

// What Host's executors hand to the outputs: one rendered frame (a picture per render layer) and the
// job it belongs to (output folder, file name tokens, size, rate). Host-only; the plug-in never sees it.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

class UMoviePipelineExecutorJob;

/** One render layer's picture of a frame. */
struct MOVIERENDERPIPELINECORE_API FHostMoviePipelineLayer
{
	/** The layer's name ({layer_name}) and its pass's ({render_pass}). */
	FString LayerName;
	FString PassName;
	int32 Width = 0;
	int32 Height = 0;
	/** Linear colour, rows from the top; above 1 where the tone curve is off. */
	TArray<FLinearColor> Pixels;
	/** Whether the tone curve was applied (values in 0..1). */
	bool bToneCurveApplied = true;
};

/** One rendered frame. */
struct MOVIERENDERPIPELINECORE_API FHostMoviePipelineFrame
{
	/** The frame's number in the sequence (display frames). */
	int32 SequenceFrameNumber = 0;
	/** The number written in file names ({frame_number}): the sequence frame plus the offset. */
	int32 OutputFrameNumber = 0;
	/** Which frame of the job it is, from 0. */
	int32 FrameIndex = 0;
	/** The camera's name ({camera_name}). */
	FString CameraName;
	TArray<FHostMoviePipelineLayer> Layers;
};

/** The job being rendered, as its outputs need it. */
struct MOVIERENDERPIPELINECORE_API FHostMoviePipelineJobContext
{
	UMoviePipelineExecutorJob* Job = nullptr;
	/** The output folder with its tokens expanded, absolute, with a trailing slash. */
	FString OutputDirectory;
	/** The file name format of the job's output setting (queue jobs; graph outputs have their own). */
	FString FileNameFormat;
	/** The size of every frame. */
	FIntPoint Resolution = FIntPoint(0, 0);
	/** Frames per second of the output (numerator / denominator). */
	int32 FrameRateNumerator = 24;
	int32 FrameRateDenominator = 1;
	/** How many frames the job writes. */
	int32 NumFrames = 0;
	/** Digits of {frame_number}. */
	int32 ZeroPadFrameNumbers = 4;
	/** Whether existing files are replaced (else a number is appended to the new name). */
	bool bOverwriteExistingOutput = true;
	/** Token values that hold for the whole job (sequence, job, level, date, ...), names without braces. */
	TMap<FString, FString> Tokens;
	/** The files written so far (outputs add theirs). */
	TArray<FString>* WrittenFiles = nullptr;

	/** The full path of a file: FileNameFormat with its tokens expanded (each value made one safe file name part),
	 * inside OutputDirectory, with the extension. Frame may be null for files of the whole job (videos). */
	FString ResolveFilePath(const FString& FileNameFormat, const FHostMoviePipelineFrame* Frame,
	                        const FString& LayerName, const FString& PassName, const FString& Extension) const;
	/** Records a written file. */
	void AddWrittenFile(const FString& Path) const;
};

/** Expands {tokens} in Format from Values (names compared ignoring case); unknown tokens stay as they are. */
MOVIERENDERPIPELINECORE_API FString HostMoviePipelineExpandTokens(const FString& Format,
                                                                  const TMap<FString, FString>& Values);
/** Makes Value one safe file name part: separators, "..", drive colons and control characters become "_". */
MOVIERENDERPIPELINECORE_API FString HostMoviePipelineSafeToken(const FString& Value);
