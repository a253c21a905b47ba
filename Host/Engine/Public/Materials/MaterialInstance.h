#pragma once

// UMaterialInstance: a material's graph with some of its parameters set to other values.

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"
#include "UObject/ObjectPtr.h"

class UTexture;

/** A parent material with overridden parameter values. */
class ENGINE_API UMaterialInstance : public UMaterialInterface
{
	HOST_DECLARE_CLASS(UMaterialInstance, UMaterialInterface)

public:
	UMaterialInstance() = default;
	~UMaterialInstance() override;

	/** The material (or instance) whose graph this one uses. */
	TObjectPtr<UMaterialInterface> Parent;

	/** Overridden values by parameter name. */
	TMap<FName, FLinearColor> VectorParameterValues;
	TMap<FName, float> ScalarParameterValues;
	TMap<FName, TObjectPtr<UTexture>> TextureParameterValues;

	UMaterial* GetMaterial() override;
	const UMaterial* GetMaterial() const override;
};
