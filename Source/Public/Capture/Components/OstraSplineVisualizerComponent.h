// The path of a spline marker with a small cross at each camera position.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Components/OstraVisualizerComponentBase.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "OstraSplineVisualizerComponent.generated.h"

class AOstraSplineMarker;

/** Draws a spline marker's curve and its camera nodes. */
UCLASS(meta = (DisplayName = "Ostra Spline Visualizer"), ClassGroup = (Ostra),
       HideCategories = (Mobility, VirtualTexture, Trigger))
class OSTRAPLUGIN_API UOstraSplineVisualizerComponent : public UOstraVisualizerComponentBase
{
	GENERATED_BODY()

public:
	UOstraSplineVisualizerComponent();
	~UOstraSplineVisualizerComponent() override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	FColor LineColor = FColor(64, 128, 255, 255);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float LineThickness = 2.5f;

	/** Multiplier on the cross size at each camera node, driven by the Capture tab's icon-size control and seeded from
	 * the persisted value. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float IconScaleMultiplier = 1.0f;

	/** The spline actor whose path and cameras are drawn; set by its constructor. */
	TWeakObjectPtr<AOstraSplineMarker> OwnerSpline;
	/** 64 samples of the path in the owner's local space, cached when the proxy is made. */
	TArray<FVector> CurvePoints;
	/** Camera positions (or where RebuildSpline would put them) in the owner's local space. */
	TArray<FVector> NodePositions;

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	FPrimitiveSceneProxy* CreateSceneProxy() override;
};
