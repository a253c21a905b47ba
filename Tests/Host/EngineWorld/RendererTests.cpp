// The renderer against scenes whose pictures are known: colours and ids seen from above, depth of
// a plane, projections, lines drawn by proxies, and the same picture on every run.

#include "Components/PrimitiveComponent.h"
#include "Host/HostRenderer.h"
#include "Host/HostReflection.h"
#include "PrimitiveSceneProxy.h"
#include "WorldTestFixture.h"

namespace
{
	/** A component whose proxy draws one red line along X from -100 to 100 at its origin. */
	class ULineTestComponent : public UPrimitiveComponent
	{
		HOST_DECLARE_CLASS(ULineTestComponent, UPrimitiveComponent)

	public:
		FPrimitiveSceneProxy* CreateSceneProxy() override
		{
			++ProxiesMade;
			struct FProxy : FPrimitiveSceneProxy
			{
				explicit FProxy(const UPrimitiveComponent* Component) : FPrimitiveSceneProxy(Component) {}
				SIZE_T GetTypeHash() const override
				{
					static size_t Unique;
					return reinterpret_cast<size_t>(&Unique);
				}
				uint32 GetMemoryFootprint() const override { return sizeof(*this); }
				FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override
				{
					FPrimitiveViewRelevance Relevance;
					Relevance.bDrawRelevance = IsShown(View);
					Relevance.bDynamicRelevance = true;
					return Relevance;
				}
				void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& Family,
				                            uint32 VisibilityMap, FMeshElementCollector& Collector) const override
				{
					const FMatrix& M = GetLocalToWorld();
					Collector.GetPDI(0)->DrawLine(M.TransformPosition(FVector(-100, 0, 0)),
					                              M.TransformPosition(FVector(100, 0, 0)), FLinearColor::Red,
					                              SDPG_World, 3.0f);
				}
			};
			return new FProxy(this);
		}
		int32 ProxiesMade = 0;
	};

	void RegisterRendererTestClasses(FHostPackageBuilder& Package)
	{
		Package.Class<ULineTestComponent>(TEXT("LineTestComponent"));
	}
	FHostTypeRegistration GRegisterRendererTestClasses(TEXT("/Script/HostEngineWorldTests"),
	                                                   &RegisterRendererTestClasses);

	/** Looking straight down at the origin from 10 m, 20 m wide, 64 x 64 pixels. */
	FHostRenderView TopDown()
	{
		FHostRenderView View;
		View.Location = FVector(0, 0, 1000);
		View.Rotation = FRotator(-90, 0, 0);
		View.Projection = EHostProjection::Orthographic;
		View.OrthoWidth = 2000;
		View.Width = View.Height = 64;
		return View;
	}

	int64 PixelAt(const FHostRenderResult& Result, int32 X, int32 Y)
	{
		return int64(Y) * Result.Width + X;
	}
} // namespace

TEST_F(FWorldSceneTest, ATopDownViewShowsEachObjectsColourAndIdWhereItStands)
{
	const FLinearColor Grey(0.5f, 0.5f, 0.5f), Red(0.8f, 0.1f, 0.1f), Blue(0.1f, 0.2f, 0.9f);
	PlaceFloor(Grey);
	// Looking down with yaw 0, the picture's up is +X and its right is +Y.
	Place(TEXT("Cube"), FVector(500, 0, 50), FRotator::ZeroRotator, FVector(2, 2, 1), Red);
	Place(TEXT("Cube"), FVector(0, 500, 50), FRotator::ZeroRotator, FVector(2, 2, 1), Blue);

	FHostRenderResult Result;
	FHostRenderer::Render(*World, TopDown(), Result);
	ASSERT_EQ(Result.Width, 64);
	const int64 RedPixel = PixelAt(Result, 32, 16), BluePixel = PixelAt(Result, 48, 32),
	            FloorPixel = PixelAt(Result, 10, 50);
	EXPECT_TRUE(Result.BaseColor[RedPixel].Equals(Red.CopyWithNewOpacity(1), 1e-4));
	EXPECT_TRUE(Result.BaseColor[BluePixel].Equals(Blue.CopyWithNewOpacity(1), 1e-4));
	EXPECT_TRUE(Result.BaseColor[FloorPixel].Equals(Grey.CopyWithNewOpacity(1), 1e-4));
	EXPECT_NEAR(Result.Depth[RedPixel], 900.0f, 0.05f);
	EXPECT_NEAR(Result.Depth[FloorPixel], 1000.0f, 0.05f);

	const TArray<FHostScenePrimitive>& Primitives = World->GetHostScene().GetPrimitives();
	ASSERT_EQ(Primitives.Num(), 3);
	const uint32 Ids[] = {Result.ObjectIds[FloorPixel], Result.ObjectIds[RedPixel], Result.ObjectIds[BluePixel]};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Ids[Index], Primitives[Index].ObjectId);
	}
	EXPECT_NE(Ids[0], Ids[1]);
	EXPECT_NE(Ids[1], Ids[2]);

	// Outside the floor the view sees nothing.
	FHostRenderView Wide = TopDown();
	Wide.OrthoWidth = 8000;
	FHostRenderer::Render(*World, Wide, Result);
	EXPECT_EQ(Result.ObjectIds[0], 0u);
	EXPECT_EQ(Result.BaseColor[0], FLinearColor::Transparent);
}

