#include "Capture/Components/OstraGridVisualizerComponent.h"

#include "Host/HostReflection.h"
#include "Capture/OstraReflectedFlags.h"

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

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterGridVisualizer(FHostPackageBuilder& Package)
	{
		using UThis = UOstraGridVisualizerComponent;
		Package.Class<UThis>(TEXT("OstraGridVisualizerComponent"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Grid Visualizer"))
		    .TypeMeta(TEXT("ClassGroupNames"), TEXT("Ostra"))
		    .TypeMeta(TEXT("HideCategories"), VisualizerHiddenCategories)
		    .Property(TEXT("GridX"), &UThis::GridX, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridY"), &UThis::GridY, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridZ"), &UThis::GridZ, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridSpacingCm"), &UThis::GridSpacingCm, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Kept for CalcBounds fallback before the first proxy is built."))
		    .Property(TEXT("LineColor"), &UThis::LineColor, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("LineThickness"), &UThis::LineThickness, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"));
	}

	FHostTypeRegistration GRegisterGridVisualizer(TEXT("/Script/OstraPlugin"), &RegisterGridVisualizer);
} // namespace
