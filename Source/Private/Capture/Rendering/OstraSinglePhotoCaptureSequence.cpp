// The temporary one-frame level sequence of a photo: a spawned cine camera set up like the marker's own.

#include "Capture/Rendering/OstraSinglePhotoCapture.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "LevelSequence.h"
#include "MovieScene.h"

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

	if (!FOstraMarkerSequences::AddStillCameraTracks(*MovieScene, Binding, Transform.GetLocation(),
	                                                 Transform.GetRotation().Rotator()))
	{
		return nullptr;
	}
	FAssetRegistryModule::AssetCreated(Sequence);
	return Sequence;
}
