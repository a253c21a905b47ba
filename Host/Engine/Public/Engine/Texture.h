#pragma once

// UTexture: the base of the engine's textures.

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** A texture: pixels drawn by brushes and materials. */
class ENGINE_API UTexture : public UObject
{
	HOST_DECLARE_CLASS(UTexture, UObject)

public:
	UTexture() = default;
	~UTexture() override;

	/** Whether the texture's 8-bit pixels are sRGB encoded. */
	bool SRGB = true;
};