TEST_F(FWorldSceneTest, DepthOfAPlaneFollowsEachProjection)
{
	PlaceFloor();
	FHostRenderView View;
	View.Location = FVector(0, 0, 500);
	View.Rotation = FRotator(-90, 0, 0);
	View.Width = View.Height = 32;
	View.FOVDegrees = 60;
	FHostRenderResult Result;
	FHostRenderer::Render(*World, View, Result);
	for (float Depth : Result.Depth)
	{
		// Scene depth runs along the view axis, so a plane facing the camera is flat.
		ASSERT_NEAR(Depth, 500.0f, 0.05f);
	}

	View.Rotation = FRotator::ZeroRotator;
	View.Projection = EHostProjection::Equirectangular;
	View.Width = 64;
	FHostRenderer::Render(*World, View, Result);
	for (int32 Row = 0; Row < View.Height; ++Row)
	{
		const double Latitude = (0.5 - (Row + 0.5) / View.Height) * UE_PI;
		const float Depth = Result.Depth[PixelAt(Result, 32, Row)];
		if (Latitude < -0.2)
		{
			// Along the ray: the height over the sine of the angle below the horizon.
			EXPECT_NEAR(Depth, 500.0 / FMath::Sin(-Latitude), 0.1) << Row;
		}
		else if (Latitude > 0)
		{
			EXPECT_EQ(Result.ObjectIds[PixelAt(Result, 32, Row)], 0u);
		}
	}

	// The six cube faces: only the one looking down sees the floor everywhere.
	View.Projection = EHostProjection::CubeFace;
	View.Width = 32;
	for (int32 Face = 0; Face < 6; ++Face)
	{
		View.CubeFace = Face;
		FHostRenderer::Render(*World, View, Result);
		int32 Hits = 0;
		for (uint32 Id : Result.ObjectIds)
		{
			Hits += Id != 0;
		}
		EXPECT_EQ(Hits == Result.ObjectIds.Num(), Face == 5) << Face;
		EXPECT_EQ(Hits == 0, Face == 4) << Face;
	}
}

TEST_F(FWorldSceneTest, ProxiesDrawTheirLinesOverEditorViewsOnly)
{
	PlaceFloor();
	AStaticMeshActor* Holder = World->SpawnActor<AStaticMeshActor>(FVector(0, 0, 10), FRotator::ZeroRotator);
	ULineTestComponent* Line = NewObject<ULineTestComponent>(Holder);
	Line->SetupAttachment(Holder->GetRootComponent());
	Line->RegisterComponent();

	FHostRenderView View = TopDown();
	View.bDrawEditorPrimitives = true;
	FHostRenderResult Result;
	FHostRenderer::Render(*World, View, Result);
	// The line runs along X through the middle: up the picture's centre column.
	EXPECT_TRUE(Result.LitColor[PixelAt(Result, 32, 30)].Equals(FLinearColor::Red, 1e-3));
	EXPECT_FALSE(Result.LitColor[PixelAt(Result, 32, 5)].Equals(FLinearColor::Red, 1e-3));
	EXPECT_EQ(Line->ProxiesMade, 1);

	// The proxy is made again only once the render state was marked dirty.
	FHostRenderer::Render(*World, View, Result);
	EXPECT_EQ(Line->ProxiesMade, 1);
	Line->MarkRenderStateDirty();
	FHostRenderer::Render(*World, View, Result);
	EXPECT_EQ(Line->ProxiesMade, 2);

	// Under the floor the line is hidden; a plain view draws no lines at all.
	Holder->SetActorLocation(FVector(0, 0, -50));
	FHostRenderer::Render(*World, View, Result);
	EXPECT_FALSE(Result.LitColor[PixelAt(Result, 32, 30)].Equals(FLinearColor::Red, 1e-3));
	Holder->SetActorLocation(FVector(0, 0, 10));
	View.bDrawEditorPrimitives = false;
	FHostRenderer::Render(*World, View, Result);
	EXPECT_FALSE(Result.LitColor[PixelAt(Result, 32, 30)].Equals(FLinearColor::Red, 1e-3));
}

TEST_F(FWorldSceneTest, RendersAreTheSameOnEveryRunAndLitBySunAndSky)
{
	PlaceFloor();
	Place(TEXT("Sphere"), FVector(0, 0, 100), FRotator::ZeroRotator, FVector(2, 2, 2));
	FHostRenderView View;
	View.Location = FVector(-800, 0, 300);
	View.Rotation = FRotator(-15, 0, 0);
	View.Width = 96;
	View.Height = 64;
	FHostRenderResult First, Second;
	FHostRenderer::Render(*World, View, First);
	FHostRenderer::Render(*World, View, Second);
	EXPECT_EQ(First.LitColor, Second.LitColor);
	EXPECT_EQ(First.Depth, Second.Depth);
	EXPECT_EQ(First.ObjectIds, Second.ObjectIds);
	// Lit surfaces differ from their base colour; the sky is bright where nothing was hit.
	EXPECT_GT(FHostRenderer::AverageLuminance(First), 0.05f);
	EXPECT_NE(First.LitColor, First.BaseColor);
}
