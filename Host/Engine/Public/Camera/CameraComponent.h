#pragma once

// UCameraComponent: a viewpoint with a field of view.

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/Scene.h"

/** A camera: the component's transform is the viewpoint, looking along +X. */
class ENGINE_API UCameraComponent : public USceneComponent
{
	HOST_DECLARE_CLASS(UCameraComponent, USceneComponent)

public:
	UCameraComponent() = default;
	explicit UCameraComponent(const FObjectInitializer& ObjectInitializer) : UCameraComponent() {}
	~UCameraComponent() override;

	/** Horizontal field of view in degrees. */
	float FieldOfView = 90.0f;
	/** Width divided by height. */
	float AspectRatio = 1.777778f;
	/** How much PostProcessSettings count, 0 to 1. */
	float PostProcessBlendWeight = 1.0f;
	/** The camera's own post-process settings. */
	FPostProcessSettings PostProcessSettings;
	/** Whether the editor draws the camera's frustum and body. */
	uint8 bDrawFrustumAllowed : 1 = true;

	virtual void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
};
