#pragma once

// ASceneCapture2D: an actor holding a 2-D scene capture component as its root.

#include "CoreMinimal.h"
#include "Components/SceneCaptureComponent2D.h"
#include "GameFramework/Actor.h"

/** A placed scene capture. */
class ENGINE_API ASceneCapture2D : public AActor
{
	HOST_DECLARE_CLASS(ASceneCapture2D, AActor)

public:
	ASceneCapture2D();
	explicit ASceneCapture2D(const FObjectInitializer& ObjectInitializer) : ASceneCapture2D() {}
	~ASceneCapture2D() override;

	USceneCaptureComponent2D* GetCaptureComponent2D() const { return CaptureComponent2D; }

private:
	TObjectPtr<USceneCaptureComponent2D> CaptureComponent2D;
};
