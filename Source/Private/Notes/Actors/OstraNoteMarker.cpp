#include "Notes/Actors/OstraNoteMarker.h"

#include "Camera/CameraComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "UObject/UnrealType.h"

AOstraNoteMarker::AOstraNoteMarker()
{
	SceneRoot = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = SceneRoot;

	Billboard = CreateDefaultSubobject<UBillboardComponent>(TEXT("Billboard"));
	Billboard->SetupAttachment(SceneRoot);
	Billboard->SetRelativeScale3D(FVector(0.5, 0.5, 0.5));

	DirectionArrow = CreateDefaultSubobject<UArrowComponent>(TEXT("DirectionArrow"));
	DirectionArrow->SetupAttachment(SceneRoot);
	DirectionArrow->ArrowColor = FColor(0, 220, 255, 255);
	DirectionArrow->ArrowSize = 2.0f;
	DirectionArrow->SetVisibility(true);

	ViewCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("ViewCamera"));
	ViewCamera->SetupAttachment(SceneRoot);
}

AOstraNoteMarker::~AOstraNoteMarker() = default;

void AOstraNoteMarker::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	if (PropertyChangedEvent.GetPropertyName() == FName(TEXT("bShowDirectionArrow")) && DirectionArrow)
	{
		DirectionArrow->SetVisibility(bShowDirectionArrow, true);
	}
}

bool AOstraNoteMarker::IsEditorOnly() const
{
	return true;
}
