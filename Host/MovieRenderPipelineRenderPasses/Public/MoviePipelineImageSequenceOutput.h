#pragma once

// Image-sequence outputs of queue jobs: one file per frame and render pass.

#include "CoreMinimal.h"
#include "Host/HostMoviePipelineImageWriter.h"
#include "MoviePipelineOutputBase.h"

#ifndef MOVIERENDERPIPELINERENDERPASSES_API
#define MOVIERENDERPIPELINERENDERPASSES_API
#endif

/** Writes each frame as an image file named by the output setting's file name format. */
class MOVIERENDERPIPELINERENDERPASSES_API UMoviePipelineImageSequenceOutputBase : public UMoviePipelineOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineImageSequenceOutputBase, UMoviePipelineOutputBase)

public:
	UMoviePipelineImageSequenceOutputBase() = default;
	~UMoviePipelineImageSequenceOutputBase() override;

	bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                FString& OutError) override;

protected:
	/** The format and its file extension (JPEG files are written as ".jpeg"). */
	virtual EHostMoviePipelineImageFormat GetImageFormat() const { return EHostMoviePipelineImageFormat::Png; }
	virtual FString GetFileExtension() const { return TEXT("png"); }
};

/** PNG files (8-bit sRGB). */
class MOVIERENDERPIPELINERENDERPASSES_API UMoviePipelineImageSequenceOutput_PNG
    : public UMoviePipelineImageSequenceOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineImageSequenceOutput_PNG, UMoviePipelineImageSequenceOutputBase)

public:
	UMoviePipelineImageSequenceOutput_PNG() = default;
	~UMoviePipelineImageSequenceOutput_PNG() override;
};

/** JPEG files (8-bit sRGB), extension ".jpeg". */
class MOVIERENDERPIPELINERENDERPASSES_API UMoviePipelineImageSequenceOutput_JPG
    : public UMoviePipelineImageSequenceOutputBase
{
	HOST_DECLARE_CLASS(UMoviePipelineImageSequenceOutput_JPG, UMoviePipelineImageSequenceOutputBase)

public:
	UMoviePipelineImageSequenceOutput_JPG() = default;
	~UMoviePipelineImageSequenceOutput_JPG() override;

protected:
	EHostMoviePipelineImageFormat GetImageFormat() const override { return EHostMoviePipelineImageFormat::Jpeg; }
	FString GetFileExtension() const override { return TEXT("jpeg"); }
};
