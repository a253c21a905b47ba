/*
 * Reads the level sequences placed in a world into FOstraSequenceInfo records without changing
 * them. DiscoverSequencesInLevel walks the world's level sequence actors, skips those with no
 * sequence, and hands each sequence to BuildSequenceInfo. That method turns the playback range
 * into a length in display frames and reads the display rate as fps. It then collects each
 * camera-cut section's range, keyed by the guid of the camera it binds. Finally it adds one cut
 * for each possessable or spawnable whose class is a camera actor; a camera with no cut section of
 * its own spans the whole sequence.
 */
#include "Video/Discovery/OstraSequenceDiscovery.h"

#include "Camera/CameraActor.h"
#include "Core/OstraLog.h"
#include "EngineUtils.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MovieScene.h"
#include "Sections/MovieSceneCameraCutSection.h"

namespace
{
	/** A tick frame as a display frame, floored (equal rates pass the value through). */
	int32 ToDisplayFrame(const UMovieScene* MovieScene, FFrameNumber Tick)
	{
		// Converts from tick resolution to display rate and floors; e.g. at 24000 ticks per second
		// and 24 fps, tick 12500 is 12.5 frames, floored to 12.
		return FFrameRate::TransformTime(FFrameTime(Tick), MovieScene->GetTickResolution(),
		                                 MovieScene->GetDisplayRate())
		    .FloorToFrame()
		    .Value;
	}

	void AddCut(FOstraSequenceInfo& Info, const TMap<FGuid, TPair<int32, int32>>& Ranges, const FString& Name,
	            const FGuid& Guid, const TCHAR* Kind)
	{
		FOstraCutInfo Cut;
		// A cut's index is its position in Info.Cuts, so indices run 0..n-1 in the order cuts are
		// added: possessables first, then spawnables.
		Cut.Index = Info.Cuts.Num();
		Cut.CameraActorName = Name;
		if (const TPair<int32, int32>* Range = Ranges.Find(Guid))
		{
			Cut.StartFrame = Range->Key;
			Cut.EndFrame = Range->Value;
		}
		else
		{
			// A camera with no usable cut section spans the full length, whatever TotalFrames
			// holds (it stays unset when the playback range was open).
			Cut.StartFrame = 0;
			Cut.EndFrame = Info.TotalFrames;
		}
		// Every discovered cut starts ticked; FOstraVideoFlow::Rescan then restores ticks it
		// already knew.
		Cut.bSelected = true;
		UE_LOG(LogOstraVideoDiscovery, Log, TEXT("[Rescan] '%s': %s camera '%s' range [%d-%d]"), *Info.DisplayName,
		       Kind, *Name, Cut.StartFrame, Cut.EndFrame);
		Info.Cuts.Add(Cut);
	}

	bool IsCameraClass(const UClass* Class)
	{
		// IsChildOf also accepts subclasses such as ACineCameraActor, so the cameras made by
		// FOstraSequenceCreation count.
		return Class && Class->IsChildOf(ACameraActor::StaticClass());
	}
} // namespace

TArray<FOstraSequenceInfo> FOstraSequenceDiscovery::DiscoverSequencesInLevel(UWorld* World)
{
	TArray<FOstraSequenceInfo> Result;
	if (!World)
	{
		UE_LOG(LogOstraVideoDiscovery, Warning, TEXT("[Rescan] World is null"));
		return Result;
	}
	int32 Visited = 0;
	int32 WithoutSequence = 0;
	// The iterator also yields subclasses of ALevelSequenceActor; records follow the iterator's
	// order.
	for (TActorIterator<ALevelSequenceActor> It(World); It; ++It)
	{
		++Visited;
		ALevelSequenceActor* Actor = *It;
		ULevelSequence* Sequence = Actor->GetSequence();
		if (!Sequence)
		{
			++WithoutSequence;
			UE_LOG(LogOstraVideoDiscovery, Warning, TEXT("[Rescan] ALevelSequenceActor '%s' has no sequence assigned"),
			       *Actor->GetActorLabel());
			continue;
		}
		UE_LOG(LogOstraVideoDiscovery, Log, TEXT("[Rescan] Found ALevelSequenceActor '%s' -> sequence '%s'"),
		       *Actor->GetActorLabel(), *Sequence->GetName());
		// Two actors that play the same sequence give two records for it.
		Result.Add(BuildSequenceInfo(Sequence));
	}
	UE_LOG(LogOstraVideoDiscovery, Log,
	       TEXT("[Rescan] DiscoverSequencesInLevel: %d ALevelSequenceActor(s) found, %d with no sequence, %d sequences "
	            "discovered"),
	       Visited, WithoutSequence, Result.Num());
	return Result;
}

