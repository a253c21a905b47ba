#pragma once

// A texture parameter node that samples its texture at the surface's UVs.

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

class UTexture;

/** A named texture; output 0 is the sampled RGB, output 4 its alpha. */
class ENGINE_API UMaterialExpressionTextureSampleParameter2D : public UMaterialExpressionParameter
{
	HOST_DECLARE_CLASS(UMaterialExpressionTextureSampleParameter2D, UMaterialExpressionParameter)

public:
	UMaterialExpressionTextureSampleParameter2D() = default;
	~UMaterialExpressionTextureSampleParameter2D() override;

	/** The texture sampled when no instance overrides it. */
	TObjectPtr<UTexture> Texture;
};
