#include "Capture/Actors/OstraGridMarker.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Engine/World.h"

AOstraGridMarker::AOstraGridMarker()
{
	// The root is not a reflected property: the grid is placed through the actor's root only.
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;

	GridVisualizer = CreateDefaultSubobject<UOstraGridVisualizerComponent>(TEXT("GridVisualizer"));
	GridVisualizer->SetupAttachment(Root);

	GridVisualizer->OwnerGrid = this;

	CenterMarker = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("CenterMarker"));
	CenterMarker->SetupAttachment(Root);
	CenterMarker->CrossSize = 50.0f;
	CenterMarker->CrossColor = FColor(255, 255, 255, 255);
	CenterMarker->LineThickness = 3.5f;

	PrimaryActorTick.bCanEverTick = false;
	bIsEditorOnlyActor = true;
}

AOstraGridMarker::~AOstraGridMarker() = default;

void AOstraGridMarker::ClearMarkers()
{
	AOstraCaptureMarker::DestroyAll(ChildMarkers);
}

void AOstraGridMarker::RebuildGrid()
{
	AOstraCaptureMarker::DestroyAll(ChildMarkers);
	if (!GetWorld())
	{
		return;
	}
	const int32 CountX = FMath::Clamp(GridX, 1, 8);
	const int32 CountY = FMath::Clamp(GridY, 1, 8);
	const int32 CountZ = FMath::Clamp(GridZ, 1, 8);
	const float Spacing = FMath::Max(GridSpacingCm, 10.0f);
	const float HalfX = float(CountX - 1) * Spacing * 0.5f;
	const float HalfY = float(CountY - 1) * Spacing * 0.5f;
	const float HalfZ = float(CountZ - 1) * Spacing * 0.5f;
	const FTransform Transform = RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
	for (int32 I = 0; I < CountX; ++I)
	{
		for (int32 J = 0; J < CountY; ++J)
		{
			for (int32 K = 0; K < CountZ; ++K)
			{
				const FVector Local(float(I) * Spacing - HalfX, float(J) * Spacing - HalfY, float(K) * Spacing - HalfZ);
				const FString Name = FString::Printf(TEXT("%s_%d_%d_%d"), *GridName, I, J, K);
				if (AOstraCaptureMarker* Child =
				        AOstraCaptureMarker::SpawnChild(this, Transform.TransformPosition(Local), Name))
				{
					ChildMarkers.Add(Child);
				}
			}
		}
	}
	if (GridVisualizer)
	{
		GridVisualizer->GridX = CountX;
		GridVisualizer->GridY = CountY;
		GridVisualizer->GridZ = CountZ;
		GridVisualizer->GridSpacingCm = Spacing;
		GridVisualizer->MarkRenderStateDirty();
	}
}

bool AOstraGridMarker::IsEditorOnly() const
{
	return true;
}
