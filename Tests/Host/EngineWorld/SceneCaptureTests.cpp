// Scene captures into render targets: base colour and depth, hidden actors, 8-bit and half-float reads.

#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "WorldTestFixture.h"

namespace
{
	// The capture stands 10 m above the origin, looking straight down with an orthographic view 20
	// m wide. Because it does not capture every frame, the target changes only when CaptureScene
	// is called.
	ASceneCapture2D* TopDownCapture(UWorld* World, UTextureRenderTarget2D* Target, ESceneCaptureSource Source)
	{
		ASceneCapture2D* Capture = World->SpawnActor<ASceneCapture2D>(FVector(0, 0, 1000), FRotator(-90, 0, 0));
		USceneCaptureComponent2D* Component = Capture->GetCaptureComponent2D();
		Component->TextureTarget = Target;
		Component->ProjectionType = ECameraProjectionMode::Orthographic;
		Component->OrthoWidth = 2000;
		Component->CaptureSource = Source;
		Component->bCaptureEveryFrame = false;
		return Capture;
	}
} // namespace

TEST_F(FWorldSceneTest, ABaseColourCaptureReadsBackAsSRGBBytesWithoutHiddenActors)
{
	PlaceFloor(FLinearColor(0.5f, 0.5f, 0.5f));
	// At scale (4, 4, 1) the cube is 400 cm square. With 2000 cm across 32 pixels (62.5 cm each),
	// it covers about six pixels around the centre pixel (16, 16).
	AStaticMeshActor* Red =
	    Place(TEXT("Cube"), FVector(0, 0, 50), FRotator::ZeroRotator, FVector(4, 4, 1), FLinearColor(1.0f, 0.0f, 0.0f));
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->RenderTargetFormat = RTF_RGBA8;
	Target->InitAutoFormat(32, 32);
	Target->UpdateResourceImmediate(true);
	ASceneCapture2D* Capture = TopDownCapture(World, Target, SCS_BaseColor);
	Capture->GetCaptureComponent2D()->CaptureScene();

	TArray<FColor> Pixels;
	ASSERT_TRUE(Target->GameThread_GetRenderTargetResource()->ReadPixels(Pixels));
	ASSERT_EQ(Pixels.Num(), 32 * 32);
	// Pixels are row-major, so index 16 * 32 + 16 is column 16 of row 16. The target holds sRGB
	// bytes: linear red 1.0 stays 255, but linear grey 0.5 becomes its sRGB byte value rather than
	// 128.
	EXPECT_EQ(Pixels[16 * 32 + 16], FColor(255, 0, 0, 255));
	// The centre of pixel (2, 2) lies about 844 cm from the origin on each axis. That is outside
	// the cube but on the 4000 cm floor.
	EXPECT_EQ(Pixels[2 * 32 + 2], FLinearColor(0.5f, 0.5f, 0.5f).ToFColorSRGB());

	// With the cube hidden, the same centre pixel shows the floor beneath it.
	Capture->GetCaptureComponent2D()->HiddenActors.Add(Red);
	Capture->GetCaptureComponent2D()->CaptureScene();
	ASSERT_TRUE(Target->GameThread_GetRenderTargetResource()->ReadPixels(Pixels));
	EXPECT_EQ(Pixels[16 * 32 + 16], FLinearColor(0.5f, 0.5f, 0.5f).ToFColorSRGB());

	Target->ReleaseResource();
	EXPECT_EQ(Target->GameThread_GetRenderTargetResource(), nullptr);
}

TEST_F(FWorldSceneTest, ADepthCaptureIntoAHalfFloatTargetHoldsCentimetres)
{
	PlaceFloor();
	// At scale 2 the cube is 200 cm tall and centred at Z 100, so its top is at Z 200. From 1000
	// cm up, that gives a depth of 800 at the centre and 1000 on the floor at the corner.
	Place(TEXT("Cube"), FVector(0, 0, 100), FRotator::ZeroRotator, FVector(2, 2, 2));
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	Target->InitCustomFormat(16, 16, PF_FloatRGBA, true);
	Target->UpdateResourceImmediate(true);
	ASceneCapture2D* Capture = TopDownCapture(World, Target, SCS_SceneDepth);
	Capture->GetCaptureComponent2D()->CaptureScene();

	TArray<FFloat16Color> Pixels;
	ASSERT_TRUE(Target->GameThread_GetRenderTargetResource()->ReadFloat16Pixels(Pixels));
	// A 16 x 16 target gives 256 half-float pixels. Depth is read from the red channel. Pixel (8,
	// 8) lies 62.5 cm from the centre, so it is on the cube's top.
	ASSERT_EQ(Pixels.Num(), 256);
	EXPECT_NEAR(Pixels[8 * 16 + 8].R.GetFloat(), 800.0f, 1.0f);
	EXPECT_NEAR(Pixels[0].R.GetFloat(), 1000.0f, 1.0f);
}
