#pragma once

// Host's materials: what Host's renderer paints a surface with, read from a material's graph and
// its instances' parameters, and the engine's own materials and textures that assets refer to.

#include "CoreMinimal.h"

class UMaterialInterface;
class UObject;
class UTexture;
class UTexture2D;

/** What a surface shows, as the renderer needs it. */
struct ENGINE_API FHostSurface
{
	/** Linear colour; its alpha is the opacity of a translucent surface. */
	FLinearColor Color = FLinearColor::White;
	/** A texture that multiplies the colour at the surface's UVs; null when none. */
	const UTexture2D* Texture = nullptr;
	/** Whether the texture's alpha multiplies the opacity. */
	bool bTextureAlpha = false;
	bool bUnlit = false;
	/** Whether what is behind shows through where the opacity is below 1. */
	bool bTranslucent = false;
};

/** Makes and reads Host's materials. */
struct ENGINE_API FHostMaterials
{
	/** A new material of one colour inside Outer (the transient package when null). */
	static UMaterialInterface* MakeColorMaterial(UObject* Outer, const FLinearColor& Color, FName Name = NAME_None);
	/** The flat colour of a material (of its root material for an instance); white for null. */
	static FLinearColor GetBaseColor(const UMaterialInterface* Material);
	static void SetBaseColor(UMaterialInterface* Material, const FLinearColor& Color);
	/**
	 * What the renderer paints a surface with. A material whose graph feeds its emissive (unlit) or
	 * base colour from a colour parameter, a texture parameter or the vertex colour shows that, with
	 * the instances' parameter values; otherwise its flat colour. White and lit for null.
	 */
	static FHostSurface GetSurface(const UMaterialInterface* Material);
	/** The same surface as colour, texture and unlit flag. */
	static void GetSurface(const UMaterialInterface* Material, FLinearColor& OutColor, const UTexture2D*& OutTexture,
	                       bool& bOutUnlit);
	/** A parameter's value: the nearest instance's along the parents, else Default. */
	static FLinearColor FindVectorParameter(const UMaterialInterface& Material, FName Name,
	                                        const FLinearColor& Default);
	static float FindScalarParameter(const UMaterialInterface& Material, FName Name, float Default);
	static UTexture* FindTextureParameter(const UMaterialInterface& Material, FName Name, UTexture* Default);
	/** Most parents followed from an instance (a chain that loops ends there). */
	static constexpr int32 MaxInstanceDepth = 32;

	/**
	 * Makes the engine's own assets that content refers to by path, once per process: the default
	 * texture "/Engine/EngineResources/DefaultTexture", the translucent text material
	 * "/Engine/EngineMaterials/DefaultTextMaterialTranslucent" and the default sprite
	 * "/Engine/EditorResources/S_Actor".
	 */
	static void EnsureEngineMaterials();
	/** The sprite billboards show when they have none of their own. */
	static UTexture2D* GetDefaultSprite();
};
