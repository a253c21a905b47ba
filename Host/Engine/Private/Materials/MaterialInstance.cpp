// Material instances with run-time parameters, the material classes' registration, and the engine's
// own material assets.

#include "Materials/MaterialInstanceDynamic.h"

#include "Engine/Texture2D.h"
#include "Host/HostMaterials.h"
#include "Host/HostReflection.h"
#include "Host/HostSceneRevision.h"
#include "ImageCore.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialExpressionVertexColor.h"
#include "UObject/Package.h"

UMaterialInstance::~UMaterialInstance() = default;
UMaterialInstanceDynamic::~UMaterialInstanceDynamic() = default;

namespace
{
	/** The graph's node of a parameter; null when the graph has none of that name. */
	template <class T> const T* FindParameterNode(const UMaterialInterface& Material, FName Name)
	{
		// Searches the root material's graph, so a material without a root has no nodes to find.
		UMaterial* Root = const_cast<UMaterialInterface&>(Material).GetMaterial();
		if (!Root)
		{
			return nullptr;
		}
		// The first matching node in expression order wins; later nodes with the same name are
		// ignored.
		for (UMaterialExpression* Expression : Root->GetExpressionCollection().Expressions)
		{
			const T* Node = Cast<T>(Expression);
			if (Node && Node->ParameterName == Name)
			{
				return Node;
			}
		}
		return nullptr;
	}
} // namespace

// Same nearest-instance-first walk as the vector and texture look-ups, over the scalar overrides.
float FHostMaterials::FindScalarParameter(const UMaterialInterface& Material, FName Name, float Default)
{
	const UMaterialInterface* Current = &Material;
	for (int32 Depth = 0; Current && Depth < MaxInstanceDepth; ++Depth)
	{
		const UMaterialInstance* Instance = Cast<UMaterialInstance>(Current);
		if (!Instance)
		{
			break;
		}
		if (const float* Value = Instance->ScalarParameterValues.Find(Name))
		{
			return *Value;
		}
		Current = Instance->Parent;
	}
	return Default;
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter)
{
	// NAME_None lets NewObject pick a unique name.
	return Create(ParentMaterial, InOuter, NAME_None);
}

UMaterialInstanceDynamic* UMaterialInstanceDynamic::Create(UMaterialInterface* ParentMaterial, UObject* InOuter,
                                                           FName Name)
{
	UMaterialInstanceDynamic* Instance = NewObject<UMaterialInstanceDynamic>(InOuter, Name);
	// The parent is stored as given and can be null; the look-ups then see only this instance's
	// own overrides.
	Instance->Parent = ParentMaterial;
	return Instance;
}

void UMaterialInstanceDynamic::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
	// TMap::Add replaces an earlier value under the same name, so setting a parameter twice keeps
	// the last value.
	VectorParameterValues.Add(ParameterName, Value);
	// Every set bumps the revision, even when the value did not change.
	FHostSceneRevision::Bump();
}

void UMaterialInstanceDynamic::SetScalarParameterValue(FName ParameterName, float Value)
{
	ScalarParameterValues.Add(ParameterName, Value);
	FHostSceneRevision::Bump();
}

void UMaterialInstanceDynamic::SetTextureParameterValue(FName ParameterName, UTexture* Value)
{
	TextureParameterValues.Add(ParameterName, Value);
	FHostSceneRevision::Bump();
}

FLinearColor UMaterialInstanceDynamic::K2_GetVectorParameterValue(FName ParameterName) const
{
	// The default comes from the graph's node for this name. If the graph has none, the default is
	// transparent black (0,0,0,0), not the white that Evaluate uses.
	const UMaterialExpressionVectorParameter* Node =
	    FindParameterNode<UMaterialExpressionVectorParameter>(*this, ParameterName);
	return FHostMaterials::FindVectorParameter(*this, ParameterName,
	                                           Node ? Node->DefaultValue : FLinearColor(0, 0, 0, 0));
}

float UMaterialInstanceDynamic::K2_GetScalarParameterValue(FName ParameterName) const
{
	// No scalar node is looked up, so the default is 0 whenever no instance in the chain sets the
	// value.
	return FHostMaterials::FindScalarParameter(*this, ParameterName, 0.0f);
}

