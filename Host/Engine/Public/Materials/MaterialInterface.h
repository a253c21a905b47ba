#pragma once

// UMaterialInterface: what a mesh's surface looks like.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UMaterial;

/** The base of materials and material instances. */
class ENGINE_API UMaterialInterface : public UObject
{
	HOST_DECLARE_CLASS(UMaterialInterface, UObject)

public:
	UMaterialInterface() = default;
	~UMaterialInterface() override;

	/** The material at the root of an instance's parents (itself for a material); null when none. */
	virtual UMaterial* GetMaterial() { return nullptr; }
	virtual const UMaterial* GetMaterial() const { return nullptr; }

private:
	friend struct FHostMaterials;
	friend struct FHostMaterialRegistration;

	/** The flat colour Host's renderer paints the surface with when its graph shows no colour. */
	FLinearColor HostBaseColor = FLinearColor::White;
};
