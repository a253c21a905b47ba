#pragma once

#include "CoreMinimal.h"
#include "Host/HostSlateImage.h"

/**
 * The pixels behind brushes whose image is an object (a texture): the object registers its pixels
 * while it lives, and the painter draws a brush from the pixels of its resource object.
 */
class FHostSlateTextures
{
public:
	/** Makes Pixels the image of ResourceObject (replacing an earlier one). */
	static void Register(const void* ResourceObject, TSharedPtr<const FHostSlateImage> Pixels);
	/** Forgets the image of ResourceObject. */
	static void Unregister(const void* ResourceObject);
	/** The image of ResourceObject, or null. */
	static TSharedPtr<const FHostSlateImage> Find(const void* ResourceObject);
};
