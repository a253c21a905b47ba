#pragma once

// UMaterial: a material asset.

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"

/** A material asset. */
class ENGINE_API UMaterial : public UMaterialInterface
{
	HOST_DECLARE_CLASS(UMaterial, UMaterialInterface)

public:
	UMaterial() = default;
	~UMaterial() override;
};
