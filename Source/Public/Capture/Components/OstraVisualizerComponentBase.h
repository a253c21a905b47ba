// The base of the editor-only line visualizers that show capture markers, grids and splines.

#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"
#include "OstraVisualizerComponentBase.generated.h"

class AActor;

/** What every visualizer shares: editor only, hidden in game, no shadow, no navigation. */
UCLASS(Abstract, ClassGroup = (Ostra), HideCategories = (Mobility, VirtualTexture, Trigger))
class OSTRAPLUGIN_API UOstraVisualizerComponentBase : public UPrimitiveComponent
{
	GENERATED_BODY()

public:
	UOstraVisualizerComponentBase();
	~UOstraVisualizerComponentBase() override;

	/** Multiplier applied on top of each visualizer's own LineThickness. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float LineThicknessMultiplier = 1.0f;

	/** The persisted capture-marker icon scale, 1.0 when unset, within 0.5 to 10. */
	static float GetPersistedIconScale();
	/** The persisted capture-marker line thickness scale, 1.0 when unset, within 0.25 to 5. */
	static float GetPersistedThicknessScale();

protected:
	/** The transform of the owner's root, in which the visualizers keep their points; identity without a root. */
	static FTransform GetOwnerRootTransform(const AActor& Owner);
};
