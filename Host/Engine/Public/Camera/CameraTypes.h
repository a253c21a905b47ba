#pragma once

// Camera value types.

#include "CoreMinimal.h"

/** How a camera projects the world. */
namespace ECameraProjectionMode
{
	enum Type : uint8
	{
		Perspective,
		Orthographic,
	};
} // namespace ECameraProjectionMode
