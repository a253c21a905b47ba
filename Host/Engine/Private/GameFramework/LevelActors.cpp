// The stock level actors: a static mesh and a camera.

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(FName(TEXT("StaticMeshComponent0")));
	StaticMeshComponent->SetCollisionProfileName(FName(TEXT("BlockAll")));
	StaticMeshComponent->SetMobility(EComponentMobility::Static);
	RootComponent = StaticMeshComponent;
}

AStaticMeshActor::~AStaticMeshActor() = default;

ACameraActor::ACameraActor() : ACameraActor(UCameraComponent::StaticClass()) {}

ACameraActor::ACameraActor(UClass* CameraComponentClass)
{
	CameraComponent = static_cast<UCameraComponent*>(
	    CreateDefaultSubobjectImpl(CameraComponentClass, FName(TEXT("CameraComponent")), false));
	RootComponent = CameraComponent;
}

ACameraActor::~ACameraActor() = default;
