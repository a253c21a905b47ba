#include "Capture/Actors/OstraSplineMarker.h"

#include "Components/SplineComponent.h"
#include "Host/HostReflection.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/OstraReflectedFlags.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "UObject/UnrealType.h"

AOstraSplineMarker::AOstraSplineMarker()
{
	// The root is not a reflected property: the path is placed through the actor's root only.
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root;

	SplineComponent = CreateDefaultSubobject<USplineComponent>(TEXT("SplineComponent"));
	SplineComponent->SetupAttachment(Root);

	SplineVisualizer = CreateDefaultSubobject<UOstraSplineVisualizerComponent>(TEXT("SplineVisualizer"));
	SplineVisualizer->SetupAttachment(Root);

	CenterMarker = CreateDefaultSubobject<UOstraMarkerVisualizerComponent>(TEXT("CenterMarker"));
	CenterMarker->SetupAttachment(Root);
}

AOstraSplineMarker::~AOstraSplineMarker() = default;

void AOstraSplineMarker::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	Super::PostEditChangeChainProperty(PropertyChangedEvent);
}

bool AOstraSplineMarker::IsEditorOnly() const
{
	return true;
}

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterSplineMarker(FHostPackageBuilder& Package)
	{
		Package.Class<AOstraSplineMarker>(TEXT("OstraSplineMarker"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Spline"))
		    .TypeMeta(TEXT("HideCategories"), ActorHiddenCategories)
		    .Property(TEXT("SplineName"), &AOstraSplineMarker::SplineName, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("CameraCount"), &AOstraSplineMarker::CameraCount, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("SplineComponent"), &AOstraSplineMarker::SplineComponent, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("The editable path. Reshape via UE's spline point gizmos in the viewport."))
		    .Property(TEXT("SplineVisualizer"), &AOstraSplineMarker::SplineVisualizer, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Draws the spline curve and a small cross at each camera position."))
		    .Property(TEXT("CenterMarker"), &AOstraSplineMarker::CenterMarker, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("White cross at the spline origin — the grab handle for moving the whole path."))
		    .Property(TEXT("ChildMarkers"), &AOstraSplineMarker::ChildMarkers, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("All capture cameras owned by this spline. Rebuilt on every RebuildSpline() call."));
	}

	FHostTypeRegistration GRegisterSplineMarker(TEXT("/Script/OstraPlugin"), &RegisterSplineMarker);
} // namespace
