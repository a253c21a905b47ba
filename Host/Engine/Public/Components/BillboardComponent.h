#pragma once

// UBillboardComponent: a sprite that always faces the editor camera. It is as wide in world units
// as its picture has texels, times the component's scale; a screen-size scaled one keeps its size
// on screen instead.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "UObject/ObjectPtr.h"

class UTexture2D;

/** A camera-facing sprite (the engine's default sprite when none is set). */
class ENGINE_API UBillboardComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(UBillboardComponent, UPrimitiveComponent)

public:
	UBillboardComponent();
	explicit UBillboardComponent(const FObjectInitializer& ObjectInitializer) : UBillboardComponent() {}
	~UBillboardComponent() override;

	/** The sprite's picture; null shows the engine's default sprite. */
	TObjectPtr<UTexture2D> Sprite;
	void SetSprite(UTexture2D* NewSprite);

	/** Scale of the sprite on screen. */
	float ScreenSize = 0.0025f;
	/** Whether the sprite is drawn at a fixed size on screen. */
	uint8 bIsScreenSizeScaled : 1 = false;
};
