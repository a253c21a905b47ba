#pragma once

// One job rendering over the editor's ticks: one frame per tick, each frame's layers rendered by Host's
// renderer through the sequence's camera at that frame and handed to every output.

#include "CoreMinimal.h"
#include "Host/HostLoop.h"
#include "Host/HostMoviePipelineFrame.h"
#include "Host/HostMoviePipelineJobPlan.h"
#include "MoviePipelineExecutor.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/StrongObjectPtr.h"

class FHostMoviePipelineSequenceEvaluator;

/** A running job. */
class FHostMoviePipelineJobRun : public TSharedFromThis<FHostMoviePipelineJobRun>
{
public:
	using FOnFinished = TFunction<void(const FMoviePipelineOutputData&)>;

	/** Starts rendering Job on the next tick; OnFinished is called once on the game thread when it has ended. */
	static TSharedPtr<FHostMoviePipelineJobRun> Start(UMoviePipelineExecutorJob* Job, FOnFinished OnFinished);
	~FHostMoviePipelineJobRun();

	/** Ends the job after the frame being rendered (it reports failure). */
	void Cancel() { bCancelRequested = true; }

private:
	FHostMoviePipelineJobRun() = default;
	void Tick();
	bool Prepare(FString& OutError);
	bool RenderFrame(int32 FrameIndex, FString& OutError);
	void Finish(bool bSuccess, const FString& Error);

	TStrongObjectPtr<UMoviePipelineExecutorJob> Job;
	FOnFinished OnFinished;
	FHostLoop::FTickHandle TickHandle = 0;
	FHostMoviePipelineJobPlan Plan;
	FHostMoviePipelineJobContext Context;
	TSharedPtr<FHostMoviePipelineSequenceEvaluator> Sequence;
	TArray<int32> Frames;
	TArray<FString> WrittenFiles;
	int32 NextFrame = 0;
	bool bPrepared = false;
	bool bCancelRequested = false;
	bool bFinished = false;
};
