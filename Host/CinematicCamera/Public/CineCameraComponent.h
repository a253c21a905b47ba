#pragma once

// UCineCameraComponent: a camera described as a film camera: sensor size, focal length, aperture.

#include "CoreMinimal.h"
#include "Camera/CameraComponent.h"
#include "UObject/SoftObjectPtr.h"

#ifndef CINEMATICCAMERA_API
#define CINEMATICCAMERA_API
#endif

class AActor;

/** The size of the camera's sensor in millimetres. */
struct FCameraFilmbackSettings
{
	float SensorWidth = 24.89f;
	float SensorHeight = 18.67f;
};

/** How the camera chooses its focus distance. */
enum class ECameraFocusMethod : uint8
{
	DoNotOverride,
	Manual,
	Tracking,
	Disable,
};

/** Focus that follows an actor. */
struct FCameraTrackingFocusSettings
{
	/** The actor kept in focus. */
	TSoftObjectPtr<AActor> ActorToTrack;
	/** The point in focus, relative to the tracked actor. */
	FVector RelativeOffset = FVector::ZeroVector;
	uint8 bDrawDebugTrackingFocusPoint : 1 = false;
};

/** How the camera focuses. */
struct FCameraFocusSettings
{
	ECameraFocusMethod FocusMethod = ECameraFocusMethod::Manual;
	/** Focus distance of the manual method, in centimetres. */
	float ManualFocusDistance = 100000.0f;
	FCameraTrackingFocusSettings TrackingFocusSettings;
	uint8 bDrawDebugFocusPlane : 1 = false;
	FColor DebugFocusPlaneColor = FColor(102, 26, 204, 153);
	uint8 bSmoothFocusChanges : 1 = false;
	/** How fast a smoothed focus follows, per second. */
	float FocusSmoothingInterpSpeed = 8.0f;
	/** Added to the focus distance, in centimetres. */
	float FocusOffset = 0.0f;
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
	/** How the lens focuses; Host's renderer draws everything sharp, so this is kept for the camera's users. */
	FCameraFocusSettings FocusSettings;
	/** Focal length in millimetres. */
	float CurrentFocalLength = 35.0f;
	/** Aperture as an f-number. */
	float CurrentAperture = 2.8f;

	/** Sets the focal length; the field of view follows. */
	void SetCurrentFocalLength(float InFocalLength);
	/** The horizontal field of view, in degrees, of the filmback and focal length. */
	float GetHorizontalFieldOfView() const;
};
