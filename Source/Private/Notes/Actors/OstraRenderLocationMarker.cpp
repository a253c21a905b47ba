#include "Notes/Actors/OstraRenderLocationMarker.h"

#include "Capture/Components/OstraMarkerVisualizerComponent.h"

AOstraRenderLocationMarker::AOstraRenderLocationMarker()
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Visualizer = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("Visualizer"));
	Visualizer->SetupAttachment(SceneRoot);
}

AOstraRenderLocationMarker::~AOstraRenderLocationMarker() = default;

bool AOstraRenderLocationMarker::IsEditorOnly() const
{
	return true;
}

