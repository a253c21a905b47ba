#pragma once

// UTextRenderComponent: a line of text drawn in the world.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** Horizontal placement of world text relative to the component. */
enum EHorizTextAligment : uint8
{
	EHTA_Left,
	EHTA_Center,
	EHTA_Right,
};

/** Vertical placement of world text relative to the component. */
enum EVerticalTextAligment : uint8
{
	EVRTA_TextTop,
	EVRTA_TextCenter,
	EVRTA_TextBottom,
	EVRTA_QuadTop,
};

/** Text drawn in the world. */
class ENGINE_API UTextRenderComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(UTextRenderComponent, UPrimitiveComponent)

public:
	UTextRenderComponent();
	explicit UTextRenderComponent(const FObjectInitializer& ObjectInitializer) : UTextRenderComponent() {}
	~UTextRenderComponent() override;

	FText Text;
	EHorizTextAligment HorizontalAlignment = EHTA_Left;
	EVerticalTextAligment VerticalAlignment = EVRTA_TextBottom;
	FColor TextRenderColor = FColor::White;
	/** Height of the text in world units. */
	float WorldSize = 26.0f;
	/** The material the glyphs are drawn with; null uses the default text material. */
	TObjectPtr<UMaterialInterface> TextMaterial;

	void SetText(const FText& Value);
	void SetTextRenderColor(FColor Value);
	void SetWorldSize(float Value);
	void SetHorizontalAlignment(EHorizTextAligment Value);
	void SetVerticalAlignment(EVerticalTextAligment Value);
	void SetTextMaterial(UMaterialInterface* Material);
};
