// Panorama rendering of the capture markers through the movie render pipeline.

#pragma once

#include "CoreMinimal.h"

/** Renders the capture markers' panoramas and owns the shipped render graph preset. */
class FOstraRenderManager
{
public:
	FOstraRenderManager() = delete;

	/** Creates and saves the panorama render graph preset in the plug-in's content; true when it exists afterwards. */
	static bool CreateGraphAsset();
};
