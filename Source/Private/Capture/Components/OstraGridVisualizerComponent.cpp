#include "Capture/Components/OstraGridVisualizerComponent.h"

UOstraGridVisualizerComponent::UOstraGridVisualizerComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bTickInEditor = true;
	LineThicknessMultiplier = GetPersistedThicknessScale();
}

UOstraGridVisualizerComponent::~UOstraGridVisualizerComponent() = default;

void UOstraGridVisualizerComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                  FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

FBoxSphereBounds UOstraGridVisualizerComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return Super::CalcBounds(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraGridVisualizerComponent::CreateSceneProxy()
{
	// No cage is drawn yet: the component has nothing for the renderer.
	return nullptr;
}

