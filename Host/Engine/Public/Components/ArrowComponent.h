#pragma once

// UArrowComponent: an arrow along the component's +X axis, drawn in the editor.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** An arrow that shows a direction in the editor. */
class ENGINE_API UArrowComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(UArrowComponent, UPrimitiveComponent)

public:
	UArrowComponent();
	explicit UArrowComponent(const FObjectInitializer& ObjectInitializer) : UArrowComponent() {}
	~UArrowComponent() override;

	FColor ArrowColor = FColor(255, 0, 0, 255);
	float ArrowSize = 1.0f;
	float ArrowLength = 80.0f;

	void SetArrowColor(FLinearColor NewColor);
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
};
