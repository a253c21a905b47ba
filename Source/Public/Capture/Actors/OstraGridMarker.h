// A grid of capture markers, equally spaced and centred on the actor's origin.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "OstraGridMarker.generated.h"

class AOstraCaptureMarker;
class UOstraGridVisualizerComponent;
class UOstraMarkerVisualizerComponent;

/** Manages GridX x GridY x GridZ child capture markers around its origin. */
UCLASS(meta = (DisplayName = "Ostra Grid"), HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraGridMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraGridMarker();
	~AOstraGridMarker() override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString GridName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	int32 GridX = 3;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	int32 GridY = 3;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	int32 GridZ = 1;

	/** Distance between adjacent capture points in centimetres (default 800 cm = 8 m). */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	float GridSpacingCm = 800.0f;

	/** All capture markers owned by this grid. Rebuilt on every RebuildGrid() call. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TArray<TObjectPtr<AOstraCaptureMarker>> ChildMarkers;

	/** Wireframe visualizer that draws connecting lines between grid nodes. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraGridVisualizerComponent> GridVisualizer;

	/** Selectable cross at the grid centre — click this to select and move the whole grid. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraMarkerVisualizerComponent> CenterMarker;

	/**
	 * Destroys the children, then spawns GridX x GridY x GridZ capture markers (each count clamped
	 * to 1..8, spacing at least 10 cm) centred on the actor in its transform, X outermost and Z
	 * innermost, named "<GridName>_i_j_k", and hands the clamped counts to the grid visualizer.
	 */
	void RebuildGrid();
	/** Destroys every child still alive and empties ChildMarkers. */
	void ClearMarkers();

	bool IsEditorOnly() const override;
};
