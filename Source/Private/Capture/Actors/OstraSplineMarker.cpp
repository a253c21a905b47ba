#include "Capture/Actors/OstraSplineMarker.h"

#include "Components/SplineComponent.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "UObject/UnrealType.h"

AOstraSplineMarker::AOstraSplineMarker()
{
	// The root is not a reflected property: the path is placed through the actor's root only.
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;

	SplineComponent = CreateDefaultSubobject<USplineComponent>(TEXT("SplineComponent"));
	SplineComponent->SetupAttachment(Root);

	SplineVisualizer = CreateDefaultSubobject<UOstraSplineVisualizerComponent>(TEXT("SplineVisualizer"));
	SplineVisualizer->SetupAttachment(Root);

	CenterMarker = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("CenterMarker"));
	CenterMarker->SetupAttachment(Root);
}

AOstraSplineMarker::~AOstraSplineMarker() = default;

void AOstraSplineMarker::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	Super::PostEditChangeChainProperty(PropertyChangedEvent);
}

bool AOstraSplineMarker::IsEditorOnly() const
{
	return true;
}

