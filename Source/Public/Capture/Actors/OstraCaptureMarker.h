// A capture position in the level: the actor's location and rotation are the render viewpoint.

#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "OstraCaptureMarker.generated.h"

class UCineCameraComponent;
class UOstraMarkerVisualizerComponent;

/** One capture position: a cross visualizer for the editor and a hidden cine camera for the render. */
UCLASS(meta = (DisplayName = "Ostra Capture Mark"),
       HideCategories = (Rendering, Replication, Input, LOD, Actor, Cooking))
class OSTRAPLUGIN_API AOstraCaptureMarker : public AActor
{
	GENERATED_BODY()

public:
	AOstraCaptureMarker();
	~AOstraCaptureMarker() override;

	/** Root scene component. The markers world position and rotation */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<USceneComponent> SceneRoot;

	/** 3D Cross icon visible throughout the editor. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UOstraMarkerVisualizerComponent> Visualizer;

	/** Hidden cine camera that inherits the marker's position and rotation, there only to help the panoramic render. */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	TObjectPtr<UCineCameraComponent> CaptureCamera;

	/** Unique name set by the capture panel */
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly, Category = "Ostra")
	FString MarkerName;

	/** The marker's own render configuration (exposure nudge and resolution). */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Ostra", meta = (ShowOnlyInnerProperties))
	FOstraRenderSettings RenderSettings;

	/** Returns the hidden capture camera component */
	UFUNCTION(BlueprintCallable, BlueprintPure, Category = "Ostra")
	UCineCameraComponent* GetCaptureCamera() const;

	/**
	 * Spawns a capture marker named Name at a world location (identity rotation) as a child of
	 * Parent: labelled, 4K, attached keeping its world transform, in Parent's outliner folder. Null
	 * without a parent or world, or when the spawn fails.
	 */
	static AOstraCaptureMarker* SpawnChild(AActor* Parent, const FVector& WorldLocation, const FString& Name);
	/** Destroys every marker of Markers that is still valid, then empties the array. */
	static void DestroyAll(TArray<TObjectPtr<AOstraCaptureMarker>>& Markers);

	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	bool IsEditorOnly() const override;
	bool IsDefaultPreviewEnabled() const override;
	void PostActorCreated() override;
	void PostRegisterAllComponents() override;

	/** Whether the editor shows this marker's camera preview when it is selected. */
	bool bDefaultPreviewEnabled = false;
};
