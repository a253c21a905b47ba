#pragma once

// The pixel formats render targets are made with.

#include "CoreMinimal.h"

/** A texture's pixel layout. */
enum EPixelFormat : uint8
{
	PF_Unknown = 0,
	PF_A32B32G32R32F = 1,
	PF_B8G8R8A8 = 2,
	PF_FloatRGBA = 10,
	PF_R8G8B8A8 = 54,
};
