// The temporary one-frame level sequence of a photo: a spawned cine camera set up like the marker's own.

#include "Capture/Rendering/OstraSinglePhotoCapture.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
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

ULevelSequence* FOstraSinglePhotoCapture::BuildTransientSequenceForMarker(AOstraCaptureMarker* Marker)
{
	if (!Marker || !Marker->CaptureCamera)
	{
		return nullptr;
	}
	ULevelSequence* Sequence = FOstraMarkerSequences::CreateSequence(
	    FOstraMarkerSequences::MakeSequenceName(TEXT("OstraSinglePhotoSeq"), Marker->MarkerName));
	UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		return nullptr;
	}
	FOstraMarkerSequences::SetOneFramePlaybackRange(*MovieScene);

	const FTransform Transform = Marker->GetRootComponent() ? Marker->GetActorTransform() : FTransform::Identity;
	ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene, NAME_None, RF_Transactional);
	Template->SetActorTransform(Transform);
	if (const UCineCameraComponent* MarkerCamera = Marker->GetCaptureCamera())
	{
		FOstraMarkerSequences::CopyCameraSettings(*MarkerCamera, *Template->GetCineCameraComponent());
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
