// Materials with graphs in the renderer: unlit colour parameters set through dynamic instances,
// translucency, texture parameters, copies of materials, and billboard sprites.

#include "Components/BillboardComponent.h"
#include "Engine/Texture2D.h"
#include "Host/HostRenderer.h"
#include "ImageCore.h"
#include "Materials/Material.h"
#include "Materials/MaterialExpressionTextureSampleParameter2D.h"
#include "Materials/MaterialExpressionVectorParameter.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "WorldTestFixture.h"

namespace
{
	/** An unlit translucent material whose emissive colour and opacity come from one node. */
	UMaterial* UnlitMaterial(UMaterialExpression* (*MakeNode)(UMaterial&))
	{
		UMaterial* Material = NewObject<UMaterial>();
		Material->SetShadingModel(MSM_Unlit);
		Material->BlendMode = BLEND_Translucent;
		UMaterialExpression* Node = MakeNode(*Material);
		Material->GetExpressionCollection().AddExpression(Node);
		Material->GetEditorOnlyData()->EmissiveColor.Connect(0, Node);
		Material->GetEditorOnlyData()->Opacity.Connect(4, Node);
		Material->PostEditChange();
		return Material;
	}

	UMaterial* UnlitColorMaterial()
	{
		return UnlitMaterial(
		    [](UMaterial& Material) -> UMaterialExpression*
		    {
			    UMaterialExpressionVectorParameter* Color = NewObject<UMaterialExpressionVectorParameter>(&Material);
			    Color->ParameterName = FName(TEXT("Color"));
			    Color->DefaultValue = FLinearColor(0.0f, 0.0f, 1.0f, 1.0f);
			    return Color;
		    });
	}

	/** Looking straight down at the origin from 10 m, Width cm wide, 64 x 64 pixels. */
	FHostRenderView TopDown(double Width = 2000)
	{
		FHostRenderView View;
		View.Location = FVector(0, 0, 1000);
		View.Rotation = FRotator(-90, 0, 0);
		View.Projection = EHostProjection::Orthographic;
		View.OrthoWidth = Width;
		View.Width = View.Height = 64;
		return View;
	}

	constexpr int64 Centre = 32 * 64 + 32;
} // namespace

TEST_F(FWorldSceneTest, AnUnlitMaterialShowsItsInstanceParametersAndLetsTheFloorThrough)
{
	PlaceFloor(FLinearColor(0.5f, 0.5f, 0.5f));
	UMaterial* Parent = UnlitColorMaterial();
	AStaticMeshActor* Card = Place(TEXT("Plane"), FVector(0, 0, 10), FRotator::ZeroRotator, FVector(4, 4, 1));
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, Card);
	Card->GetStaticMeshComponent()->SetMaterial(0, Instance);
	EXPECT_EQ(Instance->Parent, Parent);
	EXPECT_EQ(Instance->K2_GetVectorParameterValue(FName(TEXT("Color"))), FLinearColor(0, 0, 1, 1));

	// A clear card shows the floor (in the card's shadow) with the floor's depth and id.
	FHostRenderResult Result;
	Instance->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(1, 0, 0, 0));
	FHostRenderer::Render(*World, TopDown(), Result);
	const FLinearColor FloorLit = Result.LitColor[Centre];
	EXPECT_EQ(Result.ObjectIds[Centre], World->GetHostScene().GetPrimitives()[0].ObjectId);

	struct FCase
	{
		const char* Name;
		FLinearColor Color;
		float Depth;
	};
	const FCase Cases[] = {
	    {"opaque green", FLinearColor(0.0f, 1.0f, 0.0f, 1.0f), 990.0f},
	    {"three quarters red", FLinearColor(1.0f, 0.0f, 0.0f, 0.75f), 990.0f},
	    // Half opaque or less: the depth and id stay the floor's.
	    {"half red", FLinearColor(1.0f, 0.0f, 0.0f, 0.5f), 1000.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Instance->SetVectorParameterValue(FName(TEXT("Color")), Case.Color);
		EXPECT_EQ(Instance->K2_GetVectorParameterValue(FName(TEXT("Color"))), Case.Color);
		FHostRenderer::Render(*World, TopDown(), Result);
		const float A = Case.Color.A;
		// Unlit: the colour as it is, whatever the sun does.
		const FLinearColor Expected = Case.Color * A + FloorLit * (1.0f - A);
		EXPECT_NEAR(Result.LitColor[Centre].R, Expected.R, 1e-4);
		EXPECT_NEAR(Result.LitColor[Centre].G, Expected.G, 1e-4);
		EXPECT_NEAR(Result.LitColor[Centre].B, Expected.B, 1e-4);
		EXPECT_NEAR(Result.Depth[Centre], Case.Depth, 0.05f);
	}

	// Another instance of the same parent shows the graph's default.
	UMaterialInstanceDynamic* Other = UMaterialInstanceDynamic::Create(Parent, Card);
	Card->GetStaticMeshComponent()->SetMaterial(0, Other);
	FHostRenderer::Render(*World, TopDown(), Result);
	EXPECT_TRUE(Result.LitColor[Centre].Equals(FLinearColor(0, 0, 1, 1), 1e-4));
	// Scalars are kept and read back; a name never set reads 0.
	Other->SetScalarParameterValue(FName(TEXT("Glow")), 2.5f);
	EXPECT_EQ(Other->K2_GetScalarParameterValue(FName(TEXT("Glow"))), 2.5f);
	EXPECT_EQ(Other->K2_GetScalarParameterValue(FName(TEXT("Missing"))), 0.0f);
}

