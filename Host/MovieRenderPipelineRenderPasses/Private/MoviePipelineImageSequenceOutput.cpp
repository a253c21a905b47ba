// Image-sequence outputs of queue jobs.

#include "MoviePipelineEXROutput.h"
#include "MoviePipelineImageSequenceOutput.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

UMoviePipelineImageSequenceOutputBase::~UMoviePipelineImageSequenceOutputBase() = default;
UMoviePipelineImageSequenceOutput_PNG::~UMoviePipelineImageSequenceOutput_PNG() = default;
UMoviePipelineImageSequenceOutput_JPG::~UMoviePipelineImageSequenceOutput_JPG() = default;
UMoviePipelineImageSequenceOutput_EXR::~UMoviePipelineImageSequenceOutput_EXR() = default;

namespace
{
	/** The path of one layer's file; with several passes the pass name keeps their files apart. */
	FString LayerPath(const FHostMoviePipelineJobContext& Context, const FHostMoviePipelineFrame& Frame,
	                  const FHostMoviePipelineLayer& Layer, const FString& Extension)
	{
		// Works on a copy, so the context's format is never changed. Example:
		// "{sequence_name}.{frame_number}" becomes "{sequence_name}.{frame_number}.{render_pass}"
		// for a two-pass frame. A single-pass frame uses the format as it is.
		FString FileNameFormat = Context.FileNameFormat;
		if (Frame.Layers.Num() > 1 && !FileNameFormat.Contains(TEXT("{render_pass}")))
		{
			FileNameFormat += TEXT(".{render_pass}");
		}
		return Context.ResolveFilePath(FileNameFormat, &Frame, Layer.LayerName, Layer.PassName, Extension);
	}

	// Creates the path's folder and its parents. A path with no folder part passes as is. On
	// failure it sets OutError and returns false.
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

// Writes one file per layer, in layer order, and records each path only after its write succeeds.
// It stops at the first failure, and earlier files remain.
bool UMoviePipelineImageSequenceOutputBase::WriteFrame(const FHostMoviePipelineJobContext& Context,
                                                       const FHostMoviePipelineFrame& Frame, FString& OutError)
{
	for (const FHostMoviePipelineLayer& Layer : Frame.Layers)
	{
		const FString Path = LayerPath(Context, Frame, Layer, GetFileExtension());
		if (!EnsureFolder(Path, OutError) ||
		    !FHostMoviePipelineImageWriter::WriteLayer(Layer, GetImageFormat(), Path, OutError))
		{
			return false;
		}
		Context.AddWrittenFile(Path);
	}
	return true;
}

bool UMoviePipelineImageSequenceOutput_EXR::WriteFrame(const FHostMoviePipelineJobContext& Context,
                                                       const FHostMoviePipelineFrame& Frame, FString& OutError)
{
	// A single-layer frame, or bMultilayer off, takes the base path and writes one ".exr" per
	// layer.
	if (!bMultilayer || Frame.Layers.Num() < 2)
	{
		return Super::WriteFrame(Context, Frame, OutError);
	}
	// The context's format is used unchanged here, with no ".{render_pass}" suffix, and it is
	// resolved with the first layer's name and pass.
	const FString Path = Context.ResolveFilePath(Context.FileNameFormat, &Frame, Frame.Layers[0].LayerName,
	                                             Frame.Layers[0].PassName, TEXT("exr"));
	if (!EnsureFolder(Path, OutError) ||
	    !FHostMoviePipelineImageWriter::WriteMultiLayerExr(Frame.Layers, Path, OutError))
	{
		return false;
	}
	Context.AddWrittenFile(Path);
	return true;
}
