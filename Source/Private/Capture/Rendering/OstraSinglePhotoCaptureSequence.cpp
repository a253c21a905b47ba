// The temporary one-frame level sequence of a photo: a spawned cine camera set up like the marker's own.

#include "Capture/Rendering/OstraSinglePhotoCapture.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Channels/MovieSceneDoubleChannel.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "LevelSequence.h"
#include "MovieScene.h"
#include "MovieSceneObjectBindingID.h"
#include "Sections/MovieScene3DTransformSection.h"
#include "Sections/MovieSceneCameraCutSection.h"
#include "Sections/MovieSceneSpawnSection.h"
#include "Tracks/MovieScene3DTransformTrack.h"
#include "Tracks/MovieSceneCameraCutTrack.h"
#include "Tracks/MovieSceneSpawnTrack.h"
#include "UObject/Package.h"

const TCHAR* const FOstraSinglePhotoCapture::TempFolder = TEXT("/Game/OstraPlugin/Temp/");

namespace
{
	/** One display frame in tick units: the sequence renders exactly one frame starting at 0. */
	int32 OneDisplayFrameInTicks(const UMovieScene& MovieScene)
	{
		const FFrameRate Tick = MovieScene.GetTickResolution();
		const FFrameRate Display = MovieScene.GetDisplayRate();
		if (Tick == Display)
		{
			return 1;
		}
		// Both rates have 32-bit parts, so the quotient fits 64 bits before it is limited to 32.
		const int64 Ticks = FMath::FloorToInt64(double(Tick.Numerator) * double(Display.Denominator) /
		                                        (double(Tick.Denominator) * double(Display.Numerator)));
		return int32(FMath::Clamp<int64>(Ticks, MIN_int32, MAX_int32));
	}

	/**
	 * The marker's name as part of an object and package name: anything but letters, digits, "_" and "-"
	 * becomes "_", so a name from the level can neither leave the temporary folder nor make the name invalid.
	 */
	FString SequenceNamePart(const FString& MarkerName)
	{
		if (MarkerName.IsEmpty())
		{
			return TEXT("Marker");
		}
		FString Part = MarkerName;
		for (TCHAR& Char : Part)
		{
			if (!FChar::IsAlnum(Char) || Char > 127)
			{
				Char = Char == TEXT('-') ? Char : TEXT('_');
			}
		}
		return Part;
	}
} // namespace

ULevelSequence* FOstraSinglePhotoCapture::BuildTransientSequenceForMarker(AOstraCaptureMarker* Marker)
{
	if (!Marker || !Marker->CaptureCamera)
	{
		return nullptr;
	}
	const FString Name = FString::Printf(TEXT("OstraSinglePhotoSeq_%s_%s"), *SequenceNamePart(Marker->MarkerName),
	                                     *FGuid::NewGuid().ToString(EGuidFormats::Short));
	UPackage* Package = CreatePackage(*(FString(TempFolder) + Name));
	if (!Package)
	{
		return nullptr;
	}
	ULevelSequence* Sequence =
	    NewObject<ULevelSequence>(Package, FName(*Name), RF_Public | RF_Standalone | RF_Transactional);
	Sequence->Initialize();
	UMovieScene* MovieScene = Sequence->GetMovieScene();
	if (!MovieScene)
	{
		return nullptr;
	}
	MovieScene->SetPlaybackRange(
	    TRange<FFrameNumber>(FFrameNumber(0), FFrameNumber(OneDisplayFrameInTicks(*MovieScene))), true);

	const FTransform Transform = Marker->GetRootComponent() ? Marker->GetActorTransform() : FTransform::Identity;
	ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene, NAME_None, RF_Transactional);
	Template->SetActorTransform(Transform);
	if (const UCineCameraComponent* MarkerCamera = Marker->GetCaptureCamera())
	{
		UCineCameraComponent* Camera = Template->GetCineCameraComponent();
		Camera->Filmback = MarkerCamera->Filmback;
		Camera->FocusSettings = MarkerCamera->FocusSettings;
		Camera->CurrentFocalLength = MarkerCamera->CurrentFocalLength;
		Camera->CurrentAperture = MarkerCamera->CurrentAperture;
	}
	const FGuid Binding = MovieScene->AddSpawnable(TEXT("OstraSinglePhotoCam"), *Template);
	if (!Binding.IsValid())
	{
		return nullptr;
	}

	if (UMovieSceneSpawnTrack* SpawnTrack = MovieScene->AddTrack<UMovieSceneSpawnTrack>(Binding))
	{
		if (UMovieSceneSpawnSection* Section = Cast<UMovieSceneSpawnSection>(SpawnTrack->CreateNewSection()))
		{
			Section->SetRange(TRange<FFrameNumber>::All());
			Section->GetChannel().SetDefault(true);
			SpawnTrack->AddSection(*Section);
		}
	}
	if (UMovieScene3DTransformTrack* TransformTrack = MovieScene->AddTrack<UMovieScene3DTransformTrack>(Binding))
	{
		if (UMovieSceneSection* Section = TransformTrack->CreateNewSection())
		{
			Section->SetRange(TRange<FFrameNumber>::All());
			TArrayView<FMovieSceneDoubleChannel*> Channels =
			    Section->GetChannelProxy().GetChannels<FMovieSceneDoubleChannel>();
			if (Channels.Num() > 5)
			{
				const FVector Location = Transform.GetLocation();
				const FRotator Rotation = Transform.GetRotation().Rotator();
				const double Defaults[6] = {Location.X,    Location.Y,     Location.Z,
				                            Rotation.Roll, Rotation.Pitch, Rotation.Yaw};
				for (int32 Index = 0; Index < 6; ++Index)
				{
					Channels[Index]->SetDefault(Defaults[Index]);
				}
			}
			TransformTrack->AddSection(*Section);
		}
	}

	UMovieSceneCameraCutTrack* CutTrack =
	    Cast<UMovieSceneCameraCutTrack>(MovieScene->AddCameraCutTrack(UMovieSceneCameraCutTrack::StaticClass()));
	if (!CutTrack)
	{
		return nullptr;
	}
	if (UMovieSceneCameraCutSection* Cut = Cast<UMovieSceneCameraCutSection>(CutTrack->CreateNewSection()))
	{
		Cut->SetRange(MovieScene->GetPlaybackRange());
		Cut->SetCameraBindingID(UE::MovieScene::FRelativeObjectBindingID(Binding));
		CutTrack->AddSection(*Cut);
	}
	FAssetRegistryModule::AssetCreated(Sequence);
	return Sequence;
}