UTexture* UMaterialInstanceDynamic::K2_GetTextureParameterValue(FName ParameterName) const
{
	const UMaterialExpressionTextureSampleParameter2D* Node =
	    FindParameterNode<UMaterialExpressionTextureSampleParameter2D>(*this, ParameterName);
	// Falls back to the graph node's texture, or null when the graph has no texture node of that
	// name.
	return FHostMaterials::FindTextureParameter(*this, ParameterName, Node ? Node->Texture.Get() : nullptr);
}

namespace
{
	// Builds a square BGRA8 sRGB texture by calling Pixel once per texel, row by row. Texel (X, Y)
	// lands at index Y * Size + X; in an 8-texel image, (3, 2) is index 19. The cast relies on
	// FColor's B, G, R, A byte order matching BGRA8.
	UTexture2D* MakeTexture(UObject* Outer, const TCHAR* Name, int32 Size, TFunctionRef<FColor(int32, int32)> Pixel)
	{
		FImage Image(Size, Size, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		FColor* Pixels = reinterpret_cast<FColor*>(Image.RawData.GetData());
		for (int32 Y = 0; Y < Size; ++Y)
		{
			for (int32 X = 0; X < Size; ++X)
			{
				Pixels[Y * Size + X] = Pixel(X, Y);
			}
		}
		UTexture2D* Texture = NewObject<UTexture2D>(Outer, FName(Name));
		Texture->HostSetPixels(Image);
		// Public so that look-ups from outside the package can find the texture.
		Texture->SetFlags(RF_Public);
		// Engine content lives for the whole process.
		Texture->AddToRoot();
		return Texture;
	}

	// Creates the package at Path, or gets it if it already exists, and roots it so it is never
	// collected.
	UPackage* EnginePackage(const TCHAR* Path)
	{
		UPackage* Package = CreatePackage(Path);
		Package->AddToRoot();
		return Package;
	}
} // namespace

// Can be called repeatedly: each asset is made only if StaticFindObject does not already find it
// under its package, and GetDefaultSprite has the same guard.
void FHostMaterials::EnsureEngineMaterials()
{
	UPackage* Textures = EnginePackage(TEXT("/Engine/EngineResources/DefaultTexture"));
	if (!StaticFindObject(UTexture2D::StaticClass(), Textures, TEXT("DefaultTexture")))
	{
		// A grey checker, as an untextured parameter shows.
		MakeTexture(Textures, TEXT("DefaultTexture"), 8,
		            [](int32 X, int32 Y)
		            { return ((X / 4 + Y / 4) % 2) ? FColor(128, 128, 128) : FColor(96, 96, 96); });
	}
	UPackage* Text = EnginePackage(TEXT("/Engine/EngineMaterials/DefaultTextMaterialTranslucent"));
	if (!StaticFindObject(UMaterial::StaticClass(), Text, TEXT("DefaultTextMaterialTranslucent")))
	{
		UMaterial* Material = NewObject<UMaterial>(Text, FName(TEXT("DefaultTextMaterialTranslucent")));
		// Only the blend mode is set. The material has no graph, so GetSurface reports it
		// translucent with a white base colour.
		Material->BlendMode = BLEND_Translucent;
		Material->SetFlags(RF_Public);
		Material->AddToRoot();
	}
	GetDefaultSprite();
}

UTexture2D* FHostMaterials::GetDefaultSprite()
{
	UPackage* Sprites = EnginePackage(TEXT("/Engine/EditorResources/S_Actor"));
	// Returns the sprite already made instead of building a second one.
	if (UTexture2D* Existing = Cast<UTexture2D>(StaticFindObject(UTexture2D::StaticClass(), Sprites, TEXT("S_Actor"))))
	{
		return Existing;
	}
	// A light disc with a dark ring and a clear surround, 32 texels across.
	return MakeTexture(Sprites, TEXT("S_Actor"), 32,
	                   [](int32 X, int32 Y)
	                   {
		                   // Texel centres are measured from the image centre at 16. Texel (16,16)
		                   // is about 0.7 away and light; (2,16) is about 13.5 away and in the
		                   // dark ring; (0,16) is just over 15.5 away and clear.
		                   const float DX = X + 0.5f - 16.0f, DY = Y + 0.5f - 16.0f;
		                   const float R = FMath::Sqrt(DX * DX + DY * DY);
		                   if (R > 15.5f)
		                   {
			                   return FColor(0, 0, 0, 0);
		                   }
		                   return R > 12.0f ? FColor(40, 40, 48, 255) : FColor(235, 235, 235, 255);
	                   });
}

// Registers the material enums, structs and classes with the host reflection under their script
// names, each with the properties that reflection can read and write.
struct FHostMaterialRegistration
{
	static void Register(FHostPackageBuilder& Package)
	{
		Package.Enum<EMaterialShadingModel>(TEXT("EMaterialShadingModel"))
		    .Value(TEXT("MSM_Unlit"), MSM_Unlit)
		    .Value(TEXT("MSM_DefaultLit"), MSM_DefaultLit);
		Package.Enum<EBlendMode>(TEXT("EBlendMode"))
		    .Value(TEXT("BLEND_Opaque"), BLEND_Opaque)
		    .Value(TEXT("BLEND_Masked"), BLEND_Masked)
		    .Value(TEXT("BLEND_Translucent"), BLEND_Translucent);
		Package.Struct<FExpressionInput>(TEXT("ExpressionInput"))
		    .Property(TEXT("Expression"), &FExpressionInput::Expression)
		    .Property(TEXT("OutputIndex"), &FExpressionInput::OutputIndex);
		Package.Struct<FMaterialInputs>(TEXT("MaterialInputs"))
		    .Property(TEXT("BaseColor"), &FMaterialInputs::BaseColor)
		    .Property(TEXT("EmissiveColor"), &FMaterialInputs::EmissiveColor)
		    .Property(TEXT("Opacity"), &FMaterialInputs::Opacity);
		Package.Struct<FMaterialExpressionCollection>(TEXT("MaterialExpressionCollection"))
		    .Property(TEXT("Expressions"), &FMaterialExpressionCollection::Expressions);

		// Abstract classes cannot be instantiated directly; only Material, MaterialInstanceDynamic
		// and the concrete expression classes can be.
		Package.Class<UMaterialInterface>(TEXT("MaterialInterface"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("HostBaseColor"), &UMaterialInterface::HostBaseColor);
		Package.Class<UMaterial>(TEXT("Material"))
		    .Property(TEXT("BlendMode"), &UMaterial::BlendMode)
		    .Property(TEXT("ShadingModel"), &UMaterial::ShadingModel)
		    .Property(TEXT("Inputs"), &UMaterial::Inputs)
		    .Property(TEXT("ExpressionCollection"), &UMaterial::ExpressionCollection);
		Package.Class<UMaterialInstance>(TEXT("MaterialInstance"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("Parent"), &UMaterialInstance::Parent)
		    .Property(TEXT("VectorParameterValues"), &UMaterialInstance::VectorParameterValues)
		    .Property(TEXT("ScalarParameterValues"), &UMaterialInstance::ScalarParameterValues)
		    .Property(TEXT("TextureParameterValues"), &UMaterialInstance::TextureParameterValues);
		Package.Class<UMaterialInstanceDynamic>(TEXT("MaterialInstanceDynamic"));
		Package.Class<UMaterialExpression>(TEXT("MaterialExpression")).Flags(CLASS_Abstract);
		Package.Class<UMaterialExpressionParameter>(TEXT("MaterialExpressionParameter"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("ParameterName"), &UMaterialExpressionParameter::ParameterName);
		Package.Class<UMaterialExpressionVectorParameter>(TEXT("MaterialExpressionVectorParameter"))
		    .Property(TEXT("DefaultValue"), &UMaterialExpressionVectorParameter::DefaultValue);
		Package.Class<UMaterialExpressionTextureSampleParameter2D>(TEXT("MaterialExpressionTextureSampleParameter2D"))
		    .Property(TEXT("Texture"), &UMaterialExpressionTextureSampleParameter2D::Texture);
		Package.Class<UMaterialExpressionVertexColor>(TEXT("MaterialExpressionVertexColor"));
	}
};

namespace
{
	// A file-scope object, constructed with the module's statics, that hands Register to the host
	// reflection for the /Script/Engine package.
	FHostTypeRegistration GRegisterMaterialClasses(TEXT("/Script/Engine"), &FHostMaterialRegistration::Register);
} // namespace
