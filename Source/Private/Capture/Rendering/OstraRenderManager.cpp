// The panorama render batch: per marker the depth and cryptomatte passes, then one Movie Render Queue job
// through the panorama graph; when the executor finishes, the output pass names the files.

#include "Capture/Rendering/OstraRenderManager.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Capture/Types/OstraRenderResolution.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLog.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraScopedCollisionEnabler.h"
#include "Editor.h"
#include "Engine/World.h"
#include "Graph/MovieGraphConfig.h"
#include "HAL/FileManager.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MovieJobVariableAssignmentContainer.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPath.h"

namespace
{
	/** What the completion of one batch owns. */
	struct FOstraRenderBatchState
	{
		TFunction<void(bool)> OnComplete;
		TArray<TPair<FString, FString>> Outputs;
		TArray<UObject*> TransientPackages;
		TArray<TPair<IConsoleVariable*, float>> SavedConsoleVariables;
		EOstraExportFormat ExportFormat = EOstraExportFormat::Jpg;
		double StartSeconds = 0.0;
		int32 JobCount = 0;
	};

	void ApplyTemporaryCVar(TArray<TPair<IConsoleVariable*, float>>& Saved, const TCHAR* Name, float Value)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name, true);
		if (!Variable)
		{
			return;
		}
		Saved.Add(TPair<IConsoleVariable*, float>(Variable, Variable->GetFloat()));
		Variable->Set(*FString::Printf(TEXT("%g"), Value), ECVF_SetByCode);
	}

	void RestoreConsoleVariables(const TArray<TPair<IConsoleVariable*, float>>& Saved)
	{
		for (const TPair<IConsoleVariable*, float>& Entry : Saved)
		{
			Entry.Key->Set(*FString::Printf(TEXT("%g"), Entry.Value), ECVF_SetByCode);
		}
	}

	UMoviePipelineQueueEngineSubsystem* QueueSubsystem()
	{
		return GEngine ? GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>() : nullptr;
	}

	void OnRenderBatchFinished(FOstraRenderBatchState& State, bool bSuccess)
	{
		RestoreConsoleVariables(State.SavedConsoleVariables);
		for (const TPair<FString, FString>& Output : State.Outputs)
		{
			FOstraRenderManager::RenameRenderOutputs(Output.Key, Output.Value, State.ExportFormat);
		}
		const FString Line = FString::Printf(
		    TEXT("Ostra Benchmark: render batch of %d marker(s) (%s) completed in %.2fs"), State.JobCount,
		    bSuccess ? TEXT("success") : TEXT("failed"), FPlatformTime::Seconds() - State.StartSeconds);
		UE_LOG(LogOstraRender, Log, TEXT("%s"), *Line);
		if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
		{
			Subsystem->BroadcastStatus(Line);
		}
		FOstraMarkerSequences::ReleasePackages(State.TransientPackages);
		if (State.OnComplete)
		{
			State.OnComplete(bSuccess);
		}
	}

	/** Assigns an int32 job variable when the graph declares it. */
	void AssignJobVariable(UMoviePipelineExecutorJob& Job, UMovieGraphConfig& Graph, const TCHAR* Name, int32 Value)
	{
		UMovieGraphVariable* Variable = Graph.GetVariableByName(Name);
		UMovieJobVariableAssignmentContainer* Assignments =
		    Variable ? Job.GetOrCreateJobVariableAssignmentsForGraph(&Graph) : nullptr;
		if (!Assignments)
		{
			return;
		}
		Assignments->SetVariableAssignmentEnableState(Variable, true);
		Assignments->SetValueInt32(Variable, Value);
	}
} // namespace

FString FOstraRenderManager::MarkerDisplayName(const AOstraCaptureMarker& Marker)
{
	return Marker.MarkerName.Len() > 0 ? Marker.MarkerName : Marker.GetName();
}

FString FOstraRenderManager::CapturesRoot()
{
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures")));
}

FString FOstraRenderManager::MarkerOutputFolder(const FString& DisplayName)
{
	// The name comes from the level: as one plain component it can only ever name a folder below the captures.
	return FPaths::Combine(CapturesRoot(), FOstraSafePaths::SafePathComponent(DisplayName));
}

bool FOstraRenderManager::CheckQueueAvailable(FString& OutError, UMoviePipelineQueueEngineSubsystem*& OutSubsystem,
                                              UWorld*& OutWorld)
{
	if (!GEditor)
	{
		OutError = TEXT("No editor instance available");
		return false;
	}
	OutSubsystem = QueueSubsystem();
	if (!OutSubsystem)
	{
		OutError = TEXT("Movie Pipeline Queue subsystem is not available.");
		return false;
	}
	if (OutSubsystem->IsRendering())
	{
		OutError = TEXT("A render is already in progress. Please wait for it to complete before starting another.");
		return false;
	}
	OutWorld = GEditor->GetEditorWorldContext().World();
	if (!OutWorld)
	{
		OutError = TEXT("No editor world.");
		return false;
	}
	const UPackage* Package = OutWorld->GetOutermost();
	if (Package->HasAnyPackageFlags(PKG_NewlyCreated) || !FPackageName::DoesPackageExist(Package->GetName()))
	{
		OutError = TEXT("Please save the map before rendering (File → Save Current Level), then try again.");
		return false;
	}
	// Emptying the queue would throw away renders the user set up: only the plug-in's own jobs are cleared.
	if (OutSubsystem->GetQueue() && !FOstraMarkerSequences::HoldsOnlyPluginJobs(*OutSubsystem->GetQueue()))
	{
		OutError = FOstraMoviePipelineExecutorUtils::GetForeignJobsMessage();
		return false;
	}
	return true;
}

