#include "Notes/Actors/OstraRenderLocationMarker.h"

#include "Host/HostReflection.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/OstraReflectedFlags.h"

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

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterRenderLocationMarker(FHostPackageBuilder& Package)
	{
		using AThis = AOstraRenderLocationMarker;
		Package.Class<AThis>(TEXT("OstraRenderLocationMarker"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Render Location"))
		    .TypeMeta(TEXT("HideCategories"), ActorHiddenCategories)
		    .Property(TEXT("SceneRoot"), &AThis::SceneRoot, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Property(TEXT("Visualizer"), &AThis::Visualizer, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Orange 3D cross — same style as the capture mark but distinct colour."))
		    .Property(TEXT("MarkerName"), &AThis::MarkerName, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Name of the render location, set from the associated capture mark name."));
	}

	FHostTypeRegistration GRegisterRenderLocationMarker(TEXT("/Script/OstraPlugin"), &RegisterRenderLocationMarker);
} // namespace
