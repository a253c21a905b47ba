#pragma once

// ACameraActor: a level actor that holds a camera.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class UCameraComponent;

/** An actor whose root is a camera component. */
class ENGINE_API ACameraActor : public AActor
{
	HOST_DECLARE_CLASS(ACameraActor, AActor)

public:
	ACameraActor();
	~ACameraActor() override;

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

protected:
	/** For subclasses whose camera is a subclass of UCameraComponent (a cine camera). */
	explicit ACameraActor(UClass* CameraComponentClass);

private:
	TObjectPtr<UCameraComponent> CameraComponent;
};
