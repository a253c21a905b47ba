#include "LevelSequencePlayer.h"

#include "Camera/CameraComponent.h"
#include "CineCameraComponent.h"
#include "Components/ActorComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelSequence.h"
#include "LevelSequenceActor.h"
#include "MovieScene.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/UnrealType.h"

ULevelSequencePlayer::~ULevelSequencePlayer() = default;

namespace
{
	/** Whether a property holds references to objects (which must not be shared with a template). */
	bool HoldsObjectReferences(const FProperty* Property)
	{
		if (CastField<FObjectPropertyBase>(Property))
		{
			return true;
		}
		if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
		{
			return HoldsObjectReferences(Array->Inner);
		}
		if (const FMapProperty* Map = CastField<FMapProperty>(Property))
		{
			return HoldsObjectReferences(Map->KeyProp) || HoldsObjectReferences(Map->ValueProp);
		}
		return false;
	}

	/** Copies the reflected values of Source onto Dest (same class), leaving object references and names. */
	void CopyReflectedValues(const UObject& Source, UObject& Dest)
	{
		if (Source.GetClass() != Dest.GetClass())
		{
			return;
		}
		for (TFieldIterator<FProperty> It(Source.GetClass()); It; ++It)
		{
			const FString Name = It->GetName();
			if (HoldsObjectReferences(*It) || Name == TEXT("ActorLabel") || Name == TEXT("FolderPath") ||
			    Name == TEXT("AttachSocketName"))
			{
				continue;
			}
			It->CopyCompleteValue_InContainer(&Dest, &Source);
		}
	}

	/** The lens of a template camera, whatever of it is not reflected. */
	void CopyCameraSettings(const AActor& Template, AActor& Spawned)
	{
		const UCameraComponent* From = Template.FindComponentByClass<UCameraComponent>();
		UCameraComponent* To = Spawned.FindComponentByClass<UCameraComponent>();
		if (!From || !To)
		{
			return;
		}
		To->SetFieldOfView(From->FieldOfView);
		To->SetAspectRatio(From->AspectRatio);
		To->PostProcessBlendWeight = From->PostProcessBlendWeight;
		To->PostProcessSettings = From->PostProcessSettings;
		const UCineCameraComponent* CineFrom = Cast<UCineCameraComponent>(From);
		UCineCameraComponent* CineTo = Cast<UCineCameraComponent>(To);
		if (CineFrom && CineTo)
		{
			CineTo->Filmback = CineFrom->Filmback;
			CineTo->FocusSettings = CineFrom->FocusSettings;
			CineTo->CurrentAperture = CineFrom->CurrentAperture;
			CineTo->SetCurrentFocalLength(CineFrom->CurrentFocalLength);
		}
	}

	/** The active sections of Track that cover Time, the highest row (then the last added) first. */
	UMovieSceneSection* SectionAt(const UMovieSceneTrack* Track, FFrameTime Time)
	{
		UMovieSceneSection* Best = nullptr;
		for (UMovieSceneSection* Section : Track->GetAllSections())
		{
			if (Section->IsActive() && Section->GetRange().Contains(Time.FloorToFrame()) &&
			    (!Best || Section->GetRowIndex() >= Best->GetRowIndex()))
			{
				Best = Section;
			}
		}
		return Best;
	}
} // namespace

ULevelSequencePlayer* ULevelSequencePlayer::CreateLevelSequencePlayer(UObject* WorldContextObject,
                                                                      ULevelSequence* Sequence,
                                                                      FMovieSceneSequencePlaybackSettings Settings,
                                                                      ALevelSequenceActor*& OutActor)
{
	OutActor = nullptr;
	UWorld* InWorld = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	if (!InWorld || !Sequence)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transient;
	OutActor = InWorld->SpawnActor<ALevelSequenceActor>(Parameters);
	if (!OutActor)
	{
		return nullptr;
	}
	OutActor->PlaybackSettings = Settings;
	OutActor->SetSequence(Sequence);
	return OutActor->GetSequencePlayer();
}

void ULevelSequencePlayer::Initialize(ULevelSequence* InSequence, UWorld* InWorld,
                                      const FMovieSceneSequencePlaybackSettings& InSettings)
{
	TearDown();
	World = InWorld;
	InitializeForPlayback(InSequence, InSettings);
}

void ULevelSequencePlayer::EvaluateAt(FFrameTime TickTime)
{
	if (!World.IsValid() || !GetSequence() || !GetSequence()->GetMovieScene())
	{
		return;
	}
	UpdateSpawnables(TickTime);
	PlaceBoundActors(TickTime);
	UpdateCameraCut(TickTime);
}

void ULevelSequencePlayer::TearDown()
{
	for (TPair<FGuid, TWeakObjectPtr<AActor>>& Pair : Spawned)
	{
		if (AActor* Actor = Pair.Value.Get())
		{
			Actor->Destroy();
		}
	}
	Spawned.Empty();
	if (ActiveCamera.IsValid())
	{
		ActiveCamera = nullptr;
		OnCameraCut.Broadcast(nullptr);
	}
}

