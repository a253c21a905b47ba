// A point from which notes were made: an orange cross that groups the notes' markers under it.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "OstraRenderLocationMarker.generated.h"

class UOstraMarkerVisualizerComponent;

/** A render location; note markers captured from it are attached to it as children. */
UCLASS(meta = (DisplayName = "Ostra Render Location"),
       HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraRenderLocationMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraRenderLocationMarker();
	~AOstraRenderLocationMarker() override;

	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<USceneComponent> SceneRoot;

	/** Orange 3D cross — same style as the capture mark but distinct colour. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraMarkerVisualizerComponent> Visualizer;

	/** Name of the render location, set from the associated capture mark name. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString MarkerName;

	bool IsEditorOnly() const override;
};
