#pragma once

// AStaticMeshActor: a level actor that shows one static mesh.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class UStaticMeshComponent;

/** An actor whose root is a static mesh component. */
class ENGINE_API AStaticMeshActor : public AActor
{
	HOST_DECLARE_CLASS(AStaticMeshActor, AActor)

public:
	AStaticMeshActor();
	~AStaticMeshActor() override;

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

private:
	TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
