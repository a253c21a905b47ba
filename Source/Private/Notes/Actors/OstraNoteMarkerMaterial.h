// The flat, unlit look of note markers: materials made once per editor run and the annotation icon.

#pragma once

#include "CoreMinimal.h"

class UMaterialInterface;
class UTexture2D;

/** Shared materials and the icon texture of note markers, built on first use (game thread only). */
namespace OstraNoteMarkerMaterial
{
	/** An unlit translucent material with a colour parameter "Color"; null when it cannot be made. */
	UMaterialInterface* GetUnlitColorMaterial();
	/** An unlit translucent material showing the texture parameter "Icon"; null when it cannot be made. */
	UMaterialInterface* GetUnlitIconMaterial();
	/** An unlit copy of the engine's translucent text material; null while the engine's is missing. */
	UMaterialInterface* GetUnlitTextMaterial();
	/** The plug-in's annotation icon, imported once per editor run; null when missing. */
	UTexture2D* GetAnnotationIconTexture();
	/** Lets the shared materials and texture go (module shut-down). */
	void Release();
} // namespace OstraNoteMarkerMaterial
