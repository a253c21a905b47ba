#pragma once

// What one job renders and writes, worked out before its first frame from its configuration or graph.

#include "CoreMinimal.h"

class UMovieGraphFileOutputNode;
class UMoviePipelineExecutorJob;
class UMoviePipelineOutputBase;

/** One picture per frame. */
struct FHostMoviePipelineLayerPlan
{
	FString LayerName;
	FString PassName;
	bool bPanoramic = false;
	bool bFollowCameraOrientation = true;
	bool bToneCurve = true;
};

/** One output and what it writes: a legacy output (every layer), or a graph node (one layer, or every layer when
 * it stands in "Globals"). */
struct FHostMoviePipelineOutputPlan
{
	UMoviePipelineOutputBase* LegacyOutput = nullptr;
	UMovieGraphFileOutputNode* GraphOutput = nullptr;
	/** The layer a graph node writes; empty for every layer. */
	FString LayerName;
	FString FileNameFormat;
};

/** The whole job. */
struct FHostMoviePipelineJobPlan
{
	FString OutputDirectoryFormat;
	/** The output setting's file name format (queue jobs). */
	FString FileNameFormat;
	FIntPoint Resolution = FIntPoint(1920, 1080);
	int32 ZeroPadFrameNumbers = 4;
	int32 FrameNumberOffset = 0;
	bool bOverwriteExistingOutput = true;
	bool bUseCustomStart = false;
	bool bUseCustomEnd = false;
	int32 CustomStartFrame = 0;
	int32 CustomEndFrame = 0;
	bool bUseCustomFrameRate = false;
	int32 FrameRateNumerator = 24;
	int32 FrameRateDenominator = 1;
	TArray<FHostMoviePipelineLayerPlan> Layers;
	TArray<FHostMoviePipelineOutputPlan> Outputs;
};

/** Works out the plan of a job; false with OutError when it cannot render. */
bool HostBuildMoviePipelineJobPlan(UMoviePipelineExecutorJob* Job, FHostMoviePipelineJobPlan& OutPlan,
                                   FString& OutError);
