#include "Notes/Actors/OstraRenderLocationMarker.h"

#include "Capture/Components/OstraMarkerVisualizerComponent.h"

AOstraRenderLocationMarker::AOstraRenderLocationMarker()
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Visualizer = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("Visualizer"));
	Visualizer->SetupAttachment(SceneRoot);
	Visualizer->CrossSize = 25.0f;
	Visualizer->CrossColor = FColor(255, 140, 0, 255);
	Visualizer->LineThickness = 1.5f;
}

AOstraRenderLocationMarker::~AOstraRenderLocationMarker() = default;

bool AOstraRenderLocationMarker::IsEditorOnly() const
{
	return true;
}
