#include "Capture/Actors/OstraCaptureMarker.h"

#include "CineCameraComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"

AOstraCaptureMarker::AOstraCaptureMarker()
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Visualizer = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("Visualizer"));
	Visualizer->SetupAttachment(SceneRoot);

	CaptureCamera = CreateDefaultSubobject<UCineCameraComponent>(TEXT("CaptureCamera"));
	CaptureCamera->SetupAttachment(SceneRoot);
	CaptureCamera->bHiddenInGame = true;
	CaptureCamera->bIsEditorOnly = true;
}

AOstraCaptureMarker::~AOstraCaptureMarker() = default;

UCineCameraComponent* AOstraCaptureMarker::GetCaptureCamera() const
{
	return CaptureCamera;
}

void AOstraCaptureMarker::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

bool AOstraCaptureMarker::IsEditorOnly() const
{
	return true;
}

bool AOstraCaptureMarker::IsDefaultPreviewEnabled() const
{
	return bDefaultPreviewEnabled;
}

void AOstraCaptureMarker::PostActorCreated()
{
	Super::PostActorCreated();
}

void AOstraCaptureMarker::PostRegisterAllComponents()
{
	Super::PostRegisterAllComponents();
}

