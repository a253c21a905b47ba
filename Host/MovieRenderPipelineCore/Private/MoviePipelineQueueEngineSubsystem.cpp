// The engine's render queue and the executor rendering it.

#include "MoviePipelineQueueEngineSubsystem.h"

#include "UObject/UObjectGlobals.h"

UMoviePipelineQueueEngineSubsystem::~UMoviePipelineQueueEngineSubsystem() = default;

// The queue is created with the subsystem as its outer and lives as long as the subsystem.
void UMoviePipelineQueueEngineSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	CurrentQueue = NewObject<UMoviePipelineQueue>(this);
}

// CancelAllJobs only requests the cancel, and the executor finishes on later ticks. Clearing
// ActiveExecutor here means it no longer counts as rendering.
void UMoviePipelineQueueEngineSubsystem::Deinitialize()
{
	if (ActiveExecutor)
	{
		ActiveExecutor->CancelAllJobs();
		ActiveExecutor = nullptr;
	}
	Super::Deinitialize();
}

// Returns null while a render is running, or when the class is null, abstract or not an executor.
// Otherwise the new executor is started on CurrentQueue and returned.
UMoviePipelineExecutorBase*
UMoviePipelineQueueEngineSubsystem::RenderQueueWithExecutor(TSubclassOf<UMoviePipelineExecutorBase> InExecutorType)
{
	UClass* Class = InExecutorType.Get();
	if (IsRendering() || !Class || Class->HasAnyClassFlags(CLASS_Abstract) ||
	    !Class->IsChildOf(UMoviePipelineExecutorBase::StaticClass()))
	{
		return nullptr;
	}
	UMoviePipelineExecutorBase* Executor = NewObject<UMoviePipelineExecutorBase>(this, Class);
	RenderQueueWithExecutorInstance(Executor);
	return Executor;
}

// A second render request made while one is running is ignored without any error.
void UMoviePipelineQueueEngineSubsystem::RenderQueueWithExecutorInstance(UMoviePipelineExecutorBase* InExecutor)
{
	if (IsRendering() || !InExecutor)
	{
		return;
	}
	ActiveExecutor = InExecutor;
	// Bound before anyone else can bind, so that listeners of the finished event already see the queue idle.
	InExecutor->OnExecutorFinished().AddUObject(this, &UMoviePipelineQueueEngineSubsystem::OnExecutorFinished);
	InExecutor->Execute(CurrentQueue);
}

// The executor is cleared only when it is the one that finished, so an event from an older
// executor leaves a newer render in place.
void UMoviePipelineQueueEngineSubsystem::OnExecutorFinished(UMoviePipelineExecutorBase* InExecutor, bool bSuccess)
{
	if (ActiveExecutor == InExecutor)
	{
		ActiveExecutor = nullptr;
	}
}
