#include "Capture/Actors/OstraGridMarker.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"

AOstraGridMarker::AOstraGridMarker()
{
	// The root is not a reflected property: the grid is placed through the actor's root only.
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;

	GridVisualizer = CreateDefaultSubobject<UOstraGridVisualizerComponent>(TEXT("GridVisualizer"));
	GridVisualizer->SetupAttachment(Root);

	CenterMarker = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("CenterMarker"));
	CenterMarker->SetupAttachment(Root);
}

AOstraGridMarker::~AOstraGridMarker() = default;

bool AOstraGridMarker::IsEditorOnly() const
{
	return true;
}

