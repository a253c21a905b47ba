#pragma once

// UBillboardComponent: a sprite that always faces the editor camera.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** A camera-facing sprite (the engine's default sprite when none is set). */
class ENGINE_API UBillboardComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(UBillboardComponent, UPrimitiveComponent)

public:
	UBillboardComponent();
	explicit UBillboardComponent(const FObjectInitializer& ObjectInitializer) : UBillboardComponent() {}
	~UBillboardComponent() override;

	/** Scale of the sprite on screen. */
	float ScreenSize = 0.0025f;
	/** Whether the sprite is drawn at a fixed size on screen. */
	uint8 bIsScreenSizeScaled : 1 = false;
};
