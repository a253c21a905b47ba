/*
 * Keeps the change signature of movie-scene objects, builds possessables and spawnables, and
 * manages UMovieScene's bindings and tracks. Each possessable or spawnable is added together with
 * an FMovieSceneBinding that carries the same GUID, and removing it by GUID deletes both. A track
 * lives in one of three places: on a binding, in the scene-wide list, or in the single camera-cut
 * slot. Mutators call Modify before changing state; track adders call it only once the track
 * object exists. FindPossessableObjectId asks the sequence to locate the bound objects of each
 * possessable in turn.
 */
#include "MovieScene.h"

#include "MovieSceneSequence.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/UObjectGlobals.h"

UMovieSceneSignedObject::~UMovieSceneSignedObject() = default;
UMovieSceneSequence::~UMovieSceneSequence() = default;
UMovieScene::~UMovieScene() = default;

// Unlike Modify, this always replaces the signature and dirties the package, without calling
// Modify.
void UMovieSceneSignedObject::MarkAsChanged()
{
	Signature = FGuid::NewGuid();
	MarkPackageDirty();
}

bool UMovieSceneSignedObject::Modify(bool bAlwaysMarkDirty)
{
	// Super::Modify's result is passed through. With bAlwaysMarkDirty false, the signature is left
	// as it was.
	const bool bSaved = Super::Modify(bAlwaysMarkDirty);
	if (bAlwaysMarkDirty)
	{
		Signature = FGuid::NewGuid();
	}
	return bSaved;
}

FMovieScenePossessable::FMovieScenePossessable(const FString& InName, UClass* InPossessedObjectClass)
    : Guid(FGuid::NewGuid()), Name(InName)
{
	SetPossessedObjectClass(InPossessedObjectClass);
}

const UClass* FMovieScenePossessable::GetPossessedObjectClass() const
{
	return Cast<UClass>(PossessedObjectClass.ResolveObject());
}

void FMovieScenePossessable::SetPossessedObjectClass(UClass* InClass)
{
	// A null class stores an empty path, so GetPossessedObjectClass then resolves to null.
	PossessedObjectClass = InClass ? FSoftObjectPath(InClass) : FSoftObjectPath();
}

FMovieSceneSpawnable::FMovieSceneSpawnable(const FString& InName, UObject& InObjectTemplate)
    : Guid(FGuid::NewGuid()), Name(InName), ObjectTemplate(&InObjectTemplate)
{
}

// Returns the GUID of the first possessable whose located objects include Object. It returns an
// invalid FGuid when there is no movie scene or no match. Spawnables are not searched.
FGuid UMovieSceneSequence::FindPossessableObjectId(UObject& Object, UObject* Context) const
{
	UMovieScene* MovieScene = GetMovieScene();
	if (!MovieScene)
	{
		return FGuid();
	}
	for (int32 Index = 0; Index < MovieScene->GetPossessableCount(); ++Index)
	{
		const FGuid& Guid = MovieScene->GetPossessable(Index).GetGuid();
		TArray<UObject*> Bound;
		LocateBoundObjects(Guid, Context, Bound);
		if (Bound.Contains(&Object))
		{
			return Guid;
		}
	}
	return FGuid();
}

void UMovieScene::SetTickResolutionDirectly(FFrameRate InTickResolution)
{
	Modify();
	TickResolution = InTickResolution;
}

void UMovieScene::SetDisplayRate(FFrameRate InDisplayRate)
{
	Modify();
	DisplayRate = InDisplayRate;
}

void UMovieScene::SetPlaybackRange(const TRange<FFrameNumber>& NewRange, bool bAlwaysMarkDirty)
{
	// With bAlwaysMarkDirty false, an identical range returns before Modify is called.
	if (PlaybackRange == NewRange && !bAlwaysMarkDirty)
	{
		return;
	}
	Modify();
	PlaybackRange = NewRange;
}

void UMovieScene::SetPlaybackRange(FFrameNumber Start, int32 Duration, bool bAlwaysMarkDirty)
{
	// The range is half-open, for example Start 100 and Duration 50 give [100, 150). The sum is
	// taken in 64 bits before the cast.
	SetPlaybackRange(TRange<FFrameNumber>(Start, FFrameNumber(int32(int64(Start.Value) + Duration))), bAlwaysMarkDirty);
}

FGuid UMovieScene::AddPossessable(const FString& Name, UClass* Class)
{
	Modify();
	// The possessable and its binding share one GUID. FindBinding, AddTrack and the Remove methods
	// depend on that link.
	FMovieScenePossessable Possessable(Name, Class);
	Possessables.Add(Possessable);
	ObjectBindings.Add(FMovieSceneBinding(Possessable.GetGuid(), Name));
	return Possessable.GetGuid();
}

FMovieScenePossessable* UMovieScene::FindPossessable(const FGuid& Guid)
{
	for (FMovieScenePossessable& Possessable : Possessables)
	{
		if (Possessable.GetGuid() == Guid)
		{
			return &Possessable;
		}
	}
	return nullptr;
}

bool UMovieScene::RemovePossessable(const FGuid& Guid)
{
	Modify();
	// Every entry with the GUID leaves both arrays. The result counts only possessables, so a GUID
	// found only among the bindings still returns false.
	const int32 Removed =
	    Possessables.RemoveAll([&Guid](const FMovieScenePossessable& P) { return P.GetGuid() == Guid; });
	ObjectBindings.RemoveAll([&Guid](const FMovieSceneBinding& B) { return B.GetObjectGuid() == Guid; });
	return Removed > 0;
}

