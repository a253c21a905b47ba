#pragma once

// UMaterialInstanceDynamic: a material instance whose parameters are set at run time.

#include "CoreMinimal.h"
#include "Materials/MaterialInstance.h"

/** A material instance made and changed at run time. */
class ENGINE_API UMaterialInstanceDynamic : public UMaterialInstance
{
	HOST_DECLARE_CLASS(UMaterialInstanceDynamic, UMaterialInstance)

public:
	UMaterialInstanceDynamic() = default;
	~UMaterialInstanceDynamic() override;

	/** A new instance of ParentMaterial inside InOuter (the transient package when null). */
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter);
	static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name);

	void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
	void SetScalarParameterValue(FName ParameterName, float Value);
	void SetTextureParameterValue(FName ParameterName, UTexture* Value);

	/** The value a parameter has in this instance: its own, else its parents', else the graph's default. */
	FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
	float K2_GetScalarParameterValue(FName ParameterName) const;
	UTexture* K2_GetTextureParameterValue(FName ParameterName) const;
};
