#pragma once

// World text in Host's renderer: text render components drawn upright, facing the view, at the
// size their world size has at their distance.

#include "CoreMinimal.h"
#include "Host/HostRenderer.h"

class UPrimitiveComponent;

/** Draws text render components over a render. */
struct FHostRendererText
{
	/** Draws the component when it is a text render component; does nothing otherwise. */
	static void DrawComponent(const FHostRenderView& View, const UPrimitiveComponent& Component,
	                          FHostRenderResult& Result);
};
