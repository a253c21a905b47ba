// Image-sequence outputs of graph branches.

#include "Graph/Nodes/MovieGraphImageSequenceOutputNode.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

UMovieGraphImageSequenceOutputNode::~UMovieGraphImageSequenceOutputNode() = default;
UMovieGraphImageSequenceOutputNode_PNG::~UMovieGraphImageSequenceOutputNode_PNG() = default;
UMovieGraphImageSequenceOutputNode_JPG::~UMovieGraphImageSequenceOutputNode_JPG() = default;
UMovieGraphImageSequenceOutputNode_EXR::~UMovieGraphImageSequenceOutputNode_EXR() = default;
UMovieGraphImageSequenceOutputNode_MultiLayerEXR::~UMovieGraphImageSequenceOutputNode_MultiLayerEXR() = default;

// All layers share one file per frame, so the default name uses only the sequence name and frame
// number and has no layer or pass token.
UMovieGraphImageSequenceOutputNode_MultiLayerEXR::UMovieGraphImageSequenceOutputNode_MultiLayerEXR()
{
	FileNameFormat = TEXT("{sequence_name}.{frame_number}");
}

namespace
{
	// Creates the folder part of the path, with any missing parents. A bare file name with no
	// folder part passes without touching the disk. On failure it sets OutError and returns false.
	bool EnsureFolder(const FString& Path, FString& OutError)
	{
		const FString Folder = FPaths::GetPath(Path);
		if (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true))
		{
			OutError = FString::Printf(TEXT("Could not create the folder '%s'."), *Folder);
			return false;
		}
		return true;
	}
} // namespace

// An empty LayerName writes every layer; otherwise only layers with that exact name are written,
// each to its own path. The first folder or write failure returns false. Files written before that
// stay on disk and stay recorded in the context.
bool UMovieGraphImageSequenceOutputNode::WriteFrame(const FHostMoviePipelineJobContext& Context,
                                                    const FHostMoviePipelineFrame& Frame, const FString& LayerName,
                                                    const FString& InFileNameFormat, FString& OutError)
{
	for (const FHostMoviePipelineLayer& Layer : Frame.Layers)
	{
		if (!LayerName.IsEmpty() && Layer.LayerName != LayerName)
		{
			continue;
		}
		const FString Path =
		    Context.ResolveFilePath(InFileNameFormat, &Frame, Layer.LayerName, Layer.PassName, GetFileExtension());
		if (!EnsureFolder(Path, OutError) ||
		    !FHostMoviePipelineImageWriter::WriteLayer(Layer, GetImageFormat(), Path, OutError))
		{
			return false;
		}
		Context.AddWrittenFile(Path);
	}
	return true;
}

// Copies the matching layers. If none match, it returns true and writes nothing. The single path
// is resolved with the first layer's name and pass and always uses "exr", whatever
// GetFileExtension returns.
bool UMovieGraphImageSequenceOutputNode_MultiLayerEXR::WriteFrame(const FHostMoviePipelineJobContext& Context,
                                                                  const FHostMoviePipelineFrame& Frame,
                                                                  const FString& LayerName,
                                                                  const FString& InFileNameFormat, FString& OutError)
{
	TArray<FHostMoviePipelineLayer> Layers;
	for (const FHostMoviePipelineLayer& Layer : Frame.Layers)
	{
		if (LayerName.IsEmpty() || Layer.LayerName == LayerName)
		{
			Layers.Add(Layer);
		}
	}
	if (Layers.Num() == 0)
	{
		return true;
	}
	const FString Path =
	    Context.ResolveFilePath(InFileNameFormat, &Frame, Layers[0].LayerName, Layers[0].PassName, TEXT("exr"));
	if (!EnsureFolder(Path, OutError) || !FHostMoviePipelineImageWriter::WriteMultiLayerExr(Layers, Path, OutError))
	{
		return false;
	}
	Context.AddWrittenFile(Path);
	return true;
}
