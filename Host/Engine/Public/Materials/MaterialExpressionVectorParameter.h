#pragma once

// A colour parameter node.

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** A named colour; output 0 is its RGB, output 4 its alpha. */
class ENGINE_API UMaterialExpressionVectorParameter : public UMaterialExpressionParameter
{
	HOST_DECLARE_CLASS(UMaterialExpressionVectorParameter, UMaterialExpressionParameter)

public:
	UMaterialExpressionVectorParameter() = default;
	~UMaterialExpressionVectorParameter() override;

	FLinearColor DefaultValue = FLinearColor::White;
};
