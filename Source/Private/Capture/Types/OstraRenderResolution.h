// The pixel sizes behind the render resolution choices, shared by the Capture tab and the renders.

#pragma once

#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"

/** Pixel size of an equirectangular render. */
FIntPoint ResolutionToSize(EOstraRenderResolution Resolution);
