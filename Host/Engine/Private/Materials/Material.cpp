#include "Materials/Material.h"

#include "Host/HostSceneRevision.h"

#include "Host/HostMaterials.h"

UMaterialInterface::~UMaterialInterface() = default;
UMaterial::~UMaterial() = default;

UMaterialInterface* FHostMaterials::MakeColorMaterial(UObject* Outer, const FLinearColor& Color, FName Name)
{
	UMaterial* Material = NewObject<UMaterial>(Outer, Name);
	Material->HostBaseColor = Color;
	return Material;
}

FLinearColor FHostMaterials::GetBaseColor(const UMaterialInterface* Material)
{
	return Material ? Material->HostBaseColor : FLinearColor::White;
}

void FHostMaterials::SetBaseColor(UMaterialInterface* Material, const FLinearColor& Color)
{
	if (Material)
	{
		Material->HostBaseColor = Color;
		FHostSceneRevision::Bump();
	}
}

void FHostMaterials::GetSurface(const UMaterialInterface* Material, FLinearColor& OutColor,
                                const UTexture2D*& OutTexture, bool& bOutUnlit)
{
	OutColor = GetBaseColor(Material);
	OutTexture = nullptr;
	bOutUnlit = false;
}
