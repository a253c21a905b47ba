#include "Capture/Actors/OstraGridMarker.h"

#include "Host/HostReflection.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/OstraReflectedFlags.h"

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

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterGridMarker(FHostPackageBuilder& Package)
	{
		Package.Class<AOstraGridMarker>(TEXT("OstraGridMarker"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Grid"))
		    .TypeMeta(TEXT("HideCategories"), ActorHiddenCategories)
		    .Property(TEXT("GridName"), &AOstraGridMarker::GridName, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridX"), &AOstraGridMarker::GridX, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridY"), &AOstraGridMarker::GridY, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridZ"), &AOstraGridMarker::GridZ, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("GridSpacingCm"), &AOstraGridMarker::GridSpacingCm, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("Distance between adjacent capture points in centimetres (default 800 cm = 8 m)."))
		    .Property(TEXT("ChildMarkers"), &AOstraGridMarker::ChildMarkers, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("All capture markers owned by this grid. Rebuilt on every RebuildGrid() call."))
		    .Property(TEXT("GridVisualizer"), &AOstraGridMarker::GridVisualizer, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Wireframe visualizer that draws connecting lines between grid nodes."))
		    .Property(TEXT("CenterMarker"), &AOstraGridMarker::CenterMarker, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("Selectable cross at the grid centre — click this to select and move the whole grid."));
	}

	FHostTypeRegistration GRegisterGridMarker(TEXT("/Script/OstraPlugin"), &RegisterGridMarker);
} // namespace
