// A job rendering frame by frame over the editor's ticks.

#include "Host/HostMoviePipelineJobRun.h"

#include "Editor.h"
#include "Engine/World.h"
#include "Graph/Nodes/MovieGraphFileOutputNode.h"
#include "HAL/FileManager.h"
#include "Host/HostMoviePipelineSequenceEvaluator.h"
#include "Host/HostRenderer.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineQueue.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogMovieRenderPipeline, Log, All);

TSharedPtr<FHostMoviePipelineJobRun> FHostMoviePipelineJobRun::Start(UMoviePipelineExecutorJob* Job,
                                                                     FOnFinished OnFinished)
{
	TSharedPtr<FHostMoviePipelineJobRun> Run(new FHostMoviePipelineJobRun());
	Run->Job.Reset(Job);
	Run->OnFinished = MoveTemp(OnFinished);
	TWeakPtr<FHostMoviePipelineJobRun> Weak = Run;
	Run->TickHandle = FHostLoop::AddTickCallback(
	    [Weak](float)
	    {
		    if (TSharedPtr<FHostMoviePipelineJobRun> Pinned = Weak.Pin())
		    {
			    Pinned->Tick();
		    }
	    });
	return Run;
}

FHostMoviePipelineJobRun::~FHostMoviePipelineJobRun()
{
	if (TickHandle != 0)
	{
		FHostLoop::RemoveTickCallback(TickHandle);
	}
}

void FHostMoviePipelineJobRun::Tick()
{
	if (bFinished)
	{
		return;
	}
	FString Error;
	if (!bPrepared)
	{
		bPrepared = true;
		if (!Prepare(Error))
		{
			Finish(false, Error);
		}
		return;
	}
	if (bCancelRequested)
	{
		Finish(false, TEXT("The render was cancelled."));
		return;
	}
	if (NextFrame >= Frames.Num())
	{
		Finish(true, FString());
		return;
	}
	if (!RenderFrame(NextFrame++, Error))
	{
		Finish(false, Error);
	}
}

