// The one-frame level sequence of a marker's panorama job: a spawned cine camera at the marker, looking
// level along +Y, with the marker's lens and exposure.

#include "Capture/Rendering/OstraRenderManager.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraMarkerSequences.h"
#include "CineCameraActor.h"
#include "CineCameraComponent.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLog.h"
#include "Engine/Scene.h"
#include "LevelSequence.h"
#include "MovieScene.h"

ULevelSequence* FOstraRenderManager::BuildMarkerSequence(AOstraCaptureMarker* Marker, EOstraExportFormat ExportFormat)
{
	UCineCameraComponent* MarkerCamera = Marker ? Marker->GetCaptureCamera() : nullptr;
	if (!MarkerCamera)
	{
		return nullptr;
	}
	const FString Name = FOstraMarkerSequences::MakeSequenceName(TEXT("OstraSeq"), Marker->MarkerName);
	ULevelSequence* Sequence = FOstraMarkerSequences::CreateSequence(Name);
	UMovieScene* MovieScene = Sequence ? Sequence->GetMovieScene() : nullptr;
	if (!MovieScene)
	{
		return nullptr;
	}
	FOstraMarkerSequences::SetOneFramePlaybackRange(*MovieScene);

	const USceneComponent* Root = Marker->GetRootComponent();
	const FVector Location = Root ? Root->GetComponentLocation() : FVector::ZeroVector;
	ACineCameraActor* Template = NewObject<ACineCameraActor>(MovieScene, NAME_None, RF_Transactional);
	Template->SetActorTransform(FTransform(FRotator::ZeroRotator, Location, FVector::OneVector));
	UCineCameraComponent* Camera = Template->GetCineCameraComponent();
	FOstraMarkerSequences::CopyCameraSettings(*MarkerCamera, *Camera);

	FPostProcessSettings& Post = Camera->PostProcessSettings;
	Post.bOverride_AutoExposureMethod = true;
	Post.AutoExposureMethod = AEM_Histogram;
	Post.bOverride_AutoExposureBias = true;
	Post.AutoExposureBias = Marker->RenderSettings.ExposureBias;
	Post.bOverride_AutoExposureApplyPhysicalCameraExposure = true;
	Post.AutoExposureApplyPhysicalCameraExposure = false;
	Camera->PostProcessBlendWeight = 1.0f;
	UE_LOG(LogOstraRender, Log,
	       TEXT("Ostra exposure: marker='%s' mode=Histogram(per-face) nudge=%+.2f EV (viewport E=%.5f, informational "
	            "only)"),
	       *Marker->GetActorLabel(), Marker->RenderSettings.ExposureBias, FOstraEngineUtils::GetViewportExposure());

	if (ExportFormat != EOstraExportFormat::Jpg)
	{
		// The float formats keep the scene's own contrast (no local exposure), and blur follows the real frame time.
		Post.bOverride_LocalExposureHighlightContrastScale = true;
		Post.LocalExposureHighlightContrastScale = 1.0f;
		Post.bOverride_LocalExposureShadowContrastScale = true;
		Post.LocalExposureShadowContrastScale = 1.0f;
		Post.bOverride_LocalExposureHighlightContrastCurve = true;
		Post.LocalExposureHighlightContrastCurve = nullptr;
		Post.bOverride_LocalExposureShadowContrastCurve = true;
		Post.LocalExposureShadowContrastCurve = nullptr;
		Post.bOverride_LocalExposureDetailStrength = true;
		Post.LocalExposureDetailStrength = 1.0f;
		Post.bOverride_MotionBlurTargetFPS = true;
		Post.MotionBlurTargetFPS = 0;
	}

	const FGuid Binding = MovieScene->AddSpawnable(TEXT("OstraPanoCam"), *Template);
	if (!Binding.IsValid())
	{
		return nullptr;
	}
	// Level, looking along +Y: the panorama's middle column.
	if (!FOstraMarkerSequences::AddStillCameraTracks(*MovieScene, Binding, Location, FRotator(0.0, 90.0, 0.0)))
	{
		return nullptr;
	}
	FAssetRegistryModule::AssetCreated(Sequence);
	return Sequence;
}
