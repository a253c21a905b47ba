// A path of capture markers along a spline edited with the editor's spline tools.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "OstraSplineMarker.generated.h"

class AOstraCaptureMarker;
class USplineComponent;
class UOstraMarkerVisualizerComponent;
class UOstraSplineVisualizerComponent;

/** A spline with CameraCount child capture markers distributed along it. */
UCLASS(meta = (DisplayName = "Ostra Spline"), HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraSplineMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraSplineMarker();
	~AOstraSplineMarker() override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString SplineName;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	int32 CameraCount = 5;

	/** The editable path. Reshape via UE's spline point gizmos in the viewport. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<USplineComponent> SplineComponent;

	/** Draws the spline curve and a small cross at each camera position. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraSplineVisualizerComponent> SplineVisualizer;

	/** White cross at the spline origin — the grab handle for moving the whole path. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraMarkerVisualizerComponent> CenterMarker;

	/** All capture cameras owned by this spline. Rebuilt on every RebuildSpline() call. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TArray<TObjectPtr<AOstraCaptureMarker>> ChildMarkers;

	/**
	 * Destroys the children, then spawns CameraCount capture markers (clamped to 1..64) at equal
	 * distances along the spline, named "<SplineName>_i", and with two or more of them makes the
	 * spline pass through exactly their positions.
	 */
	void RebuildSpline();
	/** Destroys every child still alive and empties ChildMarkers. */
	void ClearMarkers();

	void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent) override;
	bool IsEditorOnly() const override;
};
