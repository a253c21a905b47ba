#pragma once

// The renderer's state kept per view between frames, as the editor's viewports hold it.

#include "CoreMinimal.h"

/** What the renderer remembers about one view from frame to frame. */
class ENGINE_API FSceneViewStateInterface
{
public:
	virtual ~FSceneViewStateInterface() = default;

	/** The exposure that eye adaptation applied in the last frame drawn. */
	virtual float GetLastEyeAdaptationExposure() const = 0;
};

/** Owns a view's state; empty until the view allocates it. */
class ENGINE_API FSceneViewStateReference
{
public:
	FSceneViewStateReference() = default;
	~FSceneViewStateReference();
	FSceneViewStateReference(const FSceneViewStateReference&) = delete;
	FSceneViewStateReference& operator=(const FSceneViewStateReference&) = delete;

	/** Makes the state (replacing any). */
	void Allocate();
	/** Releases the state. */
	void Destroy();
	/** The state; null before Allocate. */
	FSceneViewStateInterface* GetReference() const { return Reference.Get(); }

private:
	TUniquePtr<FSceneViewStateInterface> Reference;
};
