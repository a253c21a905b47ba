/*
 * Builds a level sequence asset and sets it up in the given world. The asset is created through
 * AssetTools under SequenceFolder, with a 24 fps display rate and a playback range of
 * DisplayFrames frames. A cine camera is then spawned, bound to the sequence as a possessable, and
 * covered by one camera cut over the whole range. Last, a level sequence actor is spawned to play
 * it. Each failure after the asset exists undoes the steps done so far: the spawned camera is
 * destroyed and the asset is discarded.
 */
#include "Video/Discovery/OstraSequenceCreation.h"

#include "AssetToolsModule.h"
#include "CineCameraActor.h"
#include "Core/OstraLog.h"
#include "Engine/World.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "Modules/ModuleManager.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "UObject/Package.h"

namespace
{
	const TCHAR* SequenceFolder = TEXT("/Game/OstraVideo");
	const TCHAR* OutlinerFolder = TEXT("Ostra/Video");
	// Length of a new sequence in display frames; at 24 fps this is 6.25 seconds.
	constexpr int32 DisplayFrames = 150;

	/** Takes a sequence that could not be completed out of the project again, without a prompt to save it. */
	void DiscardSequence(ULevelSequence* Sequence)
	{
		UPackage* Package = Sequence->GetOutermost();
		// Clearing Standalone lets garbage collection take the asset, and clearing the package's
		// dirty flag keeps the editor from offering to save it.
		Sequence->ClearFlags(RF_Standalone);
		Sequence->MarkAsGarbage();
		Package->SetDirtyFlag(false);
		Package->MarkAsGarbage();
	}
} // namespace

ULevelSequence* FOstraSequenceCreation::CreateNewSequence(UWorld* World, const FString& SequenceName,
                                                          const FString& CameraName)
{
	if (!World || SequenceName.IsEmpty() || CameraName.IsEmpty())
	{
		return nullptr;
	}
	FAssetToolsModule& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
	ULevelSequence* Sequence = Cast<ULevelSequence>(
	    AssetTools.Get().CreateAsset(SequenceName, SequenceFolder, ULevelSequence::StaticClass(), nullptr));
	if (!Sequence)
	{
		return nullptr;
	}
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	MovieScene->SetDisplayRate(FFrameRate(24, 1));
	// Display frames are converted to ticks and floored to a whole tick; e.g. at a tick resolution
	// of 24000, 150 frames at 24 fps become tick 150000.
	const FFrameNumber End = FFrameRate::TransformTime(FFrameTime(DisplayFrames), MovieScene->GetDisplayRate(),
	                                                   MovieScene->GetTickResolution())
	                             .FloorToFrame();
	// The range includes tick 0 and excludes End, as TRange's two-value constructor does. The cut
	// section reuses it, so the cut spans the whole playback.
	const TRange<FFrameNumber> Range(FFrameNumber(0), End);
	MovieScene->SetPlaybackRange(Range, true);

	ACineCameraActor* Camera = World->SpawnActor<ACineCameraActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	if (!Camera)
	{
		UE_LOG(LogTemp, Warning,
		       TEXT("Ostra: could not place the camera '%s' in the level; the sequence '%s' was not created."),
		       *CameraName, *SequenceName);
		DiscardSequence(Sequence);
		return nullptr;
	}
	Camera->SetActorLabel(CameraName);
	Camera->SetFolderPath(FName(OutlinerFolder));

	// A possessable binding makes the sequence drive this existing level actor; the returned guid
	// links the binding to the camera cut below.
	const FGuid CameraGuid = MovieScene->AddPossessable(CameraName, Camera->GetClass());
	Sequence->BindPossessableObject(CameraGuid, *Camera, World);

	UMovieSceneTrack* CutTrack = MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass());
	UMovieSceneCameraCutSection* Cut = NewObject<UMovieSceneCameraCutSection>(CutTrack, NAME_None, RF_Transactional);
	Cut->SetRange(Range);
	Cut->SetCameraBindingID(UE::MovieScene::FRelativeObjectBindingID(CameraGuid));
	CutTrack->AddSection(*Cut);

	ALevelSequenceActor* SequenceActor =
	    World->SpawnActor<ALevelSequenceActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	if (!SequenceActor)
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: could not place the sequence '%s' in the level; it was not created."),
		       *SequenceName);
		// Success needs both actors, so the camera placed earlier is removed before the asset is
		// discarded.
		World->DestroyActor(Camera);
		DiscardSequence(Sequence);
		return nullptr;
	}
	SequenceActor->SetActorLabel(SequenceName);
	SequenceActor->SetFolderPath(FName(OutlinerFolder));
	SequenceActor->SetSequence(Sequence);
	return Sequence;
}
