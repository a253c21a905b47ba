// A level with hostile numbers in it: traces from or to points that are not finite or far outside the world,
// props whose transform is zero, not finite or outside the world, and captures from such points. None of it may
// reach the ray tracer, which aborts on such rays: the world answers "no hit" and leaves those props out.

#include "CollisionQueryParams.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "WorldTestFixture.h"

#include <limits>
#include <string>

namespace
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	const FCollisionQueryParams Complex(FName(TEXT("Test")), true);

	std::string Text(const FVector& V)
	{
		return "(" + std::to_string(V.X) + ", " + std::to_string(V.Y) + ", " + std::to_string(V.Z) + ")";
	}

	/** An 8 x 8 base-colour capture straight down from Location, 20 m across; the centre pixel. */
	FColor CaptureDown(UWorld* World, const FVector& Location)
	{
		UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
		Target->RenderTargetFormat = RTF_RGBA8;
		Target->InitAutoFormat(8, 8);
		Target->UpdateResourceImmediate(true);
		ASceneCapture2D* Capture = World->SpawnActor<ASceneCapture2D>(Location, FRotator(-90, 0, 0));
		USceneCaptureComponent2D* Component = Capture->GetCaptureComponent2D();
		Component->TextureTarget = Target;
		Component->ProjectionType = ECameraProjectionMode::Orthographic;
		Component->OrthoWidth = 2000;
		Component->CaptureSource = SCS_BaseColor;
		Component->bCaptureEveryFrame = false;
		Component->CaptureScene();
		TArray<FColor> Pixels;
		const bool bRead = Target->GameThread_GetRenderTargetResource()->ReadPixels(Pixels) && Pixels.Num() == 64;
		Capture->Destroy();
		return bRead ? Pixels[4 * 8 + 4] : FColor(1, 2, 3, 4);
	}
} // namespace

TEST_F(FWorldSceneTest, TracesFromOrToPointsThatAreNotFiniteHitNothing)
{
	PlaceFloor();
	const FVector Above(0, 0, 500), Below(0, 0, -500);
	const TPair<FVector, FVector> Cases[] = {
	    {FVector(NaN, 0, 500), Below},
	    {Above, FVector(0, NaN, -500)},
	    {FVector(Inf, 0, 500), Below},
	    {Above, FVector(0, 0, -Inf)},
	    // Finite as doubles, but beyond what the tracer's single precision holds.
	    {FVector(0, 0, 1e39), Below},
	    {Above, FVector(0, -1e39, -500)},
	    {FVector(1e300, 1e300, 0), FVector(-1e300, -1e300, 0)},
	    // Finite in single precision, but far beyond the world's bounds.
	    {FVector(1e30, 1e30, 500), FVector(1e30, 1e30, -500)},
	    {FVector(0, 0, 1e20), Below},
	};
	for (const TPair<FVector, FVector>& Case : Cases)
	{
		FHitResult Hit;
		EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Case.Key, Case.Value, ECC_Visibility, Complex))
		    << Text(Case.Key) << " -> " << Text(Case.Value);
		EXPECT_FALSE(Hit.bBlockingHit);
	}
	FHitResult Hit;
	EXPECT_TRUE(World->LineTraceSingleByChannel(Hit, Above, Below, ECC_Visibility, Complex))
	    << "the floor is still hit";
}

TEST_F(FWorldSceneTest, PropsWithAZeroOrNonFiniteTransformAreNeitherHitNorDrawn)
{
	PlaceFloor(FLinearColor(0, 0, 1));
	const struct
	{
		const char* Name;
		FVector Location;
		FVector Scale;
	} Cases[] = {
	    {"scale 0", FVector(0, 0, 100), FVector(0, 0, 0)},
	    {"flat on one axis", FVector(0, 0, 100), FVector(4, 0, 4)},
	    {"flat under the trace", FVector(0, 0, 100), FVector(4, 4, 0)},
	    {"scale NaN", FVector(0, 0, 100), FVector(NaN, 4, 4)},
	    {"scale infinite", FVector(0, 0, 100), FVector(4, 4, Inf)},
	    {"location NaN", FVector(NaN, 0, 100), FVector(4, 4, 4)},
	    {"location infinite", FVector(0, Inf, 100), FVector(4, 4, 4)},
	    {"location beyond single precision", FVector(1e39, 0, 100), FVector(4, 4, 4)},
	    {"location beyond the world", FVector(1e30, 0, 100), FVector(4, 4, 4)},
	    {"scale too small to invert", FVector(0, 0, 100), FVector(1e-20, 1e-20, 1e-20)},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AStaticMeshActor* Prop =
		    Place(TEXT("Cube"), FVector(0, 0, 100), FRotator::ZeroRotator, FVector(4, 4, 4), FLinearColor(1, 0, 0));
		Prop->SetActorScale3D(Case.Scale);
		Prop->SetActorLocation(Case.Location);
		FHitResult Hit;
		ASSERT_TRUE(
		    World->LineTraceSingleByChannel(Hit, FVector(0, 0, 500), FVector(0, 0, -500), ECC_Visibility, Complex));
		EXPECT_NE(Hit.GetActor(), Prop);
		EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-2) << "the floor below is hit";
		EXPECT_EQ(CaptureDown(World, FVector(0, 0, 1000)), FColor(0, 0, 255, 255)) << "the floor below is drawn";
		Prop->Destroy();
	}

	// An instance of zero scale is left out; its neighbours are still hit.
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Actor);
	Instances->SetupAttachment(Actor->GetRootComponent());
	Instances->RegisterComponent();
	Instances->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
	Instances->AddInstance(FTransform(FRotator::ZeroRotator, FVector(0, 0, 100), FVector::ZeroVector));
	Instances->AddInstance(FTransform(FVector(300, 0, 100)));
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 500), FVector(0, 0, -500), ECC_Visibility, Complex));
	EXPECT_NE(Hit.GetComponent(), Instances);
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector(300, 0, 500), FVector(300, 0, -500), ECC_Visibility, Complex));
	EXPECT_EQ(Hit.Item, 1);
}

TEST_F(FWorldSceneTest, CapturesFromPointsThatAreNotFiniteDrawNothing)
{
	PlaceFloor(FLinearColor(0, 0, 1));
	for (const FVector& Location : {FVector(NaN, 0, 1000), FVector(0, 0, Inf), FVector(-Inf, Inf, 0),
	                                FVector(1e30, 1e30, 0), FVector(1e39, 0, 1000)})
	{
		const FColor Centre = CaptureDown(World, Location);
		EXPECT_NE(Centre, FColor(0, 0, 255, 255)) << Text(Location);
		EXPECT_NE(Centre, FColor(1, 2, 3, 4)) << "the capture still reads back: " << Text(Location);
	}
	EXPECT_EQ(CaptureDown(World, FVector(0, 0, 1000)), FColor(0, 0, 255, 255));
}
