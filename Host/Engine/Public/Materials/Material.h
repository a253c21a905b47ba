#pragma once

// UMaterial: a material asset, with the graph that says what its surface shows.

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"
#include "Materials/MaterialInterface.h"

/** How a material is lit. */
enum EMaterialShadingModel : uint8
{
	MSM_Unlit,
	MSM_DefaultLit,
};

/** How a material's surface combines with what is behind it. */
enum EBlendMode : uint8
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
};

/** The inputs of a material's graph that Host's renderer reads. */
struct ENGINE_API FMaterialInputs
{
	FColorMaterialInput BaseColor;
	FColorMaterialInput EmissiveColor;
	FScalarMaterialInput Opacity;
};

/** The nodes of a material's graph. */
struct ENGINE_API FMaterialExpressionCollection
{
	TArray<TObjectPtr<UMaterialExpression>> Expressions;

	void AddExpression(UMaterialExpression* Expression)
	{
		if (Expression)
		{
			Expressions.AddUnique(Expression);
		}
	}
};

/** A material asset. */
class ENGINE_API UMaterial : public UMaterialInterface
{
	HOST_DECLARE_CLASS(UMaterial, UMaterialInterface)

public:
	UMaterial() = default;
	~UMaterial() override;

	EBlendMode BlendMode = BLEND_Opaque;

	void SetShadingModel(EMaterialShadingModel NewModel) { ShadingModel = NewModel; }
	EMaterialShadingModel GetShadingModel() const { return ShadingModel; }
	/** The graph's inputs (editor-only data in the engine). */
	FMaterialInputs* GetEditorOnlyData() { return &Inputs; }
	const FMaterialInputs* GetEditorOnlyData() const { return &Inputs; }
	FMaterialExpressionCollection& GetExpressionCollection() { return ExpressionCollection; }

	UMaterial* GetMaterial() override { return this; }
	const UMaterial* GetMaterial() const override { return this; }
	/** A changed graph shows in the next render. */
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;

private:
	friend struct FHostMaterialRegistration;

	EMaterialShadingModel ShadingModel = MSM_DefaultLit;
	FMaterialInputs Inputs;
	FMaterialExpressionCollection ExpressionCollection;
};