FGuid UMovieScene::AddSpawnable(const FString& Name, UObject& Template)
{
	Modify();
	// The movie scene owns its templates, so they are saved and duplicated with it.
	if (Template.GetOuter() != this)
	{
		Template.Rename(nullptr, this);
	}
	FMovieSceneSpawnable Spawnable(Name, Template);
	Spawnables.Add(Spawnable);
	ObjectBindings.Add(FMovieSceneBinding(Spawnable.GetGuid(), Name));
	return Spawnable.GetGuid();
}

FMovieSceneSpawnable* UMovieScene::FindSpawnable(const FGuid& Guid)
{
	for (FMovieSceneSpawnable& Spawnable : Spawnables)
	{
		if (Spawnable.GetGuid() == Guid)
		{
			return &Spawnable;
		}
	}
	return nullptr;
}

bool UMovieScene::RemoveSpawnable(const FGuid& Guid)
{
	Modify();
	const int32 Removed = Spawnables.RemoveAll([&Guid](const FMovieSceneSpawnable& S) { return S.GetGuid() == Guid; });
	ObjectBindings.RemoveAll([&Guid](const FMovieSceneBinding& B) { return B.GetObjectGuid() == Guid; });
	return Removed > 0;
}

const FMovieSceneBinding* UMovieScene::FindBinding(const FGuid& Guid) const
{
	// Reuses the mutable lookup; the lookup itself writes nothing.
	return const_cast<UMovieScene*>(this)->FindBindingMutable(Guid);
}

FMovieSceneBinding* UMovieScene::FindBindingMutable(const FGuid& Guid)
{
	for (FMovieSceneBinding& Binding : ObjectBindings)
	{
		if (Binding.GetObjectGuid() == Guid)
		{
			return &Binding;
		}
	}
	return nullptr;
}

UMovieSceneTrack* UMovieScene::MakeTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	UClass* Class = TrackClass.Get();
	// A null or abstract class yields nullptr without creating an object, so the callers skip
	// Modify.
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// The scene is the track's outer, and RF_Transactional lets later edits to the track be
	// recorded.
	return NewObject<UMovieSceneTrack>(this, Class, NAME_None, RF_Transactional);
}

UMovieSceneTrack* UMovieScene::AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid)
{
	// The binding is checked first, so an unknown GUID creates no track object.
	FMovieSceneBinding* Binding = FindBindingMutable(ObjectGuid);
	if (!Binding)
	{
		return nullptr;
	}
	UMovieSceneTrack* Track = MakeTrack(TrackClass);
	if (Track)
	{
		Modify();
		Binding->AddTrack(*Track);
	}
	return Track;
}

UMovieSceneTrack* UMovieScene::AddTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	UMovieSceneTrack* Track = MakeTrack(TrackClass);
	if (Track)
	{
		Modify();
		Tracks.Add(Track);
	}
	return Track;
}

UMovieSceneTrack* UMovieScene::FindTrack(TSubclassOf<UMovieSceneTrack> TrackClass, const FGuid& ObjectGuid) const
{
	UClass* Class = TrackClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	// An invalid GUID searches only the scene-wide list. Binding tracks and the camera-cut track
	// are not looked at.
	if (!ObjectGuid.IsValid())
	{
		for (UMovieSceneTrack* Track : Tracks)
		{
			// The class is compared exactly, so a subclass of TrackClass does not match.
			if (Track && Track->GetClass() == Class)
			{
				return Track;
			}
		}
		return nullptr;
	}
	if (const FMovieSceneBinding* Binding = FindBinding(ObjectGuid))
	{
		for (UMovieSceneTrack* Track : Binding->GetTracks())
		{
			if (Track && Track->GetClass() == Class)
			{
				return Track;
			}
		}
	}
	return nullptr;
}

const TArray<UMovieSceneTrack*>& UMovieScene::GetTracks() const
{
	// TrackView is rebuilt on every call, so a reference kept from an earlier call shows the
	// latest contents.
	TrackView.Reset();
	for (UMovieSceneTrack* Track : Tracks)
	{
		TrackView.Add(Track);
	}
	return TrackView;
}

bool UMovieScene::RemoveTrack(UMovieSceneTrack& Track)
{
	Modify();
	bool bRemoved = Tracks.Remove(&Track) > 0;
	for (FMovieSceneBinding& Binding : ObjectBindings)
	{
		// RemoveTrack comes before the ||, so every binding is visited even after an earlier one
		// removed the track.
		bRemoved = Binding.RemoveTrack(Track) || bRemoved;
	}
	if (CameraCutTrack == &Track)
	{
		CameraCutTrack = nullptr;
		bRemoved = true;
	}
	return bRemoved;
}

UMovieSceneTrack* UMovieScene::AddCameraCutTrack(TSubclassOf<UMovieSceneTrack> TrackClass)
{
	// When a camera-cut track already exists, it is returned whatever TrackClass is passed.
	if (!CameraCutTrack)
	{
		UMovieSceneTrack* Track = MakeTrack(TrackClass);
		if (!Track)
		{
			return nullptr;
		}
		Modify();
		CameraCutTrack = Track;
	}
	return CameraCutTrack;
}

void UMovieScene::RemoveCameraCutTrack()
{
	if (CameraCutTrack)
	{
		Modify();
		CameraCutTrack = nullptr;
	}
}
