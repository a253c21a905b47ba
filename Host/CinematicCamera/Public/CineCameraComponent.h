#pragma once

// UCineCameraComponent: a camera described as a film camera: sensor size, focal length, aperture.

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"

#ifndef CINEMATICCAMERA_API
#define CINEMATICCAMERA_API
#endif

/** The size of the camera's sensor in millimetres. */
struct FCameraFilmbackSettings
{
	float SensorWidth = 24.89f;
	float SensorHeight = 18.67f;
};

/** A camera with a filmback and a lens; its field of view follows from both. */
class CINEMATICCAMERA_API UCineCameraComponent : public UCameraComponent
{
	HOST_DECLARE_CLASS(UCineCameraComponent, UCameraComponent)

public:
	UCineCameraComponent();
	explicit UCineCameraComponent(const FObjectInitializer& ObjectInitializer) : UCineCameraComponent() {}
	~UCineCameraComponent() override;

	FCameraFilmbackSettings Filmback;
	/** Focal length in millimetres. */
	float CurrentFocalLength = 35.0f;
	/** Aperture as an f-number. */
	float CurrentAperture = 2.8f;

	/** Sets the focal length; the field of view follows. */
	void SetCurrentFocalLength(float InFocalLength);
	/** The horizontal field of view, in degrees, of the filmback and focal length. */
	float GetHorizontalFieldOfView() const;
};
