#pragma once

// The ProRes MOV video output of queue jobs.

#include "CoreMinimal.h"
#include "MoviePipelineOutputBase.h"

#ifndef APPLEPRORESMEDIA_API
#define APPLEPRORESMEDIA_API
#endif

/** The ProRes flavours, from the largest files to the smallest. */
enum class EAppleProResEncoderCodec : uint8
{
	ProRes_4444XQ,
	ProRes_4444,
	ProRes_422HQ,
	ProRes_422,
	ProRes_422LT,
	ProRes_422Proxy,
};

/** Encodes a job's frames into one ProRes ".mov" file. */
class APPLEPRORESMEDIA_API UMoviePipelineAppleProResOutput : public UMoviePipelineVideoOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineAppleProResOutput, UMoviePipelineVideoOutputBase)

public:
	UMoviePipelineAppleProResOutput() = default;
	~UMoviePipelineAppleProResOutput() override;

	EAppleProResEncoderCodec Codec = EAppleProResEncoderCodec::ProRes_422LT;
	/** Whether the sequence's audio is muxed in (Host's sequences carry none). */
	bool bIncludeAudio = true;

protected:
	FString GetFileExtension() const override { return TEXT("mov"); }
	bool GetEncoderArguments(const FIntPoint& Size, TArray<FString>& OutArguments, FString& OutError) const override;
};
