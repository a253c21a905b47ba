/*
 * Turns a material or material instance into the flat surface description the host draws with: a
 * colour, an optional 2D texture, and unlit, translucent and texture-alpha flags. GetSurface reads
 * the root material's graph, picks the emissive or base colour input, and evaluates the one node
 * plugged into it through Evaluate. Evaluate resolves vector and texture parameters by walking the
 * instance's parent chain. Every parent-chain walk here stops after MaxInstanceDepth steps, so a
 * chain that loops ends instead of hanging. Edits to a material's settings or base colour bump the
 * host scene revision.
 */
#include "Materials/Material.h"

#include "Engine/Texture2D.h"
#include "Host/HostMaterials.h"
#include "Host/HostReflection.h"
#include "Host/HostSceneRevision.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Package.h"

UMaterialInterface::~UMaterialInterface() = default;
UMaterial::~UMaterial() = default;
UMaterialExpression::~UMaterialExpression() = default;
UMaterialExpressionParameter::~UMaterialExpressionParameter() = default;
UMaterialExpressionVectorParameter::~UMaterialExpressionVectorParameter() = default;
UMaterialExpressionTextureSampleParameter2D::~UMaterialExpressionTextureSampleParameter2D() = default;
UMaterialExpressionVertexColor::~UMaterialExpressionVertexColor() = default;

void UMaterial::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	// The base handling runs first, so the revision is bumped only after the edited value is in
	// place.
	Super::PostEditChangeProperty(PropertyChangedEvent);
	FHostSceneRevision::Bump();
}

namespace
{
	/** What one node of a graph gives. */
	struct FNodeValue
	{
		// White for any node that is not a vector parameter, so a texture or vertex-colour input
		// tints nothing.
		FLinearColor Value = FLinearColor::White;
		// Null unless the node is a texture parameter that resolves to a UTexture2D; any other
		// texture class is cast away to null.
		const UTexture2D* Texture = nullptr;
	};

	// Only vector and texture-sample parameters are understood; any other node, or a null one,
	// gives white with no texture. Parameters are looked up on Material, the instance being drawn,
	// so its overrides win over the node's own default.
	FNodeValue Evaluate(const UMaterialExpression* Expression, const UMaterialInterface& Material)
	{
		FNodeValue Node;
		if (const UMaterialExpressionVectorParameter* Vector = Cast<UMaterialExpressionVectorParameter>(Expression))
		{
			Node.Value = FHostMaterials::FindVectorParameter(Material, Vector->ParameterName, Vector->DefaultValue);
		}
		else if (const UMaterialExpressionTextureSampleParameter2D* Sample =
		             Cast<UMaterialExpressionTextureSampleParameter2D>(Expression))
		{
			Node.Texture = Cast<UTexture2D>(
			    FHostMaterials::FindTextureParameter(Material, Sample->ParameterName, Sample->Texture.Get()));
		}
		// The vertex colour is the text colour, which the text drawing applies itself: white here.
		return Node;
	}
} // namespace

UMaterialInterface* FHostMaterials::MakeColorMaterial(UObject* Outer, const FLinearColor& Color, FName Name)
{
	UMaterial* Material = NewObject<UMaterial>(Outer, Name);
	// The colour is stored on a plain UMaterial with no graph, so GetSurface returns it unchanged.
	Material->HostBaseColor = Color;
	return Material;
}

// A null material reads as white. When GetMaterial finds a root material, the root's colour is
// used and the object's own HostBaseColor is ignored.
FLinearColor FHostMaterials::GetBaseColor(const UMaterialInterface* Material)
{
	if (!Material)
	{
		return FLinearColor::White;
	}
	const UMaterial* Root = Material->GetMaterial();
	return Root ? Root->HostBaseColor : Material->HostBaseColor;
}

void FHostMaterials::SetBaseColor(UMaterialInterface* Material, const FLinearColor& Color)
{
	if (Material)
	{
		Material->HostBaseColor = Color;
		// The bump happens only for a non-null material; a null one is silently ignored.
		FHostSceneRevision::Bump();
	}
}

// Walks from Material towards its parents and returns the first value stored under Name, so the
// nearest instance wins. For example, if instance A has no Tint, its parent B holds red and B's
// parent is material M, the result is red. The walk ends at the first object that is not an
// instance, such as the root material, and then returns Default.
FLinearColor FHostMaterials::FindVectorParameter(const UMaterialInterface& Material, FName Name,
                                                 const FLinearColor& Default)
{
	const UMaterialInterface* Current = &Material;
	for (int32 Depth = 0; Current && Depth < MaxInstanceDepth; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		if (!Instance)
		{
			break;
		}
		if (const FLinearColor* Value = Instance->VectorParameterValues.Find(Name))
		{
			return *Value;
		}
		Current = Instance->Parent;
	}
	return Default;
}

