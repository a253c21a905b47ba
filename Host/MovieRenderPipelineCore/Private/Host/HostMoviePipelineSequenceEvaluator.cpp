// Playing a job's level sequence for the render.

#include "Host/HostMoviePipelineSequenceEvaluator.h"

#include "MoviePipelineExecutorJob.h"

TSharedPtr<FHostMoviePipelineSequenceEvaluator>
FHostMoviePipelineSequenceEvaluator::Create(UMoviePipelineExecutorJob* Job, UWorld* World, FString& OutError)
{
	if (!Job || !Job->Sequence.IsValid())
	{
		OutError = FString::Printf(TEXT("The job '%s' names no level sequence."), Job ? *Job->JobName : TEXT(""));
		return nullptr;
	}
	OutError = FString::Printf(TEXT("Could not load the level sequence '%s'."), *Job->Sequence.ToString());
	return nullptr;
}