bool FHostMoviePipelineJobRun::Prepare(FString& OutError)
{
	UMoviePipelineExecutorJob* TheJob = Job.Get();
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		OutError = TEXT("There is no level to render.");
		return false;
	}
	if (!HostBuildMoviePipelineJobPlan(TheJob, Plan, OutError))
	{
		return false;
	}
	Sequence = FHostMoviePipelineSequenceEvaluator::Create(TheJob, World, OutError);
	if (!Sequence)
	{
		return false;
	}

	int32 Start = 0;
	int32 End = 0;
	Sequence->GetPlaybackRange(Start, End);
	Start = Plan.bUseCustomStart ? Plan.CustomStartFrame : Start;
	End = Plan.bUseCustomEnd ? Plan.CustomEndFrame : End;
	if (End <= Start)
	{
		OutError =
		    FString::Printf(TEXT("The frame range [%d, %d) of the job '%s' is empty."), Start, End, *TheJob->JobName);
		return false;
	}
	int32 RateNumerator = 24;
	int32 RateDenominator = 1;
	Sequence->GetDisplayRate(RateNumerator, RateDenominator);
	if (Plan.bUseCustomFrameRate && Plan.FrameRateNumerator > 0 && Plan.FrameRateDenominator > 0)
	{
		// Frames keep their times: a different output rate samples the same range more or less densely.
		const double Seconds = double(End - Start) * RateDenominator / RateNumerator;
		const int32 Count =
		    FMath::Max(1, int32(FMath::RoundToDouble(Seconds * Plan.FrameRateNumerator / Plan.FrameRateDenominator)));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const double Time = double(Index) * Plan.FrameRateDenominator / Plan.FrameRateNumerator;
			Frames.Add(Start + int32(FMath::FloorToDouble(Time * RateNumerator / RateDenominator + 1e-9)));
		}
		RateNumerator = Plan.FrameRateNumerator;
		RateDenominator = Plan.FrameRateDenominator;
	}
	else
	{
		for (int32 Frame = Start; Frame < End; ++Frame)
		{
			Frames.Add(Frame);
		}
	}

	Context.Job = TheJob;
	Context.Resolution = Plan.Resolution;
	Context.FileNameFormat = Plan.FileNameFormat;
	Context.FrameRateNumerator = RateNumerator;
	Context.FrameRateDenominator = RateDenominator;
	Context.NumFrames = Frames.Num();
	Context.ZeroPadFrameNumbers = FMath::Clamp(Plan.ZeroPadFrameNumbers, 0, 12);
	Context.bOverwriteExistingOutput = Plan.bOverwriteExistingOutput;
	Context.WrittenFiles = &WrittenFiles;
	const FDateTime Now = FDateTime::Now();
	Context.Tokens.Add(TEXT("sequence_name"), Sequence->GetSequenceName());
	Context.Tokens.Add(TEXT("job_name"), TheJob->JobName);
	const FString LevelName = FPaths::GetBaseFilename(TheJob->Map.GetLongPackageName());
	Context.Tokens.Add(TEXT("level_name"), LevelName);
	Context.Tokens.Add(TEXT("map_name"), LevelName);
	Context.Tokens.Add(TEXT("date"), Now.ToString(TEXT("%Y.%m.%d")));
	Context.Tokens.Add(TEXT("time"), Now.ToString(TEXT("%H.%M.%S")));
	Context.Tokens.Add(TEXT("output_resolution"), FString::Printf(TEXT("%dx%d"), Plan.Resolution.X, Plan.Resolution.Y));
	Context.Tokens.Add(TEXT("output_width"), FString::FromInt(Plan.Resolution.X));
	Context.Tokens.Add(TEXT("output_height"), FString::FromInt(Plan.Resolution.Y));
	Context.Tokens.Add(TEXT("frame_rate"),
	                   FString::SanitizeFloat(double(RateNumerator) / FMath::Max(1, RateDenominator), 0));

	// The folder's own format comes from the job's settings; the token values inside it are made safe.
	TMap<FString, FString> SafeTokens;
	for (const TPair<FString, FString>& Token : Context.Tokens)
	{
		SafeTokens.Add(Token.Key, HostMoviePipelineSafeToken(Token.Value));
	}
	SafeTokens.Add(TEXT("project_dir"), FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()));
	FString Directory =
	    FPaths::ConvertRelativePathToFull(HostMoviePipelineExpandTokens(Plan.OutputDirectoryFormat, SafeTokens));
	FPaths::NormalizeDirectoryName(Directory);
	if (Directory.IsEmpty() || !IFileManager::Get().MakeDirectory(*Directory, true))
	{
		OutError = FString::Printf(TEXT("Could not create the output folder '%s'."), *Directory);
		return false;
	}
	Context.OutputDirectory = Directory / FString();

	for (const FHostMoviePipelineOutputPlan& Output : Plan.Outputs)
	{
		if (Output.LegacyOutput && !Output.LegacyOutput->BeginJob(Context, OutError))
		{
			return false;
		}
	}
	UE_LOG(LogMovieRenderPipeline, Log, TEXT("Rendering job '%s': %d frame(s) of %dx%d into '%s'."), *TheJob->JobName,
	       Frames.Num(), Plan.Resolution.X, Plan.Resolution.Y, *Context.OutputDirectory);
	return true;
}

