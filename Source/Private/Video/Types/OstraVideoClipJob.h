// One camera cut's render-and-publish job in the video pipeline.

#pragma once

#include "CoreMinimal.h"

/** A cut's render and publish job; the pending ones are saved in the video resume file. */
struct FOstraVideoClipJob
{
	FString SequenceAssetPath;
	int32 CutIndex = 0;
	FString CameraActorName;
	int32 StartFrame = 0;
	int32 EndFrame = 0;
	/** 0 pending, 1 rendered, 2 failed. */
	uint8 Status = 0;
	FString OutputFilePath;
	/** Content hash of the rendered clip; the staged thumbnail is named after it. */
	FString ContentHash;
	FString VersionId;
	FString VersionDir;
	FString ThumbnailFile;
};
