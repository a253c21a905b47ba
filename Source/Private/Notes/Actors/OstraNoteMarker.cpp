#include "Notes/Actors/OstraNoteMarker.h"

#include "Camera/CameraComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "Host/HostReflection.h"
#include "Capture/OstraReflectedFlags.h"

AOstraNoteMarker::AOstraNoteMarker()
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Billboard = CreateDefaultSubobject<UBillboardComponent>(TEXT("Billboard"));
	Billboard->SetupAttachment(SceneRoot);

	DirectionArrow = CreateDefaultSubobject<UArrowComponent>(TEXT("DirectionArrow"));
	DirectionArrow->SetupAttachment(SceneRoot);

	ViewCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("ViewCamera"));
	ViewCamera->SetupAttachment(SceneRoot);
}

AOstraNoteMarker::~AOstraNoteMarker() = default;

void AOstraNoteMarker::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

bool AOstraNoteMarker::IsEditorOnly() const
{
	return true;
}

namespace
{
	using namespace OstraReflectedFlags;

	void RegisterNoteMarker(FHostPackageBuilder& Package)
	{
		Package.Class<AOstraNoteMarker>(TEXT("OstraNoteMarker"))
		    .TypeMeta(TEXT("DisplayName"), TEXT("Ostra Note Marker"))
		    .TypeMeta(TEXT("HideCategories"), ActorHiddenCategories)
		    .Property(TEXT("SceneRoot"), &AOstraNoteMarker::SceneRoot, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Scene root."))
		    .Property(TEXT("Billboard"), &AOstraNoteMarker::Billboard, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Billboard icon visible in all editor viewports"))
		    .Property(TEXT("DirectionArrow"), &AOstraNoteMarker::DirectionArrow, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"), TEXT("Cyan arrow pointing along +X matching the note's view direction"))
		    .Property(TEXT("ViewCamera"), &AOstraNoteMarker::ViewCamera, Component)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("EditInline"))
		    .Meta(TEXT("ToolTip"),
		          TEXT("Camera to preview the exact position and orientation the note was created from"))
		    .Property(TEXT("NoteId"), &AOstraNoteMarker::NoteId, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Ostra note ID"))
		    .Property(TEXT("NoteName"), &AOstraNoteMarker::NoteName, Visible)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("ToolTip"), TEXT("Note title"))
		    .Property(TEXT("bShowDirectionArrow"), &AOstraNoteMarker::bShowDirectionArrow, Editable)
		    .Meta(TEXT("Category"), TEXT("Ostra"))
		    .Meta(TEXT("DisplayName"), TEXT("Show Direction Arrow"));
	}

	FHostTypeRegistration GRegisterNoteMarker(TEXT("/Script/OstraPlugin"), &RegisterNoteMarker);
} // namespace
