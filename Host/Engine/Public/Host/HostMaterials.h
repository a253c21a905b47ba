#pragma once

// Host's flat-colour materials: what Host's renderer paints a surface with.

#include "CoreMinimal.h"

class UMaterialInterface;
class UObject;

/** Makes and reads Host's flat-colour materials. */
struct ENGINE_API FHostMaterials
{
	/** A new material of one colour inside Outer (the transient package when null). */
	static UMaterialInterface* MakeColorMaterial(UObject* Outer, const FLinearColor& Color, FName Name = NAME_None);
	/** The colour a material paints; white for null. */
	static FLinearColor GetBaseColor(const UMaterialInterface* Material);
	static void SetBaseColor(UMaterialInterface* Material, const FLinearColor& Color);
	/**
	 * What the renderer paints a surface with: its linear base colour, a base-colour texture (null
	 * when none) that multiplies it, and whether it is unlit. White and lit for null.
	 */
	static void GetSurface(const UMaterialInterface* Material, FLinearColor& OutColor,
	                       const class UTexture2D*& OutTexture, bool& bOutUnlit);
};
