#include "Capture/Actors/OstraCaptureMarker.h"

#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "CineCameraComponent.h"
#include "Engine/World.h"
#include "UObject/UnrealType.h"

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

	RenderSettings.Resolution = EOstraRenderResolution::Res_4K;
	RenderSettings.ExposureBias = 0.0f;
	PrimaryActorTick.bCanEverTick = false;
	bIsEditorOnlyActor = true;
}

AOstraCaptureMarker* AOstraCaptureMarker::SpawnChild(AActor* Parent, const FVector& WorldLocation, const FString& Name)
{
	UWorld* World = Parent ? Parent->GetWorld() : nullptr;
	if (!World)
	{
		return nullptr;
	}
	FActorSpawnParameters Parameters;
	// Exactly transactional, so that the spawn joins the caller's undo transaction.
	Parameters.ObjectFlags = RF_Transactional;
	const FTransform Transform(FQuat::Identity, WorldLocation, FVector::OneVector);
	AOstraCaptureMarker* Child = World->SpawnActor<AOstraCaptureMarker>(StaticClass(), Transform, Parameters);
	if (!Child)
	{
		return nullptr;
	}
	Child->MarkerName = Name;
	Child->SetActorLabel(Name, true);
	Child->RenderSettings.Resolution = EOstraRenderResolution::Res_4K;
	Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
	Child->SetFolderPath(Parent->GetFolderPath());
	return Child;
}

void AOstraCaptureMarker::DestroyAll(TArray<TObjectPtr<AOstraCaptureMarker>>& Markers)
{
	for (AOstraCaptureMarker* Marker : Markers)
	{
		if (IsValid(Marker))
		{
			Marker->Destroy(false, true);
		}
	}
	Markers.Empty();
}

AOstraCaptureMarker::~AOstraCaptureMarker() = default;

UCineCameraComponent* AOstraCaptureMarker::GetCaptureCamera() const
{
	return CaptureCamera;
}

void AOstraCaptureMarker::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("MarkerName")) && !MarkerName.IsEmpty())
	{
		SetActorLabel(MarkerName, true);
	}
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
	// A marker placed from a tilted view still stands level.
	FRotator Rotation = GetActorRotation();
	Rotation.Pitch = 0.0;
	SetActorRotation(Rotation);
	SetActorScale3D(FVector::OneVector);
}

void AOstraCaptureMarker::PostRegisterAllComponents()
{
	Super::PostRegisterAllComponents();
	if (CaptureCamera)
	{
		// Only the cross shows in the viewport: no camera body or frustum.
		CaptureCamera->SetVisibility(false, true);
		CaptureCamera->bDrawFrustumAllowed = false;
	}
}
