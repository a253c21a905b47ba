#include "Capture/Components/OstraMarkerVisualizerComponent.h"

#include "Capture/Components/OstraVisualizerSceneProxyBase.h"

namespace
{
	/** Draws the marker's cross. */
	class FOstraMarkerVisualizerSceneProxy final : public FOstraVisualizerSceneProxyBase
	{
	public:
		explicit FOstraMarkerVisualizerSceneProxy(const UOstraMarkerVisualizerComponent* Component)
		    : FOstraVisualizerSceneProxyBase(Component, Component->CrossColor,
		                                     Component->LineThickness * Component->LineThicknessMultiplier),
		      HalfSize(Component->IconScaleMultiplier * Component->CrossSize)
		{
		}

		SIZE_T GetTypeHash() const override
		{
			static size_t UniquePointer;
			return reinterpret_cast<size_t>(&UniquePointer);
		}

		void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily,
		                            uint32 VisibilityMap, FMeshElementCollector& Collector) const override
		{
			ForEachVisibleView(Views.Num(), VisibilityMap, Collector,
			                   [this](FPrimitiveDrawInterface& PDI) { DrawCross(PDI, FVector::ZeroVector, HalfSize); });
		}

	private:
		float HalfSize;
	};
} // namespace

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
	const double Radius = IconScaleMultiplier * CrossSize;
	return FBoxSphereBounds(FVector::ZeroVector, FVector(Radius), Radius * FMath::Sqrt(3.0)).TransformBy(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraMarkerVisualizerComponent::CreateSceneProxy()
{
	return new FOstraMarkerVisualizerSceneProxy(this);
}
