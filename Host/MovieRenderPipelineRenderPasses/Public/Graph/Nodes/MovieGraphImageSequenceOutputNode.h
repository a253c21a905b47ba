/*
 * Graph output nodes that turn a branch's rendered frames into image files. The base node's
 * WriteFrame filters a frame's layers by name and resolves one path per layer from the given file
 * name format. It then hands each layer to the image writer, taking the format and the extension
 * from two virtual methods that default to PNG. The JPEG and EXR nodes override only those two
 * methods. The multi-layer EXR node instead replaces WriteFrame to put every matching layer in a
 * single file, and it sets its own default name format in its constructor.
 */
#pragma once

// Image-sequence outputs of Movie Render Graph branches: JPEG, PNG and EXR files per frame and layer.

#include "CoreMinimal.h"
#include "Graph/Nodes/MovieGraphFileOutputNode.h"
#include "Host/HostMoviePipelineImageWriter.h"

#ifndef MOVIERENDERPIPELINERENDERPASSES_API
#define MOVIERENDERPIPELINERENDERPASSES_API
#endif

/** Writes each frame of a layer (or of every layer, in "Globals") as one image file. */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphImageSequenceOutputNode : public UMovieGraphFileOutputNode
{
	HOST_DECLARE_CLASS(UMovieGraphImageSequenceOutputNode, UMovieGraphFileOutputNode)

public:
	UMovieGraphImageSequenceOutputNode() = default;
	~UMovieGraphImageSequenceOutputNode() override;

	// An empty LayerName means every layer. It returns true with nothing written when no layer
	// matches, and false with OutError at the first folder or write failure.
	bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                const FString& LayerName, const FString& InFileNameFormat, FString& OutError) override;

protected:
	// The format goes to the image writer and the extension goes into the resolved path, so a
	// subclass overrides both together.
	virtual EHostMoviePipelineImageFormat GetImageFormat() const { return EHostMoviePipelineImageFormat::Png; }
	virtual FString GetFileExtension() const { return TEXT("png"); }
};

/** PNG files. */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphImageSequenceOutputNode_PNG
    : public UMovieGraphImageSequenceOutputNode
{
	// Inherits the PNG format and the "png" extension unchanged.
	HOST_DECLARE_CLASS(UMovieGraphImageSequenceOutputNode_PNG, UMovieGraphImageSequenceOutputNode)

public:
	UMovieGraphImageSequenceOutputNode_PNG() = default;
	~UMovieGraphImageSequenceOutputNode_PNG() override;
};

/** JPEG files, extension ".jpeg". */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphImageSequenceOutputNode_JPG
    : public UMovieGraphImageSequenceOutputNode
{
	HOST_DECLARE_CLASS(UMovieGraphImageSequenceOutputNode_JPG, UMovieGraphImageSequenceOutputNode)

public:
	UMovieGraphImageSequenceOutputNode_JPG() = default;
	~UMovieGraphImageSequenceOutputNode_JPG() override;

protected:
	EHostMoviePipelineImageFormat GetImageFormat() const override { return EHostMoviePipelineImageFormat::Jpeg; }
	// The extension is "jpeg", not the "jpg" that the class name suggests.
	FString GetFileExtension() const override { return TEXT("jpeg"); }
};

/** EXR files, one per layer (linear half floats). */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphImageSequenceOutputNode_EXR
    : public UMovieGraphImageSequenceOutputNode
{
	HOST_DECLARE_CLASS(UMovieGraphImageSequenceOutputNode_EXR, UMovieGraphImageSequenceOutputNode)

public:
	UMovieGraphImageSequenceOutputNode_EXR() = default;
	~UMovieGraphImageSequenceOutputNode_EXR() override;

protected:
	// Writes one file per matching layer, unlike the multi-layer node.
	EHostMoviePipelineImageFormat GetImageFormat() const override { return EHostMoviePipelineImageFormat::Exr; }
	FString GetFileExtension() const override { return TEXT("exr"); }
};

/** One EXR per frame holding every layer it writes. */
class MOVIERENDERPIPELINERENDERPASSES_API UMovieGraphImageSequenceOutputNode_MultiLayerEXR
    : public UMovieGraphImageSequenceOutputNode
{
	HOST_DECLARE_CLASS(UMovieGraphImageSequenceOutputNode_MultiLayerEXR, UMovieGraphImageSequenceOutputNode)

public:
	// Sets FileNameFormat to "{sequence_name}.{frame_number}".
	UMovieGraphImageSequenceOutputNode_MultiLayerEXR();
	~UMovieGraphImageSequenceOutputNode_MultiLayerEXR() override;

	// Ignores GetImageFormat and GetFileExtension and always writes a single ".exr" per frame.
	bool WriteFrame(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                const FString& LayerName, const FString& InFileNameFormat, FString& OutError) override;
};
