#pragma once

// USceneCaptureComponent2D: renders the world from its transform into a 2-D render target.

#include "CoreMinimal.h"
#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class UPrimitiveComponent;
class UTextureRenderTarget2D;

/** What a capture writes into its target. */
enum ESceneCaptureSource : uint8
{
	SCS_SceneColorHDR,
	SCS_SceneColorHDRNoAlpha,
	SCS_FinalColorLDR,
	SCS_SceneColorSceneDepth,
	SCS_SceneDepth,
	SCS_DeviceDepth,
	SCS_Normal,
	SCS_BaseColor,
	SCS_FinalColorHDR,
	SCS_FinalToneCurveHDR,
};

/** Which primitives a capture draws. */
enum class ESceneCapturePrimitiveRenderMode : uint8
{
	PRM_LegacySceneCapture,
	PRM_RenderScenePrimitives,
	PRM_UseShowOnlyList,
};

/** A camera that renders into a texture. */
class ENGINE_API USceneCaptureComponent2D : public USceneComponent
{
	HOST_DECLARE_CLASS(USceneCaptureComponent2D, USceneComponent)

public:
	USceneCaptureComponent2D() = default;
	explicit USceneCaptureComponent2D(const FObjectInitializer& ObjectInitializer) : USceneCaptureComponent2D() {}
	~USceneCaptureComponent2D() override;

	ECameraProjectionMode::Type ProjectionType = ECameraProjectionMode::Perspective;
	/** Horizontal field of view, degrees (perspective). */
	float FOVAngle = 90.0f;
	/** Width of the view, cm (orthographic). */
	float OrthoWidth = 512.0f;
	TObjectPtr<UTextureRenderTarget2D> TextureTarget;
	ESceneCaptureSource CaptureSource = SCS_SceneColorHDR;
	ESceneCapturePrimitiveRenderMode PrimitiveRenderMode = ESceneCapturePrimitiveRenderMode::PRM_RenderScenePrimitives;
	/** Whether it captures every frame / whenever it moves (Host captures only on CaptureScene). */
	bool bCaptureEveryFrame = true;
	bool bCaptureOnMovement = true;
	/** Actors left out of the picture. */
	TArray<TObjectPtr<AActor>> HiddenActors;
	/** With PRM_UseShowOnlyList, the only actors drawn. */
	TArray<TObjectPtr<AActor>> ShowOnlyActors;

	/** Leaves an actor's components out of the picture. */
	void HideActorComponents(AActor* InActor, bool bIncludeFromChildActors = false);
	void HideComponent(UPrimitiveComponent* InComponent);
	/** Renders the world into TextureTarget now. */
	void CaptureScene();

private:
	TArray<TWeakObjectPtr<UPrimitiveComponent>> HiddenComponents;
};