void ULevelSequencePlayer::UpdateSpawnables(FFrameTime TickTime)
{
	UMovieScene* MovieScene = GetSequence()->GetMovieScene();
	for (int32 Index = 0; Index < MovieScene->GetSpawnableCount(); ++Index)
	{
		const FMovieSceneSpawnable& Spawnable = MovieScene->GetSpawnable(Index);
		bool bSpawn = false;
		if (const UMovieSceneSpawnTrack* Track = MovieScene->FindTrack<UMovieSceneSpawnTrack>(Spawnable.GetGuid()))
		{
			if (const UMovieSceneBoolSection* Section = Cast<UMovieSceneBoolSection>(SectionAt(Track, TickTime)))
			{
				Section->GetChannel().Evaluate(TickTime, bSpawn);
			}
		}
		TWeakObjectPtr<AActor>* Existing = Spawned.Find(Spawnable.GetGuid());
		AActor* Actor = Existing ? Existing->Get() : nullptr;
		if (bSpawn && !Actor)
		{
			Actor = SpawnFromTemplate(Spawnable.GetGuid(), TickTime);
			if (Actor)
			{
				Spawned.Add(Spawnable.GetGuid(), Actor);
			}
		}
		else if (!bSpawn && Actor)
		{
			Actor->Destroy();
			Spawned.Remove(Spawnable.GetGuid());
		}
	}
}

AActor* ULevelSequencePlayer::SpawnFromTemplate(const FGuid& Guid, FFrameTime TickTime)
{
	UMovieScene* MovieScene = GetSequence()->GetMovieScene();
	const FMovieSceneSpawnable* Spawnable = MovieScene->FindSpawnable(Guid);
	const AActor* Template = Spawnable ? Cast<AActor>(Spawnable->GetObjectTemplate()) : nullptr;
	if (!Template)
	{
		return nullptr;
	}
	FTransform Transform = Template->GetActorTransform();
	if (const UMovieScene3DTransformTrack* Track = MovieScene->FindTrack<UMovieScene3DTransformTrack>(Guid))
	{
		if (const UMovieScene3DTransformSection* Section =
		        Cast<UMovieScene3DTransformSection>(SectionAt(Track, TickTime)))
		{
			Transform = Section->EvaluateTransform(TickTime, Transform);
		}
	}
	FActorSpawnParameters Parameters;
	// Spawned objects belong to the playback, never to the level that is saved.
	Parameters.ObjectFlags = RF_Transient;
	AActor* Actor = World->SpawnActor(Template->GetClass(), &Transform, Parameters);
	if (!Actor)
	{
		return nullptr;
	}
	CopyReflectedValues(*Template, *Actor);
	TArray<UActorComponent*> TemplateComponents;
	Template->GetComponents(TemplateComponents);
	TArray<UActorComponent*> SpawnedComponents;
	Actor->GetComponents(SpawnedComponents);
	for (UActorComponent* From : TemplateComponents)
	{
		for (UActorComponent* To : SpawnedComponents)
		{
			if (To->GetName() == From->GetName())
			{
				CopyReflectedValues(*From, *To);
			}
		}
	}
	CopyCameraSettings(*Template, *Actor);
	Actor->SetActorTransform(Transform);
	Actor->SetActorLabel(Spawnable->GetName(), false);
	return Actor;
}

TArray<AActor*> ULevelSequencePlayer::FindBoundActors(const FGuid& Guid) const
{
	TArray<AActor*> Actors;
	if (const TWeakObjectPtr<AActor>* Found = Spawned.Find(Guid))
	{
		if (AActor* Actor = Found->Get())
		{
			Actors.Add(Actor);
		}
		return Actors;
	}
	TArray<UObject*> Objects;
	GetSequence()->LocateBoundObjects(Guid, World.Get(), Objects);
	for (UObject* Object : Objects)
	{
		if (AActor* Actor = Cast<AActor>(Object))
		{
			Actors.Add(Actor);
		}
	}
	return Actors;
}

void ULevelSequencePlayer::PlaceBoundActors(FFrameTime TickTime)
{
	UMovieScene* MovieScene = GetSequence()->GetMovieScene();
	for (const FMovieSceneBinding& Binding : MovieScene->GetBindings())
	{
		for (UMovieSceneTrack* Track : Binding.GetTracks())
		{
			const UMovieScene3DTransformTrack* TransformTrack = Cast<UMovieScene3DTransformTrack>(Track);
			const UMovieScene3DTransformSection* Section =
			    TransformTrack ? Cast<UMovieScene3DTransformSection>(SectionAt(TransformTrack, TickTime)) : nullptr;
			if (!Section)
			{
				continue;
			}
			for (AActor* Actor : FindBoundActors(Binding.GetObjectGuid()))
			{
				Actor->SetActorTransform(Section->EvaluateTransform(TickTime, Actor->GetActorTransform()));
			}
		}
	}
}

void ULevelSequencePlayer::UpdateCameraCut(FFrameTime TickTime)
{
	UMovieScene* MovieScene = GetSequence()->GetMovieScene();
	UCameraComponent* Camera = nullptr;
	if (const UMovieSceneTrack* Track = MovieScene->GetCameraCutTrack())
	{
		if (const UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(SectionAt(Track, TickTime)))
		{
			for (AActor* Actor : FindBoundActors(Cut->GetCameraBindingID().GetGuid()))
			{
				Camera = Actor->FindComponentByClass<UCameraComponent>();
				if (Camera)
				{
					break;
				}
			}
		}
	}
	if (Camera != ActiveCamera.Get())
	{
		ActiveCamera = Camera;
		OnCameraCut.Broadcast(Camera);
	}
}

TArray<UObject*> ULevelSequencePlayer::GetBoundObjects(FMovieSceneObjectBindingID ObjectBinding) const
{
	TArray<UObject*> Objects;
	if (!GetSequence())
	{
		return Objects;
	}
	for (AActor* Actor : FindBoundActors(ObjectBinding.GetGuid()))
	{
		Objects.Add(Actor);
	}
	return Objects;
}
