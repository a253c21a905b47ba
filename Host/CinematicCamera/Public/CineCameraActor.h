#pragma once

// ACineCameraActor: a camera actor whose camera is a cine camera.

#include "CoreMinimal.h"
#include "Camera/CameraActor.h"
#include "CineCameraComponent.h"

/** A level camera with a filmback and a lens. */
class CINEMATICCAMERA_API ACineCameraActor : public ACameraActor
{
	HOST_DECLARE_CLASS(ACineCameraActor, ACameraActor)

public:
	ACineCameraActor();
	explicit ACineCameraActor(const FObjectInitializer& ObjectInitializer) : ACineCameraActor() {}
	~ACineCameraActor() override;

	/** The actor's camera. */
	UCineCameraComponent* GetCineCameraComponent() const
	{
		return static_cast<UCineCameraComponent*>(GetCameraComponent());
	}
};
