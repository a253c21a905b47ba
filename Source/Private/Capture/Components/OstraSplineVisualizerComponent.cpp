#include "Capture/Components/OstraSplineVisualizerComponent.h"

UOstraSplineVisualizerComponent::UOstraSplineVisualizerComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bTickInEditor = true;
	IconScaleMultiplier = GetPersistedIconScale();
	LineThicknessMultiplier = GetPersistedThicknessScale();
}

UOstraSplineVisualizerComponent::~UOstraSplineVisualizerComponent() = default;

void UOstraSplineVisualizerComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                    FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
}

FBoxSphereBounds UOstraSplineVisualizerComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return Super::CalcBounds(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraSplineVisualizerComponent::CreateSceneProxy()
{
	// No path is drawn yet: the component has nothing for the renderer.
	return nullptr;
}