bool FHostMoviePipelineJobRun::RenderFrame(int32 FrameIndex, FString& OutError)
{
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		OutError = TEXT("The level closed during the render.");
		return false;
	}
	const int32 SequenceFrame = Frames[FrameIndex];
	FHostMoviePipelineCameraSample Camera;
	if (!Sequence->EvaluateCamera(SequenceFrame, Camera, OutError))
	{
		return false;
	}
	FHostMoviePipelineFrame Frame;
	Frame.SequenceFrameNumber = SequenceFrame;
	Frame.OutputFrameNumber = SequenceFrame + Plan.FrameNumberOffset;
	Frame.FrameIndex = FrameIndex;
	Frame.CameraName = Camera.CameraName;
	for (const FHostMoviePipelineLayerPlan& LayerPlan : Plan.Layers)
	{
		FHostRenderView View;
		View.Location = Camera.Location;
		View.Width = Plan.Resolution.X;
		View.Height = Plan.Resolution.Y;
		View.Filter.bGameView = true;
		if (LayerPlan.bPanoramic)
		{
			View.Projection = EHostProjection::Equirectangular;
			// Following the camera, its pitch, yaw and roll turn the panorama (its middle column looks along the
			// camera's forward axis); otherwise only its location counts and the middle column looks along +X.
			View.Rotation = LayerPlan.bFollowCameraOrientation ? Camera.Rotation : FRotator::ZeroRotator;
		}
		else
		{
			View.Projection = EHostProjection::Perspective;
			View.Rotation = Camera.Rotation;
			View.FOVDegrees = Camera.HorizontalFOVDegrees;
		}
		FHostRenderResult Result;
		FHostRenderer::Render(*World, View, Result);
		FHostMoviePipelineLayer& Layer = Frame.Layers.AddDefaulted_GetRef();
		Layer.LayerName = LayerPlan.LayerName;
		Layer.PassName = LayerPlan.PassName;
		Layer.Width = Result.Width;
		Layer.Height = Result.Height;
		Layer.Pixels = MoveTemp(Result.LitColor);
		if (Camera.ExposureBiasStops != 0.0f)
		{
			// Exposure compensation scales the light before the tone curve, as a camera's bias does.
			const float Scale = FMath::Pow(2.0f, Camera.ExposureBiasStops);
			for (FLinearColor& Pixel : Layer.Pixels)
			{
				Pixel.R *= Scale;
				Pixel.G *= Scale;
				Pixel.B *= Scale;
			}
		}
		Layer.bToneCurveApplied = LayerPlan.bToneCurve;
		if (LayerPlan.bToneCurve)
		{
			for (FLinearColor& Pixel : Layer.Pixels)
			{
				Pixel.R = FMath::Clamp(Pixel.R, 0.0f, 1.0f);
				Pixel.G = FMath::Clamp(Pixel.G, 0.0f, 1.0f);
				Pixel.B = FMath::Clamp(Pixel.B, 0.0f, 1.0f);
				Pixel.A = 1.0f;
			}
		}
	}
	for (const FHostMoviePipelineOutputPlan& Output : Plan.Outputs)
	{
		const bool bOk = Output.LegacyOutput ? Output.LegacyOutput->WriteFrame(Context, Frame, OutError)
		                                     : Output.GraphOutput->WriteFrame(Context, Frame, Output.LayerName,
		                                                                      Output.FileNameFormat, OutError);
		if (!bOk)
		{
			return false;
		}
	}
	Job->SetStatusProgress(float(FrameIndex + 1) / float(Frames.Num()));
	return true;
}

void FHostMoviePipelineJobRun::Finish(bool bSuccess, const FString& Error)
{
	if (bFinished)
	{
		return;
	}
	bFinished = true;
	const TSharedRef<FHostMoviePipelineJobRun> KeepAlive = AsShared();
	FHostLoop::RemoveTickCallback(TickHandle);
	TickHandle = 0;
	FString EndError;
	for (const FHostMoviePipelineOutputPlan& Output : Plan.Outputs)
	{
		FString OutputError;
		if (Output.LegacyOutput && !Output.LegacyOutput->EndJob(Context, bSuccess, OutputError) && EndError.IsEmpty())
		{
			EndError = OutputError;
		}
	}
	FMoviePipelineOutputData Data;
	Data.Job = Job.Get();
	Data.bSuccess = bSuccess && EndError.IsEmpty();
	Data.ErrorMessage = !Error.IsEmpty() ? Error : EndError;
	Data.OutputFiles = WrittenFiles;
	if (!Data.bSuccess)
	{
		UE_LOG(LogMovieRenderPipeline, Error, TEXT("Job '%s' failed: %s"), Data.Job ? *Data.Job->JobName : TEXT(""),
		       *Data.ErrorMessage);
	}
	Sequence.Reset();
	FOnFinished Callback = MoveTemp(OnFinished);
	if (Callback)
	{
		Callback(Data);
	}
}
