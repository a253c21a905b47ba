// Video outputs: the job's frames streamed into the ffmpeg program.

#include "MoviePipelineOutputBase.h"

#include "HAL/FileManager.h"
#include "Host/HostMoviePipelineFrame.h"
#include "Host/HostMoviePipelineImageWriter.h"
#include "Host/HostPipedProcess.h"
#include "Misc/Paths.h"

UMoviePipelineVideoOutputBase::UMoviePipelineVideoOutputBase() = default;
UMoviePipelineVideoOutputBase::~UMoviePipelineVideoOutputBase() = default;

// Resets any earlier encoder, resolves the output file name, gets the codec arguments from
// GetEncoderArguments, and creates the folder. It then starts ffmpeg reading raw frames from
// standard input. A failure at any step leaves Encoder null, so WriteFrame and EndJob then do
// nothing.
bool UMoviePipelineVideoOutputBase::BeginJob(const FHostMoviePipelineJobContext& Context, FString& OutError)
{
	Encoder.Reset();
	FramesWritten = 0;
	OutputPath = Context.ResolveFilePath(Context.FileNameFormat, nullptr, TEXT("FinalImage"), TEXT("FinalImage"),
	                                     GetFileExtension());
	TArray<FString> CodecArguments;
	if (!GetEncoderArguments(Context.Resolution, CodecArguments, OutError))
	{
		return false;
	}
	// GetPath is empty for a bare file name, and then no folder is created.
	const FString Folder = FPaths::GetPath(OutputPath);
	if (!Folder.IsEmpty() && !IFileManager::Get().MakeDirectory(*Folder, true))
	{
		OutError = FString::Printf(TEXT("Could not create the folder '%s'."), *Folder);
		return false;
	}
	// Input is described as raw rgb24 at the job's size and rate, for example "1920x1080" and
	// "24/1". A denominator of 0 is raised to 1, so 24/0 gives "24/1". -y overwrites an existing
	// file and -an leaves out audio.
	TArray<FString> Arguments = {
	    TEXT("-hide_banner"),
	    TEXT("-loglevel"),
	    TEXT("error"),
	    TEXT("-y"),
	    TEXT("-f"),
	    TEXT("rawvideo"),
	    TEXT("-pix_fmt"),
	    TEXT("rgb24"),
	    TEXT("-video_size"),
	    FString::Printf(TEXT("%dx%d"), Context.Resolution.X, Context.Resolution.Y),
	    TEXT("-framerate"),
	    FString::Printf(TEXT("%d/%d"), Context.FrameRateNumerator, FMath::Max(1, Context.FrameRateDenominator)),
	    TEXT("-i"),
	    TEXT("pipe:0"),
	    TEXT("-an")};
	Arguments.Append(CodecArguments);
	// "file:" keeps a name that begins with a dash or holds a colon from being read as an option or protocol.
	Arguments.Add(TEXT("file:") + OutputPath);
	FString StartError;
	Encoder = FHostPipedProcess::Start(TEXT("ffmpeg"), Arguments, StartError);
	if (!Encoder)
	{
		OutError = FString::Printf(TEXT("Could not start the video encoder for '%s': %s"), *OutputPath, *StartError);
		return false;
	}
	return true;
}

// Does nothing and succeeds when there is no encoder or no layer. Only the first layer goes into
// the video, and its size must equal the size given to ffmpeg, or ffmpeg would split the byte
// stream into frames at the wrong place.
bool UMoviePipelineVideoOutputBase::WriteFrame(const FHostMoviePipelineJobContext& Context,
                                               const FHostMoviePipelineFrame& Frame, FString& OutError)
{
	if (!Encoder || Frame.Layers.Num() == 0)
	{
		return true;
	}
	const FHostMoviePipelineLayer& Layer = Frame.Layers[0];
	if (Layer.Width != Context.Resolution.X || Layer.Height != Context.Resolution.Y)
	{
		OutError = FString::Printf(TEXT("A frame of %dx%d does not fit the video '%s' of %dx%d."), Layer.Width,
		                           Layer.Height, *OutputPath, Context.Resolution.X, Context.Resolution.Y);
		return false;
	}
	TArray<uint8> Rgb;
	FHostMoviePipelineImageWriter::ToSrgb8(Layer, Rgb);
	// When the pipe fails, ffmpeg's error output is collected before the encoder is dropped, so
	// later frames and EndJob do nothing for this video.
	if (!Encoder->Write(Rgb.GetData(), Rgb.Num()))
	{
		Encoder->CloseAndWait();
		OutError = FString::Printf(TEXT("The video encoder stopped while writing '%s': %s"), *OutputPath,
		                           *Encoder->GetErrorOutput());
		Encoder.Reset();
		return false;
	}
	++FramesWritten;
	return true;
}

// Closing ffmpeg's input ends the stream and waits for it to exit. A non-zero exit code fails the
// output, and the file is only reported as written when at least one frame went in.
bool UMoviePipelineVideoOutputBase::EndJob(const FHostMoviePipelineJobContext& Context, bool bJobSucceeded,
                                           FString& OutError)
{
	if (!Encoder)
	{
		return true;
	}
	const int32 ExitCode = Encoder->CloseAndWait();
	const FString ErrorOutput = Encoder->GetErrorOutput();
	Encoder.Reset();
	if (ExitCode != 0)
	{
		OutError = FString::Printf(TEXT("The video encoder failed on '%s' (exit code %d): %s"), *OutputPath, ExitCode,
		                           *ErrorOutput);
		return false;
	}
	if (FramesWritten > 0)
	{
		Context.AddWrittenFile(OutputPath);
	}
	return true;
}
