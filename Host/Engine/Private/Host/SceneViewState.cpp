/*
 * Allocates and frees the host scene view state that the reference owns through a unique pointer.
 */
#include "Host/HostSceneViewState.h"

FSceneViewStateReference::~FSceneViewStateReference() = default;

void FSceneViewStateReference::Allocate()
{
	// Replaces any state already held, so the old one is destroyed first.
	Reference = MakeUnique<FHostSceneViewState>();
}

void FSceneViewStateReference::Destroy()
{
	Reference.Reset();
}
