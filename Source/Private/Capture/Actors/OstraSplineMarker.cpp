#include "Capture/Actors/OstraSplineMarker.h"

#include "Components/SplineComponent.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Components/SplineComponent.h"
#include "Engine/World.h"
#include "UObject/UnrealType.h"

AOstraSplineMarker::AOstraSplineMarker()
{
	// The root is not a reflected property: the path is placed through the actor's root only.
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;

	SplineComponent = CreateDefaultSubobject<USplineComponent>(TEXT("SplineComponent"));
	SplineComponent->SetupAttachment(Root);
	SplineComponent->SetSplinePoints({FVector(0, -400, 0), FVector(0, 0, 0), FVector(0, 400, 0)},
	                                 ESplineCoordinateSpace::Local, true);

	SplineVisualizer = CreateDefaultSubobject<UOstraSplineVisualizerComponent>(TEXT("SplineVisualizer"));
	SplineVisualizer->SetupAttachment(Root);
	SplineVisualizer->OwnerSpline = this;

	CenterMarker = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("CenterMarker"));
	CenterMarker->SetupAttachment(Root);
	CenterMarker->CrossSize = 50.0f;
	CenterMarker->CrossColor = FColor(255, 255, 255, 255);
	CenterMarker->LineThickness = 3.5f;

	PrimaryActorTick.bCanEverTick = false;
	bIsEditorOnlyActor = true;
}

AOstraSplineMarker::~AOstraSplineMarker() = default;

void AOstraSplineMarker::ClearMarkers()
{
	AOstraCaptureMarker::DestroyAll(ChildMarkers);
}

void AOstraSplineMarker::RebuildSpline()
{
	AOstraCaptureMarker::DestroyAll(ChildMarkers);
	if (!GetWorld() || !SplineComponent)
	{
		return;
	}
	const int32 Count = FMath::Clamp(CameraCount, 1, 64);
	const float Length = SplineComponent->GetSplineLength();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const float Distance = Count > 1 ? float(Index) / float(Count - 1) * Length : 0.0f;
		const FVector Location =
		    SplineComponent->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World);
		const FString Name = FString::Printf(TEXT("%s_%d"), *SplineName, Index);
		if (AOstraCaptureMarker* Child = AOstraCaptureMarker::SpawnChild(this, Location, Name))
		{
			ChildMarkers.Add(Child);
		}
	}
	if (ChildMarkers.Num() >= 2)
	{
		// From now on the path runs through the cameras, one spline point per camera.
		TArray<FVector> Points;
		for (const AOstraCaptureMarker* Child : ChildMarkers)
		{
			if (IsValid(Child))
			{
				Points.Add(Child->GetActorLocation());
			}
		}
		SplineComponent->SetSplinePoints(Points, ESplineCoordinateSpace::World, true);
	}
	if (SplineVisualizer)
	{
		SplineVisualizer->MarkRenderStateDirty();
	}
}

void AOstraSplineMarker::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	Super::PostEditChangeChainProperty(PropertyChangedEvent);
	if (!SplineComponent || SplineComponent->GetNumberOfSplinePoints() >= 3)
	{
		return;
	}
	// A path needs three points to stay editable: rebuild them around what is left.
	const int32 Count = SplineComponent->GetNumberOfSplinePoints();
	if (Count == 0)
	{
		SplineComponent->SetSplinePoints({FVector(0, -400, 0), FVector(0, 0, 0), FVector(0, 400, 0)},
		                                 ESplineCoordinateSpace::Local, false);
	}
	else if (Count == 1)
	{
		const FVector P = SplineComponent->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World);
		SplineComponent->SetSplinePoints({P - FVector(0, 400, 0), P, P + FVector(0, 400, 0)},
		                                 ESplineCoordinateSpace::World, false);
	}
	else
	{
		const FVector P0 = SplineComponent->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World);
		const FVector P1 = SplineComponent->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World);
		SplineComponent->SetSplinePoints({P0, (P0 + P1) * 0.5, P1}, ESplineCoordinateSpace::World, false);
	}
	SplineComponent->UpdateSpline();
}

bool AOstraSplineMarker::IsEditorOnly() const
{
	return true;
}
