#pragma once

// Host's view state: what FSceneViewStateReference::Allocate makes. Host's renderer, and tests,
// set what the last frame's eye adaptation applied.

#include "CoreMinimal.h"
#include "SceneManagement.h"

/** A view's state between frames. */
class ENGINE_API FHostSceneViewState : public FSceneViewStateInterface
{
public:
	float GetLastEyeAdaptationExposure() const override { return LastExposure; }
	/** Records the exposure of the frame just drawn. */
	void SetLastEyeAdaptationExposure(float Exposure) { LastExposure = Exposure; }

private:
	float LastExposure = 0.0f;
};
