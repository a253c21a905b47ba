// The photo render: one Movie Render Queue job per marker, and the completion that finds each photo.

#include "Capture/Rendering/OstraSinglePhotoCapture.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Core/OstraLog.h"
#include "Capture/Rendering/OstraMoviePipelineExecutorUtils.h"
#include "Core/OstraSafePaths.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/Paths.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineImageSequenceOutput.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineQueue.h"
#include "MoviePipelineQueueEngineSubsystem.h"
#include "UObject/Package.h"

namespace
{
	/** The JPEGs directly in Folder; the engine's JPEG output names its files "*.jpeg". */
	TArray<FString> FindPhotos(const FString& Folder)
	{
		TArray<FString> Found;
		IFileManager::Get().FindFiles(Found, *FPaths::Combine(Folder, TEXT("*.jpeg")), true, false);
		return Found;
	}
} // namespace

bool FOstraSinglePhotoCapture::RenderMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers,
                                                  const FString& OutputFolder, FIntPoint Resolution, FString& OutError,
                                                  TFunction<void(const TMap<FString, FString>&, bool)> OnComplete)
{
	// The same checks as the panorama batch, including the refusal to empty a queue the user filled.
	UMoviePipelineQueueEngineSubsystem* Subsystem = nullptr;
	UWorld* World = nullptr;
	if (!FOstraRenderManager::CheckQueueAvailable(OutError, Subsystem, World) ||
	    !FOstraRenderManager::CheckMarkerLocations(Markers, OutError))
	{
		return false;
	}
	const FSoftObjectPath MapPath(World->GetOutermost()->GetName());
	UMoviePipelineQueue* Queue = Subsystem->GetQueue();
	Queue->DeleteAllJobs();

	TMap<FString, FString> Folders;
	TArray<UObject*> Packages;
	int32 JobCount = 0;
	for (AOstraCaptureMarker* Marker : Markers)
	{
		if (!Marker || Marker->IsActorBeingDestroyed())
		{
			continue;
		}
		const FString Name = FOstraRenderManager::MarkerDisplayName(*Marker);
		// The name comes from the level: as one plain component it can only name a folder below OutputFolder.
		// Names that differ only in case share one folder, as they do on a file system that ignores case.
		const FString* SameName = Folders.Find(Name);
		const FString Folder = SameName ? *SameName
		                                : FPaths::ConvertRelativePathToFull(
		                                      FPaths::Combine(OutputFolder, FOstraSafePaths::SafePathComponent(Name)));
		IFileManager::Get().MakeDirectory(*Folder, true);
		for (const FString& OldPhoto : FindPhotos(Folder))
		{
			FOstraSafePaths::DeleteFileUnder(Folder, FPaths::Combine(Folder, OldPhoto));
		}
		Folders.Add(Name, Folder);

		ULevelSequence* Sequence = BuildTransientSequenceForMarker(Marker);
		if (!Sequence)
		{
			UE_LOG(LogOstraSinglePhoto, Warning, TEXT("Skipping %s : could not build sequence."), *Name);
			continue;
		}
		Packages.AddUnique(Sequence->GetOutermost());

		UMoviePipelineExecutorJob* Job = FOstraMoviePipelineExecutorUtils::AllocatePluginJob(Queue);
		if (!Job)
		{
			continue;
		}
		Job->JobName = Name;
		Job->Map = MapPath;
		Job->Sequence = FSoftObjectPath(Sequence);
		UMoviePipelinePrimaryConfig* Config = Job->GetConfiguration();
		UMoviePipelineOutputSetting* Output = Cast<UMoviePipelineOutputSetting>(
		    Config->FindOrAddSettingByClass(UMoviePipelineOutputSetting::StaticClass()));
		Output->OutputResolution = Resolution;
		Output->OutputDirectory.Path = Folder;
		Output->FileNameFormat = TEXT("photo.{frame_number}");
		Config->FindOrAddSettingByClass(UMoviePipelineDeferredPassBase::StaticClass());
		Config->FindOrAddSettingByClass(UMoviePipelineImageSequenceOutput_JPG::StaticClass());
		++JobCount;
	}
	if (JobCount == 0)
	{
		OutError = TEXT("No valid markers to render.");
		return false;
	}

	UMoviePipelineExecutorBase* Executor =
	    Subsystem->RenderQueueWithExecutor(FOstraMoviePipelineExecutorUtils::ResolveExecutorClass());
	if (!Executor)
	{
		OutError = TEXT("Failed to start the Movie Pipeline executor.");
		return false;
	}
	Executor->OnExecutorFinished().AddLambda(
	    [Folders, Packages, OnComplete = MoveTemp(OnComplete)](UMoviePipelineExecutorBase*, bool bSuccess)
	    {
		    TMap<FString, FString> Photos;
		    bool bAnyPhoto = false;
		    for (const TPair<FString, FString>& Entry : Folders)
		    {
			    const TArray<FString> Found = FindPhotos(Entry.Value);
			    const bool bHasPhoto = bSuccess && Found.Num() > 0;
			    Photos.Add(Entry.Key, bHasPhoto ? FPaths::Combine(Entry.Value, Found[0]) : FString());
			    bAnyPhoto = bAnyPhoto || bHasPhoto;
		    }
		    FOstraMarkerSequences::ReleasePackages(Packages);
		    if (OnComplete)
		    {
			    OnComplete(Photos, bAnyPhoto);
		    }
	    });
	UE_LOG(LogOstraSinglePhoto, Log, TEXT("Submitted %d single-photo render job(s)"), JobCount);
	return true;
}
