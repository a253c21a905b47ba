#pragma once

// UMaterialInterface: what a mesh's surface looks like.

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** The base of materials and material instances. */
class ENGINE_API UMaterialInterface : public UObject
{
	HOST_DECLARE_CLASS(UMaterialInterface, UObject)

public:
	UMaterialInterface() = default;
	~UMaterialInterface() override;

private:
	friend struct FHostMaterials;

	/** The flat colour Host's renderer paints the surface with. */
	FLinearColor HostBaseColor = FLinearColor::White;
};
