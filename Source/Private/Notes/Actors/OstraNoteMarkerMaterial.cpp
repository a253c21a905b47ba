#include "Notes/Actors/OstraNoteMarkerMaterial.h"

#include "Engine/Texture2D.h"
#include "ImageUtils.h"
#include "Interfaces/IPluginManager.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"

namespace
{
	/** A shared object kept from garbage collection until it is released. */
	template <class T> class TKept
	{
	public:
		T* Get() const { return Object; }
		explicit operator bool() const { return Object != nullptr; }
		void Reset(T* NewObject = nullptr)
		{
			if (Object)
			{
				Object->RemoveFromRoot();
			}
			Object = NewObject;
			if (Object)
			{
				Object->AddToRoot();
			}
		}

	private:
		T* Object = nullptr;
	};

	TKept<UMaterial> GColorMaterial;
	TKept<UMaterial> GIconMaterial;
	TKept<UMaterial> GTextMaterial;
	TKept<UTexture2D> GAnnotationIcon;
	bool GTriedAnnotationIcon = false;

	/** A new unlit, translucent material whose emissive colour and opacity come from one node. */
	UMaterial* MakeUnlitMaterial(UMaterialExpression* (*MakeNode)(UMaterial&))
	{
		UMaterial* Material = NewObject<UMaterial>(GetTransientPackage(), NAME_None, RF_Transient);
		Material->SetShadingModel(MSM_Unlit);
		Material->BlendMode = BLEND_Translucent;
		UMaterialExpression* Node = MakeNode(*Material);
		Material->GetExpressionCollection().AddExpression(Node);
		Material->GetEditorOnlyData()->EmissiveColor.Connect(0, Node);
		// Output 4 is the node's alpha.
		Material->GetEditorOnlyData()->Opacity.Connect(4, Node);
		Material->PostEditChange();
		return Material;
	}
} // namespace

UMaterialInterface* OstraNoteMarkerMaterial::GetUnlitColorMaterial()
{
	if (!GColorMaterial)
	{
		GColorMaterial.Reset(MakeUnlitMaterial(
		    [](UMaterial& Material) -> UMaterialExpression*
		    {
			    UMaterialExpressionVectorParameter* Color = NewObject<UMaterialExpressionVectorParameter>(&Material);
			    Color->ParameterName = FName(TEXT("Color"));
			    Color->DefaultValue = FLinearColor(0.05f, 0.4f, 0.9f, 1.0f);
			    return Color;
		    }));
	}
	return GColorMaterial.Get();
}

UMaterialInterface* OstraNoteMarkerMaterial::GetUnlitIconMaterial()
{
	if (!GIconMaterial)
	{
		GIconMaterial.Reset(MakeUnlitMaterial(
		    [](UMaterial& Material) -> UMaterialExpression*
		    {
			    UMaterialExpressionTextureSampleParameter2D* Icon =
			        NewObject<UMaterialExpressionTextureSampleParameter2D>(&Material);
			    Icon->ParameterName = FName(TEXT("Icon"));
			    Icon->Texture =
			        LoadObject<UTexture2D>(nullptr, TEXT("/Engine/EngineResources/DefaultTexture.DefaultTexture"));
			    return Icon;
		    }));
	}
	return GIconMaterial.Get();
}

UMaterialInterface* OstraNoteMarkerMaterial::GetUnlitTextMaterial()
{
	if (!GTextMaterial)
	{
		UMaterial* Engine = LoadObject<UMaterial>(
		    nullptr, TEXT("/Engine/EngineMaterials/DefaultTextMaterialTranslucent.DefaultTextMaterialTranslucent"));
		if (!Engine)
		{
			// Tried again on the next call.
			return nullptr;
		}
		UMaterial* Material = DuplicateObject<UMaterial>(Engine, GetTransientPackage());
		Material->SetFlags(RF_Transient);
		Material->SetShadingModel(MSM_Unlit);
		UMaterialExpressionVertexColor* VertexColor = NewObject<UMaterialExpressionVertexColor>(Material);
		Material->GetExpressionCollection().AddExpression(VertexColor);
		Material->GetEditorOnlyData()->EmissiveColor.Connect(0, VertexColor);
		Material->PostEditChange();
		GTextMaterial.Reset(Material);
	}
	return GTextMaterial.Get();
}

UTexture2D* OstraNoteMarkerMaterial::GetAnnotationIconTexture()
{
	if (GTriedAnnotationIcon)
	{
		return GAnnotationIcon.Get();
	}
	GTriedAnnotationIcon = true;
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	if (!Plugin)
	{
		return nullptr;
	}
	const FString Path = FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources/Icons/annotation_icon.png"));
	if (UTexture2D* Texture = FImageUtils::ImportFileAsTexture2D(Path))
	{
		GAnnotationIcon.Reset(Texture);
	}
	else
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: annotation icon not found at '%s'"), *Path);
	}
	return GAnnotationIcon.Get();
}

void OstraNoteMarkerMaterial::Release()
{
	GColorMaterial.Reset();
	GIconMaterial.Reset();
	GTextMaterial.Reset();
	GAnnotationIcon.Reset();
}
