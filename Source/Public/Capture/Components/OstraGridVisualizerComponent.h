// The wire cage that joins the nodes of a capture grid.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Components/OstraVisualizerComponentBase.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "OstraGridVisualizerComponent.generated.h"

class AOstraGridMarker;

/** Draws lines between neighbouring nodes of a grid marker. */
UCLASS(meta = (DisplayName = "Ostra Grid Visualizer"), ClassGroup = (Ostra),
       HideCategories = (Mobility, VirtualTexture, Trigger))
class OSTRAPLUGIN_API UOstraGridVisualizerComponent : public UOstraVisualizerComponentBase
{
	GENERATED_BODY()

public:
	UOstraGridVisualizerComponent();
	~UOstraGridVisualizerComponent() override;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	int32 GridX = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	int32 GridY = 3;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	int32 GridZ = 1;

	/** Kept for CalcBounds fallback before the first proxy is built. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float GridSpacingCm = 800.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	FColor LineColor = FColor(64, 128, 255, 255);

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra")
	float LineThickness = 2.5f;

	/** The grid whose children are the nodes; set by the grid's constructor. */
	TWeakObjectPtr<AOstraGridMarker> OwnerGrid;
	/** The children's positions in the grid's local space, cached when the proxy is made. */
	TArray<FVector> NodePositions;

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	FPrimitiveSceneProxy* CreateSceneProxy() override;
};
