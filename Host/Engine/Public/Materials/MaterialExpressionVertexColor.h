#pragma once

// The colour of the vertices (the text colour of text render components).

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** The vertex colour; output 0 is RGB, output 4 alpha. */
class ENGINE_API UMaterialExpressionVertexColor : public UMaterialExpression
{
	HOST_DECLARE_CLASS(UMaterialExpressionVertexColor, UMaterialExpression)

public:
	UMaterialExpressionVertexColor() = default;
	~UMaterialExpressionVertexColor() override;
};
