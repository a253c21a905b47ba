#pragma once

// The editor's drawing over a rendered picture: the scene proxies' lines, billboards and texts,
// hidden behind nearer surfaces as the world's own elements are.

#include "CoreMinimal.h"
#include "Host/HostRenderer.h"
#include "SceneManagement.h"

/** Draws editor primitives over a render. */
struct FHostRendererOverlay
{
	/** Gathers and draws every shown primitive's overlay elements (game thread). */
	static void Draw(const UWorld& World, const FHostRenderView& View, FHostRenderResult& Result);

	/** Draws one line into the picture (depth-tested for the world group). */
	static void DrawLine(const FHostRenderView& View, const FHostDrawnLine& Line, FHostRenderResult& Result);

	/** Fills a disc of Radius pixels at a world point (depth-tested). */
	/** A billboard's sprite facing the view, hidden where the scene is nearer. */
	static void DrawSprite(const FHostRenderView& View, const class UBillboardComponent& Billboard,
	                       FHostRenderResult& Result);
	static void DrawDisc(const FHostRenderView& View, const FVector& Centre, double Radius, const FLinearColor& Color,
	                     FHostRenderResult& Result);
};
