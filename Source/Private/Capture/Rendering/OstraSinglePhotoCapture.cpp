// The photo render: one Movie Render Queue job per marker, and the completion that finds each photo.

#include "Capture/Rendering/OstraSinglePhotoCapture.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Core/OstraLog.h"
#include "Core/OstraMoviePipelineExecutorUtils.h"
#include "Core/OstraSafePaths.h"
#include "Editor.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "LevelSequence.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "MoviePipelineDeferredPasses.h"
#include "MoviePipelineExecutor.h"
#include "MoviePipelineExecutorJob.h"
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

	bool IsInTempFolder(const UObject* Object)
	{
		return Object && Object->GetOutermost()->GetName().StartsWith(FOstraSinglePhotoCapture::TempFolder,
		                                                              ESearchCase::IgnoreCase);
	}
} // namespace

bool FOstraSinglePhotoCapture::CheckCanRender(FString& OutError)
{
	if (!GEditor)
	{
		OutError = TEXT("No editor instance available");
		return false;
	}
	UMoviePipelineQueueEngineSubsystem* Subsystem =
	    GEngine ? GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>() : nullptr;
	if (!Subsystem)
	{
		OutError = TEXT("Movie Pipeline Queue subsystem is not available.");
		return false;
	}
	if (Subsystem->IsRendering())
	{
		OutError = TEXT("A render is already in progress. Please wait for it to complete before starting another.");
		return false;
	}
	UWorld* World = GEditor->GetEditorWorldContext().World();
	if (!World)
	{
		OutError = TEXT("No editor world.");
		return false;
	}
	UPackage* Package = World->GetOutermost();
	if (Package->HasAnyPackageFlags(PKG_NewlyCreated) || !FPackageName::DoesPackageExist(Package->GetName()))
	{
		OutError = TEXT("Please save the map before rendering (File → Save Current Level), then try again.");
		return false;
	}
	// Emptying the queue would throw away renders the user set up: only jobs whose sequence lives in the
	// plug-in's temporary folder were placed by the plug-in and may be cleared.
	for (const UMoviePipelineExecutorJob* Job : Subsystem->GetQueue()->GetJobs())
	{
		if (!Job || !Job->Sequence.GetLongPackageName().StartsWith(TempFolder, ESearchCase::IgnoreCase))
		{
			OutError = TEXT("The Movie Render Queue holds jobs that Ostra did not add. Render or remove them in the "
			                "Movie Render Queue window, then try again.");
			return false;
		}
	}
	return true;
}

void FOstraSinglePhotoCapture::ReleasePackages(const TArray<UObject*>& Packages)
{
	for (UObject* Package : Packages)
	{
		// Only what this render made lives in the temporary folder; anything else stays loaded.
		if (!IsInTempFolder(Package))
		{
			continue;
		}
		Package->ClearFlags(RF_Standalone);
		Package->MarkAsGarbage();
		if (UPackage* AsPackage = Cast<UPackage>(Package))
		{
			AsPackage->SetDirtyFlag(false);
		}
	}
}

bool FOstraSinglePhotoCapture::RenderMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers,
                                                  const FString& OutputFolder, FIntPoint Resolution, FString& OutError,
                                                  TFunction<void(const TMap<FString, FString>&, bool)> OnComplete)
{
	if (!CheckCanRender(OutError))
	{
		return false;
	}
	UMoviePipelineQueueEngineSubsystem* Subsystem = GEngine->GetEngineSubsystem<UMoviePipelineQueueEngineSubsystem>();
	UWorld* World = GEditor->GetEditorWorldContext().World();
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

		UMoviePipelineExecutorJob* Job = Queue->AllocateNewJob(UMoviePipelineExecutorJob::StaticClass());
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
		    ReleasePackages(Packages);
		    if (OnComplete)
		    {
			    OnComplete(Photos, bAnyPhoto);
		    }
	    });
	UE_LOG(LogOstraSinglePhoto, Log, TEXT("Submitted %d single-photo render job(s)"), JobCount);
	return true;
}