TEST_F(FWorldSceneTest, ATextureParameterShowsItsTexelsAndItsAlpha)
{
	PlaceFloor(FLinearColor(0.5f, 0.5f, 0.5f));
	// Two texels: opaque red on the left (-Y), clear on the right.
	FImage Image(2, 1, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	FColor* Texels = reinterpret_cast<FColor*>(Image.RawData.GetData());
	Texels[0] = FColor(255, 0, 0, 255);
	Texels[1] = FColor(0, 255, 0, 0);
	UTexture2D* Texture = NewObject<UTexture2D>();
	Texture->HostSetPixels(Image);

	UMaterial* Parent = UnlitMaterial(
	    [](UMaterial& Material) -> UMaterialExpression*
	    {
		    UMaterialExpressionTextureSampleParameter2D* Icon =
		        NewObject<UMaterialExpressionTextureSampleParameter2D>(&Material);
		    Icon->ParameterName = FName(TEXT("Icon"));
		    return Icon;
	    });
	AStaticMeshActor* Card = Place(TEXT("Plane"), FVector(0, 0, 10), FRotator::ZeroRotator, FVector(4, 4, 1));
	UMaterialInstanceDynamic* Instance = UMaterialInstanceDynamic::Create(Parent, Card);
	Instance->SetTextureParameterValue(FName(TEXT("Icon")), Texture);
	EXPECT_EQ(Instance->K2_GetTextureParameterValue(FName(TEXT("Icon"))), Texture);
	Card->GetStaticMeshComponent()->SetMaterial(0, Instance);

	FHostRenderResult Result;
	FHostRenderer::Render(*World, TopDown(), Result);
	const TArray<FHostScenePrimitive>& Primitives = World->GetHostScene().GetPrimitives();
	ASSERT_EQ(Primitives.Num(), 2);
	// The card covers pixels 26 to 37 each way; half of it is red, the other half lets the floor
	// through. Which half depends on how the plane's UVs lie: one sample in each quarter.
	const int64 Samples[] = {28 * 64 + 28, 28 * 64 + 36, 36 * 64 + 28, 36 * 64 + 36};
	int32 Red = 0, Floor = 0;
	for (int64 Sample : Samples)
	{
		if (Result.LitColor[Sample].Equals(FLinearColor(1, 0, 0, 1), 1e-3))
		{
			++Red;
		}
		else if (Result.ObjectIds[Sample] == Primitives[0].ObjectId &&
		         FMath::Abs(Result.Depth[Sample] - 1000.0f) < 0.05f)
		{
			++Floor;
		}
	}
	EXPECT_EQ(Red, 2);
	EXPECT_EQ(Floor, 2);
}

TEST_F(FWorldSceneTest, ACopiedMaterialChangesApartFromItsSource)
{
	UMaterial* Source = UnlitColorMaterial();
	UMaterial* Copy = DuplicateObject<UMaterial>(Source, GetTransientPackage());
	ASSERT_NE(Copy, Source);
	EXPECT_EQ(Copy->BlendMode, BLEND_Translucent);
	EXPECT_EQ(Copy->GetShadingModel(), MSM_Unlit);
	// The material's expressions live inside it, so the copy gets copies of them of its own.
	UMaterialExpression* CopiedExpression = Copy->GetEditorOnlyData()->EmissiveColor.Expression;
	ASSERT_NE(CopiedExpression, nullptr);
	EXPECT_NE(CopiedExpression, Source->GetEditorOnlyData()->EmissiveColor.Expression);
	EXPECT_EQ(CopiedExpression->GetOuter(), Copy);
	EXPECT_EQ(CopiedExpression->GetClass(), Source->GetEditorOnlyData()->EmissiveColor.Expression->GetClass());
	Copy->SetShadingModel(MSM_DefaultLit);
	Copy->GetEditorOnlyData()->EmissiveColor.Connect(0, nullptr);
	Copy->GetExpressionCollection().AddExpression(NewObject<UMaterialExpressionVectorParameter>(Copy));
	EXPECT_EQ(Source->GetShadingModel(), MSM_Unlit);
	EXPECT_TRUE(Source->GetEditorOnlyData()->EmissiveColor.IsConnected());
	EXPECT_EQ(Source->GetExpressionCollection().Expressions.Num(), 1);
	EXPECT_EQ(Copy->GetExpressionCollection().Expressions.Num(), 2);
	EXPECT_EQ(DuplicateObject<UMaterial>(nullptr, GetTransientPackage()), nullptr);
}

TEST_F(FWorldSceneTest, ABillboardShowsItsSpriteAtItsWorldSizeBehindNearerSurfaces)
{
	FHostMaterials::EnsureEngineMaterials();
	PlaceFloor(FLinearColor(0.5f, 0.5f, 0.5f));
	AStaticMeshActor* Holder = World->SpawnActor<AStaticMeshActor>(FVector(0, 0, 100), FRotator::ZeroRotator);
	UBillboardComponent* Billboard = NewObject<UBillboardComponent>(Holder);
	Billboard->SetupAttachment(Holder->GetRootComponent());
	Billboard->SetRelativeScale3D(FVector(0.5, 0.5, 0.5));
	Billboard->RegisterComponent();

	// 200 cm over 64 pixels: the 32-texel sprite at half scale is 16 cm, about 5 pixels across.
	FHostRenderView View = TopDown(200);
	View.bDrawEditorPrimitives = true;
	FHostRenderResult Result;
	FHostRenderer::Render(*World, View, Result);
	const FLinearColor SpriteCentre(FColor(235, 235, 235, 255));
	EXPECT_TRUE(Result.LitColor[Centre].Equals(SpriteCentre, 1e-3));
	const int64 Outside = 32 * 64 + 32 + 5;
	EXPECT_FALSE(Result.LitColor[Outside].Equals(SpriteCentre, 1e-2));

	// Twice the scale covers twice the width.
	Billboard->SetRelativeScale3D(FVector(1.5, 1.5, 1.5));
	FHostRenderer::Render(*World, View, Result);
	EXPECT_TRUE(Result.LitColor[32 * 64 + 32 + 4].Equals(SpriteCentre, 1e-3));

	// A box above it hides it; game views never show it.
	Place(TEXT("Cube"), FVector(0, 0, 300), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(0, 1, 0));
	FHostRenderer::Render(*World, View, Result);
	EXPECT_FALSE(Result.LitColor[Centre].Equals(SpriteCentre, 1e-2));
}
