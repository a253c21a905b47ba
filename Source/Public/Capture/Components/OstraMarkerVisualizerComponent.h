// The 3D cross that shows a capture marker or a note render location in the editor.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Components/OstraVisualizerComponentBase.h"
#include "OstraMarkerVisualizerComponent.generated.h"

/** Three axis-aligned lines forming a cross at the component's origin; selectable. */
UCLASS(meta = (DisplayName = "Ostra Marker Visualizer"), ClassGroup = (Ostra),
       HideCategories = (Mobility, VirtualTexture, Trigger))
class OSTRAPLUGIN_API UOstraMarkerVisualizerComponent : public UOstraVisualizerComponentBase
{
	GENERATED_BODY()

public:
	UOstraMarkerVisualizerComponent();
	~UOstraMarkerVisualizerComponent() override;

	/** Half-length of each arm of the cross in Unreal units (cm). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float CrossSize = 30.0f;

	/** Colour of the cross lines. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	FColor CrossColor = FColor(0, 220, 255, 255);

	/** Screen-space thickness of each line. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float LineThickness = 3.0f;

	/** Multiplier on CrossSize, driven by the Capture tab's icon-size control and seeded from the persisted value. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float IconScaleMultiplier = 1.0f;

	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	FPrimitiveSceneProxy* CreateSceneProxy() override;
};
