#include "Notes/Actors/OstraNoteHitMarker.h"

#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"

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

