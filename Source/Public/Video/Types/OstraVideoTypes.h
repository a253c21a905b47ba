// Level sequences with their camera cuts, and the video render settings.

#pragma once

#include "CoreMinimal.h"
#include "OstraVideoTypes.generated.h"

/** Output codecs of the video render. */
UENUM()
enum class EOstraVideoCodec : uint8
{
	H264_MP4 = 0,
	H265_MP4 = 1,
	ProRes_MOV = 2,
	PNG_Sequence = 3,
};

/** Whether each cut gets its own file. */
UENUM()
enum class EOstraVideoSplitMode : uint8
{
	OneFilePerCut = 0,
	SingleFileAllCuts = 1,
};

/** One camera cut of a level sequence. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraCutInfo
{
	GENERATED_BODY()

	UPROPERTY()
	int32 Index = 0;

	UPROPERTY()
	FString CameraActorName;

	UPROPERTY()
	int32 StartFrame = 0;

	UPROPERTY()
	int32 EndFrame = 0;

	/** Chosen for rendering; a new cut starts selected. */
	UPROPERTY()
	bool bSelected = true;
};

/** One level sequence found in the level. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraSequenceInfo
{
	GENERATED_BODY()

	UPROPERTY()
	FString AssetPath;

	UPROPERTY()
	FString DisplayName;

	UPROPERTY()
	bool bHasCameraCutTrack = false;

	UPROPERTY()
	int32 TotalFrames = 0;

	UPROPERTY()
	float Fps = 30.0f;

	UPROPERTY()
	TArray<FOstraCutInfo> Cuts;
};

/** Video render settings of one sequence. */
USTRUCT()
struct OSTRAPLUGIN_API FOstraVideoSettings
{
	GENERATED_BODY()

	UPROPERTY()
	FIntPoint Resolution = FIntPoint(1920, 1080);

	UPROPERTY()
	int32 FrameRate = 30;

	UPROPERTY()
	EOstraVideoCodec Codec = EOstraVideoCodec::H264_MP4;

	UPROPERTY()
	int32 QualityBitrateMbps = 20;

	/** File name template; {seq}, {cut} and {version} are filled in by the output naming. */
	UPROPERTY()
	FString OutputNameTemplate = TEXT("{seq}_{cut}_v{version}");

	UPROPERTY()
	EOstraVideoSplitMode SplitMode = EOstraVideoSplitMode::OneFilePerCut;

	UPROPERTY()
	bool bUploadOnFinish = true;
};
