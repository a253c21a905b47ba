#include "Capture/Components/OstraMarkerVisualizerComponent.h"

#include "Host/HostReflection.h"
#include "Capture/OstraReflectedFlags.h"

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

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterMarkerVisualizer(FHostPackageBuilder& Package)
	{
		using UThis = UOstraMarkerVisualizerComponent;
		Package.Class<UThis>(TEXT("OstraMarkerVisualizerComponent"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Marker Visualizer"))
		    .TypeMeta(TEXT("ClassGroupNames"), TEXT("Ostra"))
		    .TypeMeta(TEXT("HideCategories"), VisualizerHiddenCategories)
		    .Property(TEXT("CrossSize"), &UThis::CrossSize, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Half-length of each arm of the cross in Unreal units (cm)."))
		    .Property(TEXT("CrossColor"), &UThis::CrossColor, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Colour of the cross lines."))
		    .Property(TEXT("LineThickness"), &UThis::LineThickness, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Screen-space thickness of each line."))
		    .Property(TEXT("IconScaleMultiplier"), &UThis::IconScaleMultiplier, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Multiplier on CrossSize, driven by the Capture tab's icon-size control and "
		                                "seeded from the persisted value."));
	}

	FHostTypeRegistration GRegisterMarkerVisualizer(TEXT("/Script/OstraPlugin"), &RegisterMarkerVisualizer);
} // namespace