// Same walk as FindVectorParameter over the texture overrides. A stored null texture counts as
// found and is returned instead of Default.
UTexture* FHostMaterials::FindTextureParameter(const UMaterialInterface& Material, FName Name, UTexture* Default)
{
	const UMaterialInterface* Current = &Material;
	for (int32 Depth = 0; Current && Depth < MaxInstanceDepth; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		if (!Instance)
		{
			break;
		}
		if (const TObjectPtr<UTexture>* Value = Instance->TextureParameterValues.Find(Name))
		{
			return *Value;
		}
		Current = Instance->Parent;
	}
	return Default;
}

// A null material gives a default-constructed surface. A material without a root keeps only its
// base colour.
FHostSurface FHostMaterials::GetSurface(const UMaterialInterface* Material)
{
	FHostSurface Surface;
	if (!Material)
	{
		return Surface;
	}
	Surface.Color = GetBaseColor(Material);
	const UMaterial* Root = Material->GetMaterial();
	if (!Root)
	{
		return Surface;
	}
	Surface.bUnlit = Root->GetShadingModel() == MSM_Unlit;
	// Masked counts as translucent here too, because any blend mode other than opaque sets the
	// flag.
	Surface.bTranslucent = Root->BlendMode != BLEND_Opaque;
	const FMaterialInputs& Inputs = *Root->GetEditorOnlyData();
	// An unlit material shows its emissive colour; a lit one its base colour.
	const FExpressionInput& ColorInput =
	    Surface.bUnlit && Inputs.EmissiveColor.IsConnected() ? Inputs.EmissiveColor : Inputs.BaseColor;
	// With nothing plugged in, the surface keeps the HostBaseColor read above.
	if (!ColorInput.IsConnected())
	{
		return Surface;
	}
	const FNodeValue Color = Evaluate(ColorInput.Expression, *Material);
	// Alpha is forced to 1 here; only a connected opacity input on a translucent material can
	// lower it.
	Surface.Color = FLinearColor(Color.Value.R, Color.Value.G, Color.Value.B, 1.0f);
	Surface.Texture = Color.Texture;
	if (Surface.bTranslucent && Inputs.Opacity.IsConnected())
	{
		const FNodeValue Opacity = Evaluate(Inputs.Opacity.Expression, *Material);
		// For a vector parameter this is its alpha. For a texture or any other node it is white's
		// alpha of 1, so per-texel alpha is signalled by bTextureAlpha instead.
		Surface.Color.A = Opacity.Value.A;
		// The flag is set only when opacity samples the very texture the colour uses, so the
		// texture's own alpha channel can serve as opacity.
		Surface.bTextureAlpha = Opacity.Texture != nullptr && Opacity.Texture == Surface.Texture;
	}
	return Surface;
}

// Unpacks the surface into separate outputs; the translucency and texture-alpha fields are
// dropped.
void FHostMaterials::GetSurface(const UMaterialInterface* Material, FLinearColor& OutColor,
                                const UTexture2D*& OutTexture, bool& bOutUnlit)
{
	const FHostSurface Surface = GetSurface(Material);
	OutColor = Surface.Color;
	OutTexture = Surface.Texture;
	bOutUnlit = Surface.bUnlit;
}

// Returns the first UMaterial up the parent chain. It returns null when a parent is neither a
// material nor an instance, when the chain ends, or when the depth cap is reached.
UMaterial* UMaterialInstance::GetMaterial()
{
	// Parent chains are short; a chain that loops back on itself has no material.
	UMaterialInterface* Current = Parent;
	for (int32 Depth = 0; Current && Depth < FHostMaterials::MaxInstanceDepth; ++Depth)
	{
		if (UMaterial* Material = Cast<UMaterial>(Current))
		{
			return Material;
		}
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		Current = Instance ? Instance->Parent.Get() : nullptr;
	}
	return nullptr;
}

const UMaterial* UMaterialInstance::GetMaterial() const
{
	// The non-const walk only reads, so calling it through const_cast leaves this object
	// unchanged.
	return const_cast<UMaterialInstance*>(this)->GetMaterial();
}
