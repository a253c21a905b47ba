#include "Core/OstraMoviePipelineExecutorUtils.h"

#include "MoviePipelineInProcessExecutor.h"
#include "UObject/SoftObjectPath.h"

UClass* FOstraMoviePipelineExecutorUtils::ResolveExecutorClass()
{
	// The play-in-editor executor lives in the queue's editor module, which may not be loaded.
	const FSoftObjectPath ExecutorPath(TEXT("/Script/MovieRenderPipelineEditor.MoviePipelinePIEExecutor"));
	UClass* ExecutorClass = nullptr;
	if (ExecutorPath.IsValid())
	{
		ExecutorClass =
		    StaticLoadClass(UObject::StaticClass(), nullptr, *ExecutorPath.ToString(), nullptr, LOAD_None, nullptr);
	}
	return ExecutorClass ? ExecutorClass : UMoviePipelineInProcessExecutor::StaticClass();
}
