#include "Capture/Components/OstraMarkerVisualizerComponent.h"

UOstraMarkerVisualizerComponent::UOstraMarkerVisualizerComponent()
{
	// A click on the cross selects the marker it belongs to.
	bSelectable = true;
	IconScaleMultiplier = GetPersistedIconScale();
	LineThicknessMultiplier = GetPersistedThicknessScale();
}

UOstraMarkerVisualizerComponent::~UOstraMarkerVisualizerComponent() = default;

FBoxSphereBounds UOstraMarkerVisualizerComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return Super::CalcBounds(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraMarkerVisualizerComponent::CreateSceneProxy()
{
	// No cross is drawn yet: the component has nothing for the renderer.
	return nullptr;
}

