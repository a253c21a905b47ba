#include "Capture/Components/OstraSplineVisualizerComponent.h"

#include "Host/HostReflection.h"
#include "Capture/OstraReflectedFlags.h"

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

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterSplineVisualizer(FHostPackageBuilder& Package)
	{
		using UThis = UOstraSplineVisualizerComponent;
		Package.Class<UThis>(TEXT("OstraSplineVisualizerComponent"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Spline Visualizer"))
		    .TypeMeta(TEXT("ClassGroupNames"), TEXT("Ostra"))
		    .TypeMeta(TEXT("HideCategories"), VisualizerHiddenCategories)
		    .Property(TEXT("LineColor"), &UThis::LineColor, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("LineThickness"), &UThis::LineThickness, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("IconScaleMultiplier"), &UThis::IconScaleMultiplier, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Multiplier on the cross size at each camera node, driven by the Capture tab's "
		                                "icon-size control and seeded from the persisted value."));
	}

	FHostTypeRegistration GRegisterSplineVisualizer(TEXT("/Script/OstraPlugin"), &RegisterSplineVisualizer);
} // namespace