FOstraSequenceInfo FOstraSequenceDiscovery::BuildSequenceInfo(ULevelSequence* Sequence)
{
	FOstraSequenceInfo Info;
	if (!Sequence)
	{
		// A null sequence gives a default record with empty path and name.
		return Info;
	}
	Info.AssetPath = Sequence->GetPathName();
	Info.DisplayName = Sequence->GetName();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	if (!MovieScene)
	{
		UE_LOG(LogOstraVideoDiscovery, Warning, TEXT("[Rescan] '%s': GetMovieScene() returned null"),
		       *Info.DisplayName);
		return Info;
	}

	// A playback range needs both ends to have a length; an open one leaves the sequence without frames.
	const TRange<FFrameNumber> Playback = MovieScene->GetPlaybackRange();
	if (Playback.HasLowerBound() && Playback.HasUpperBound())
	{
		// Each end is floored on its own; e.g. a range of [0, 150000) at 24000 ticks per second
		// and 24 fps gives 150 - 0 = 150 frames.
		Info.TotalFrames = ToDisplayFrame(MovieScene, Playback.GetUpperBoundValue()) -
		                   ToDisplayFrame(MovieScene, Playback.GetLowerBoundValue());
	}
	else
	{
		UE_LOG(LogOstraVideoDiscovery, Warning, TEXT("[Rescan] '%s': the playback range has no start or no end"),
		       *Info.DisplayName);
	}
	const FFrameRate DisplayRate = MovieScene->GetDisplayRate();
	// The rate is kept as a fraction, so e.g. 30000/1001 becomes about 29.97.
	Info.Fps = float(double(DisplayRate.Numerator) / double(DisplayRate.Denominator));

	TMap<FGuid, TPair<int32, int32>> Ranges;
	if (const UMovieSceneTrack* CutTrack = MovieScene->GetCameraCutTrack())
	{
		for (UMovieSceneSection* Section : CutTrack->GetAllSections())
		{
			const UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(Section);
			// Sections that are not camera cuts, or that bind no camera, give no range.
			if (!Cut || !Cut->GetCameraBindingID().GetGuid().IsValid())
			{
				continue;
			}
			const TRange<FFrameNumber> Range = Cut->GetRange();
			if (!Range.HasLowerBound() || !Range.HasUpperBound())
			{
				UE_LOG(LogOstraVideoDiscovery, Warning,
				       TEXT("[Rescan] '%s': a camera cut has no start or no end and is left out"), *Info.DisplayName);
				continue;
			}
			// TMap::Add replaces an existing key, so when several sections bind the same camera,
			// the last in section order sets its range.
			Ranges.Add(Cut->GetCameraBindingID().GetGuid(),
			           TPair<int32, int32>(ToDisplayFrame(MovieScene, Range.GetLowerBoundValue()),
			                               ToDisplayFrame(MovieScene, Range.GetUpperBoundValue())));
		}
	}
	UE_LOG(LogOstraVideoDiscovery, Log,
	       TEXT("[Rescan] '%s': %d camera-cut section range(s), %d possessable(s), %d spawnable(s)"), *Info.DisplayName,
	       Ranges.Num(), MovieScene->GetPossessableCount(), MovieScene->GetSpawnableCount());

	for (int32 Index = 0; Index < MovieScene->GetPossessableCount(); ++Index)
	{
		const FMovieScenePossessable& Possessable = MovieScene->GetPossessable(Index);
		// The class of a bound level actor is in memory with its level; an unloaded one is no camera here.
		if (IsCameraClass(Possessable.GetPossessedObjectClass()))
		{
			AddCut(Info, Ranges, Possessable.GetName(), Possessable.GetGuid(), TEXT("possessable"));
		}
	}
	for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
	{
		const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(Index);
		const UObject* Template = Spawnable.GetObjectTemplate();
		// A spawnable is judged by its template's class; one with no template is not listed.
		if (Template && IsCameraClass(Template->GetClass()))
		{
			AddCut(Info, Ranges, Spawnable.GetName(), Spawnable.GetGuid(), TEXT("spawnable"));
		}
	}
	// The flag comes from the cameras found: it is true whenever a camera binding exists, even
	// with no cut track, and false for a cut track that binds no camera.
	Info.bHasCameraCutTrack = Info.Cuts.Num() > 0;
	return Info;
}
