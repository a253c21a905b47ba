#pragma once

// EXR image sequences of queue jobs: linear half-float colour.

#include "CoreMinimal.h"
#include "MoviePipelineImageSequenceOutput.h"

/** EXR files; with bMultilayer every render pass of a frame goes into one file. */
class MOVIERENDERPIPELINERENDERPASSES_API UMoviePipelineImageSequenceOutput_EXR
    : public UMoviePipelineImageSequenceOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineImageSequenceOutput_EXR, UMoviePipelineImageSequenceOutputBase)

public:
	UMoviePipelineImageSequenceOutput_EXR() = default;
	~UMoviePipelineImageSequenceOutput_EXR() override;

	bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                FString& OutError) override;

	/** Whether the passes of a frame share one multi-layer file. */
	bool bMultilayer = true;

protected:
	EHostMoviePipelineImageFormat GetImageFormat() const override { return EHostMoviePipelineImageFormat::Exr; }
	FString GetFileExtension() const override { return TEXT("exr"); }
};