bool FOstraRenderManager::CheckMarkerLocations(const TArray<AOstraCaptureMarker*>& Markers, FString& OutError)
{
	for (const AOstraCaptureMarker* Marker : Markers)
	{
		if (IsValid(Marker) && Marker->GetActorLocation().ContainsNaN())
		{
			OutError = FString::Printf(TEXT("The marker '%s' is not at a finite location. Move it back into the "
			                                "level, then try again."),
			                           *MarkerDisplayName(*Marker));
			return false;
		}
	}
	return true;
}

bool FOstraRenderManager::RenderMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers,
                                             EOstraExportFormat ExportFormat, FString& OutError,
                                             TFunction<void(bool)> OnComplete)
{
	UMoviePipelineQueueEngineSubsystem* Subsystem = nullptr;
	UWorld* World = nullptr;
	if (!CheckQueueAvailable(OutError, Subsystem, World) || !CheckMarkerLocations(Markers, OutError))
	{
		return false;
	}
	UMoviePipelineQueue* Queue = Subsystem->GetQueue();
	Queue->DeleteAllJobs();
	const FSoftObjectPath MapPath(World->GetOutermost()->GetName());
	FOstraScopedCollisionEnabler CollisionEnabler(World);

	FOstraRenderBatchState State;
	State.OnComplete = MoveTemp(OnComplete);
	State.ExportFormat = ExportFormat;
	for (AOstraCaptureMarker* Marker : Markers)
	{
		if (!Marker)
		{
			continue;
		}
		const FString Name = MarkerDisplayName(*Marker);
		const FIntPoint Size = ResolutionToSize(Marker->RenderSettings.Resolution);
		const FString Folder = MarkerOutputFolder(Name);
		const FString Token =
		    FString::Printf(TEXT("{project_dir}/Saved/OstraCaptures/%s/"), *FOstraSafePaths::SafePathComponent(Name));
		IFileManager::Get().MakeDirectory(*Folder, true);
		State.Outputs.Add(TPair<FString, FString>(Folder, Name));

		RenderDepthPass(World, Marker, Folder);
		RenderCryptomattePass(World, Marker, Folder);

		FString Label;
		const bool bIs8K = Marker->RenderSettings.Resolution == EOstraRenderResolution::Res_8K;
		UMovieGraphConfig* Graph = ResolveGraphPreset(Label, Size, Token, bIs8K, ExportFormat);
		if (!Graph)
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Skipping %s : could not resolve graph preset."), *Name);
			continue;
		}
		Graph = DuplicateShippedGraph(Graph, Token, Name, State.TransientPackages);
		ULevelSequence* Sequence = BuildMarkerSequence(Marker, ExportFormat);
		if (!Sequence)
		{
			UE_LOG(LogOstraRender, Warning, TEXT("Skipping %s : could not build sequence."), *Name);
			continue;
		}
		State.TransientPackages.AddUnique(Sequence->GetOutermost());
		State.TransientPackages.AddUnique(Graph->GetOutermost());

		UMoviePipelineExecutorJob* Job = FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue);
		if (!Job)
		{
			continue;
		}
		Job->JobName = Name;
		Job->Map = MapPath;
		Job->Sequence = FSoftObjectPath(Sequence);
		Job->SetGraphPreset(Graph, true);
		AssignJobVariable(*Job, *Graph, TEXT("OstraResolutionX"), Size.X);
		AssignJobVariable(*Job, *Graph, TEXT("OstraResolutionY"), Size.Y);
		UE_LOG(LogOstraRender, Log, TEXT("Queued '%s' -> '%s' (via %s)."), *Name, *Folder, *Label);
		++State.JobCount;
	}
	if (State.JobCount == 0)
	{
		OutError = TEXT("No valid markers to render.");
		return false;
	}

	ApplyTemporaryCVar(State.SavedConsoleVariables, TEXT("r.Shadow.Virtual.MaxPhysicalPages"), 1024.0f);
	ApplyTemporaryCVar(State.SavedConsoleVariables, TEXT("r.VolumetricFog.GridSizeZ"), 64.0f);
	ApplyTemporaryCVar(State.SavedConsoleVariables, TEXT("r.MotionBlurQuality"), 0.0f);
	GEngine->ForceGarbageCollection(true);

	UClass* ExecutorClass = FOstraMoviePipelineExecutorUtils::ResolveExecutorClass();
	State.StartSeconds = FPlatformTime::Seconds();
	UMoviePipelineExecutorBase* Executor = Subsystem->RenderQueueWithExecutor(ExecutorClass);
	if (!Executor)
	{
		UE_LOG(LogOstraRender, Error, TEXT("Ostra: RenderQueueWithExecutor returned null unexpectedly."));
		RestoreConsoleVariables(State.SavedConsoleVariables);
		OutError = TEXT("Failed to start the Movie Pipeline executor.");
		return false;
	}
	const int32 JobCount = State.JobCount;
	Executor->OnExecutorFinished().AddLambda(
	    [State = MoveTemp(State)](UMoviePipelineExecutorBase*, bool bSuccess) mutable
	    { OnRenderBatchFinished(State, bSuccess); });
	UE_LOG(LogOstraRender, Log, TEXT("Submitted %d Ostra render job(s)"), JobCount);
	return true;
}

void FOstraRenderManager::CancelRender()
{
	UMoviePipelineQueueEngineSubsystem* Subsystem = QueueSubsystem();
	if (UMoviePipelineExecutorBase* Executor = Subsystem ? Subsystem->GetActiveExecutor() : nullptr)
	{
		Executor->CancelAllJobs();
	}
}

bool FOstraRenderManager::IsRendering()
{
	const UMoviePipelineQueueEngineSubsystem* Subsystem = QueueSubsystem();
	return Subsystem && Subsystem->IsRendering();
}
