#pragma once

// The H.264 MP4 video output of queue jobs.

#include "CoreMinimal.h"
#include "MoviePipelineOutputBase.h"

#ifndef MOVIERENDERPIPELINEMP4ENCODER_API
#define MOVIERENDERPIPELINEMP4ENCODER_API
#endif

/** How the encoder spends bits. */
enum class EMoviePipelineMP4EncodeRateControlMode : uint8
{
	/** A fixed quantiser (ConstantRateFactor). */
	ConstantQP,
	/** A target quality (ConstantRateFactor). */
	Quality,
	/** The average bitrate, never above MaxBitrateInMbps. */
	VariableBitRate_Constrained,
	/** The average bitrate. */
	VariableBitRate,
	/** The average bitrate for every part of the clip. */
	ConstantBitRate,
};

/** The H.264 profile. */
enum class EMoviePipelineMP4EncodeProfile : uint8
{
	Baseline,
	Main,
	High,
};

/** Encodes a job's frames into one H.264 ".mp4" file. */
class MOVIERENDERPIPELINEMP4ENCODER_API UMoviePipelineMP4EncoderOutput : public UMoviePipelineVideoOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineMP4EncoderOutput, UMoviePipelineVideoOutputBase)

public:
	UMoviePipelineMP4EncoderOutput() = default;
	~UMoviePipelineMP4EncoderOutput() override;

	EMoviePipelineMP4EncodeRateControlMode EncodingRateControl =
	    EMoviePipelineMP4EncodeRateControlMode::VariableBitRate;
	/** Megabits per second (8 is 8192 kilobits per second). */
	float AverageBitrateInMbps = 8.0f;
	float MaxBitrateInMbps = 16.0f;
	/** 16 (best) to 51 (smallest). */
	int32 ConstantRateFactor = 23;
	EMoviePipelineMP4EncodeProfile EncodingProfile = EMoviePipelineMP4EncodeProfile::High;
	/** Whether the sequence's audio is muxed in (Host's sequences carry none). */
	bool bIncludeAudio = true;

protected:
	FString GetFileExtension() const override { return TEXT("mp4"); }
	bool GetEncoderArguments(const FIntPoint& Size, TArray<FString>& OutArguments, FString& OutError) const override;
};
