#pragma once

// Material expressions: the nodes of a material's graph, and the inputs that connect them.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

/** A node of a material's graph. */
class ENGINE_API UMaterialExpression : public UObject
{
	HOST_DECLARE_CLASS(UMaterialExpression, UObject)

public:
	UMaterialExpression() = default;
	~UMaterialExpression() override;
};

/** A node that a material instance can override by name. */
class ENGINE_API UMaterialExpressionParameter : public UMaterialExpression
{
	HOST_DECLARE_CLASS(UMaterialExpressionParameter, UMaterialExpression)

public:
	UMaterialExpressionParameter() = default;
	~UMaterialExpressionParameter() override;

	FName ParameterName;
};

/** One input of a material or node: an output of another node. */
struct ENGINE_API FExpressionInput
{
	TObjectPtr<UMaterialExpression> Expression;
	/** Which output of the node: 0 is RGB; 1 to 4 are R, G, B and A. */
	int32 OutputIndex = 0;

	bool IsConnected() const { return Expression != nullptr; }
	void Connect(int32 InOutputIndex, UMaterialExpression* InExpression)
	{
		OutputIndex = InOutputIndex;
		Expression = InExpression;
	}
};

/** A colour input of a material. */
using FColorMaterialInput = FExpressionInput;
/** A single-value input of a material. */
using FScalarMaterialInput = FExpressionInput;
