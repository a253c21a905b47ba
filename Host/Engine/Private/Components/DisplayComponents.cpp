// The editor's display components: sprites, arrows and world text, and cameras.

#include "Camera/CameraComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "Components/TextRenderComponent.h"
#include "Materials/MaterialInterface.h"

// The billboard and arrow constructors set the same defaults: no collision, no shadow, hidden in
// game.
UBillboardComponent::UBillboardComponent()
{
	// Sprites are editor furniture: they neither collide nor cast shadows.
	SetCollisionProfileName(FName(TEXT("NoCollision")));
	CastShadow = false;
	bHiddenInGame = true;
}

UBillboardComponent::~UBillboardComponent() = default;

// Each setter in this file stores the value and then marks render state dirty, which also bumps
// the scene revision.
void UBillboardComponent::SetSprite(UTexture2D* NewSprite)
{
	Sprite = NewSprite;
	MarkRenderStateDirty();
}

UArrowComponent::UArrowComponent()
{
	SetCollisionProfileName(FName(TEXT("NoCollision")));
	CastShadow = false;
	bHiddenInGame = true;
}

UArrowComponent::~UArrowComponent() = default;

void UArrowComponent::SetArrowColor(FLinearColor NewColor)
{
	// Passing true converts the linear color to sRGB before it is stored as an FColor.
	ArrowColor = NewColor.ToFColor(true);
	MarkRenderStateDirty();
}

FBoxSphereBounds UArrowComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// A box from the origin along +X for the arrow's scaled length, reaching 3*ArrowSize to each
	// side on Y and Z. For example, ArrowLength 80 and ArrowSize 2 give (0,-6,-6) to (160,6,6),
	// which LocalToWorld then moves into world space.
	const double Length = double(ArrowLength) * ArrowSize;
	return FBoxSphereBounds(
	           FBox(FVector(0, -ArrowSize * 3.0, -ArrowSize * 3.0), FVector(Length, ArrowSize * 3.0, ArrowSize * 3.0)))
	    .TransformBy(LocalToWorld);
}

UTextRenderComponent::UTextRenderComponent()
{
	// Unlike sprites and arrows, text keeps its default shadow and in-game visibility; only
	// collision is turned off.
	SetCollisionProfileName(FName(TEXT("NoCollision")));
}

UTextRenderComponent::~UTextRenderComponent() = default;

void UTextRenderComponent::SetText(const FText& Value)
{
	Text = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetTextRenderColor(FColor Value)
{
	TextRenderColor = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetWorldSize(float Value)
{
	WorldSize = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetHorizontalAlignment(EHorizTextAligment Value)
{
	HorizontalAlignment = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetVerticalAlignment(EVerticalTextAligment Value)
{
	VerticalAlignment = Value;
	MarkRenderStateDirty();
}

void UTextRenderComponent::SetTextMaterial(UMaterialInterface* Material)
{
	TextMaterial = Material;
	MarkRenderStateDirty();
}

UCameraComponent::~UCameraComponent() = default;
