#include "Notes/Actors/OstraNoteHitMarker.h"

#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Host/HostReflection.h"
#include "Capture/OstraReflectedFlags.h"

AOstraNoteHitMarker::AOstraNoteHitMarker()
{
	// The marker turns towards the viewport camera on every tick.
	PrimaryActorTick.bCanEverTick = true;

	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Border = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Border"));
	Border->SetupAttachment(SceneRoot);

	Coin = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Coin"));
	Coin->SetupAttachment(SceneRoot);

	Icon = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Icon"));
	Icon->SetupAttachment(SceneRoot);

	Label = CreateDefaultSubobject<UTextRenderComponent>(TEXT("Label"));
	Label->SetupAttachment(SceneRoot);
}

AOstraNoteHitMarker::~AOstraNoteHitMarker() = default;

bool AOstraNoteHitMarker::IsEditorOnly() const
{
	return true;
}

void AOstraNoteHitMarker::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
}

bool AOstraNoteHitMarker::ShouldTickIfViewportsOnly() const
{
	return true;
}

void AOstraNoteHitMarker::OnConstruction(const FTransform& Transform)
{
	Super::OnConstruction(Transform);
}

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterNoteHitMarker(FHostPackageBuilder& Package)
	{
		using AThis = AOstraNoteHitMarker;
		Package.Class<AThis>(TEXT("OstraNoteHitMarker"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Note Hit Marker"))
		    .TypeMeta(TEXT("HideCategories"), ActorHiddenCategories)
		    .Property(TEXT("SceneRoot"), &AThis::SceneRoot, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Property(TEXT("Border"), &AThis::Border, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("A slightly larger white cylinder behind the coin, forming a border ring that turns with it."))
		    .Property(TEXT("Coin"), &AThis::Coin, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Flat blue cylinder that billboards to face the active viewport camera."))
		    .Property(TEXT("Icon"), &AThis::Icon, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("A flat plane showing the annotation icon, shown instead of the coin and "
		                                "border for brush-stroke annotation notes."))
		    .Property(TEXT("Label"), &AThis::Label, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Note title rendered above the coin, also billboarding to face the camera."))
		    .Property(TEXT("NoteId"), &AThis::NoteId, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("NoteName"), &AThis::NoteName, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Property(TEXT("bBadgeMode"), &AThis::bBadgeMode, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("When true the label renders centred on the coin face (count badge) rather "
		                                "than floating above."))
		    .Property(TEXT("bIsAnnotation"), &AThis::bIsAnnotation, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Set by SetAnnotationStyle — Icon is shown instead of Coin/Border."))
		    .Property(TEXT("Style"), &AThis::Style, DetailsOnly)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Display style (icon size, text size, text height) applied to this marker."));
	}

	FHostTypeRegistration GRegisterNoteHitMarker(TEXT("/Script/OstraPlugin"), &RegisterNoteHitMarker);
} // namespace
