// Line traces against the ray-traced world: known hits, collision settings, ignored actors,
// instances, keeping in step with the world, and many threads at once.

#include "Async/ParallelFor.h"
#include "CollisionQueryParams.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "PhysicsEngine/BodySetup.h"
#include "WorldTestFixture.h"

namespace
{
	const FCollisionQueryParams Complex(FName(TEXT("Test")), true);
} // namespace

TEST_F(FWorldSceneTest, ARayDownOntoTheFloorHitsItFacingUp)
{
	AStaticMeshActor* Floor = PlaceFloor();
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(120, -340, 500), FVector(120, -340, -500), ECC_Visibility,
	                                            Complex));
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetActor(), Floor);
	EXPECT_EQ(Hit.GetComponent(), Floor->GetStaticMeshComponent());
	EXPECT_EQ(Hit.Item, -1);
	EXPECT_TRUE(Hit.Location.Equals(FVector(120, -340, 0), 1e-2));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-4));
	EXPECT_NEAR(Hit.Distance, 500.0, 1e-2);
	EXPECT_NEAR(Hit.Time, 0.5, 1e-5);

	// Beside the floor, and for a trace of no length, nothing is hit, and nothing of the last hit is left.
	EXPECT_FALSE(
	    World->LineTraceSingleByChannel(Hit, FVector(2500, 0, 500), FVector(2500, 0, -500), ECC_Visibility, Complex));
	EXPECT_FALSE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetActor(), nullptr);
	EXPECT_EQ(Hit.GetComponent(), nullptr);
	EXPECT_EQ(Hit.FaceIndex, -1);
	EXPECT_EQ(Hit.Time, 1.0f);
	EXPECT_EQ(Hit.Location, FVector::ZeroVector);
	EXPECT_EQ(Hit.TraceStart, FVector(2500, 0, 500));
	EXPECT_EQ(Hit.TraceEnd, FVector(2500, 0, -500));
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 10), FVector(0, 0, 10), ECC_Visibility, Complex));
}

TEST_F(FWorldSceneTest, AHitIsPlacedAlikeWhateverTheTracesLength)
{
	PlaceFloor();
	// Traces start above the floor and end at or beyond it, with lengths on and either side of powers of two,
	// from under a centimetre to beyond the world's bounds.
	struct FCase
	{
		double Height;
		double Length;
	};
	const FCase Cases[] = {{250.0, 250.0}, {250.0, 255.99}, {250.0, 256.0}, {250.0, 256.01}, {250.0, 511.9},
	                       {250.0, 512.0}, {250.0, 4096.0}, {250.0, 1.0e6}, {250.0, 3.3e12}, {250.0, 1.0e20},
	                       {0.3, 0.3},     {0.3, 0.45},     {0.3, 0.5},     {0.3, 0.75},     {0.3, 1.0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Height << " cm above the floor, " << Case.Length << " cm long");
		const FVector Start(120, -340, Case.Height);
		FHitResult Hit;
		ASSERT_TRUE(
		    World->LineTraceSingleByChannel(Hit, Start, Start - FVector(0, 0, Case.Length), ECC_Visibility, Complex));
		EXPECT_NEAR(Hit.Distance, Case.Height, Case.Height * 1e-5);
		EXPECT_NEAR(Hit.Time, Case.Height / Case.Length, Case.Height / Case.Length * 1e-5);
		EXPECT_TRUE(Hit.Location.Equals(FVector(120, -340, 0), 1e-3));
		EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-4));
	}
	// A trace that stops short of the floor, even by a little, meets nothing.
	FHitResult Hit;
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(120, -340, 250), FVector(120, -340, 0.1), ECC_Visibility,
	                                             Complex));
}

TEST_F(FWorldSceneTest, ABoxIsHitOnTheFaceTowardsEachAxis)
{
	// A 2 m cube at (0, 0, 300), turned 90 degrees so that its rotation is exercised.
	AStaticMeshActor* Box = Place(TEXT("Cube"), FVector(0, 0, 300), FRotator(0, 90, 0), FVector(2, 2, 2));
	const FVector Centre(0, 0, 300);
	const FVector Axes[] = {FVector(1, 0, 0),  FVector(-1, 0, 0), FVector(0, 1, 0),
	                        FVector(0, -1, 0), FVector(0, 0, 1),  FVector(0, 0, -1)};
	for (const FVector& Axis : Axes)
	{
		for (const bool bTraceComplex : {true, false})
		{
			FHitResult Hit;
			const FCollisionQueryParams Params(NAME_None, bTraceComplex);
			ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Centre + Axis * 1000, Centre, ECC_Visibility, Params));
			EXPECT_EQ(Hit.GetActor(), Box);
			EXPECT_TRUE(Hit.Location.Equals(Centre + Axis * 100, 1e-2));
			EXPECT_TRUE(Hit.ImpactNormal.Equals(Axis, 1e-4));
		}
	}
}

TEST_F(FWorldSceneTest, CollisionSettingsAndIgnoredActorsDecideWhatBlocks)
{
	PlaceFloor();
	AStaticMeshActor* Box = Place(TEXT("Cube"), FVector(0, 0, 50));
	const FVector Start(0, 0, 1000), End(0, 0, -10);
	FHitResult Hit;

	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_EQ(Hit.GetActor(), Box);
	EXPECT_NEAR(Hit.Location.Z, 100.0, 1e-2);

	// Ignoring the box, or only its component, lets the floor below block; ignoring an actor that
	// has nothing in the scene changes nothing.
	FCollisionQueryParams IgnoreBox(NAME_None, true, Box);
	FCollisionQueryParams IgnoreBoxMesh(NAME_None, true);
	IgnoreBoxMesh.AddIgnoredComponent(Box->GetStaticMeshComponent());
	FCollisionQueryParams IgnoreEmpty(NAME_None, true, World->SpawnActor<AActor>());
	for (const FCollisionQueryParams* Params : {&IgnoreBox, &IgnoreBoxMesh, &IgnoreEmpty})
	{
		ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, *Params));
		EXPECT_EQ(Hit.GetActor() == Box, Params == &IgnoreEmpty);
		EXPECT_NEAR(Hit.Location.Z, Params == &IgnoreEmpty ? 100.0 : 0.0, 1e-2);
	}

	UStaticMeshComponent* Mesh = Box->GetStaticMeshComponent();
	Mesh->SetCollisionResponseToChannel(ECC_Visibility, ECR_Ignore);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-2);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Camera, Complex));
	EXPECT_EQ(Hit.GetActor(), Box);

	Mesh->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
	Mesh->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_NEAR(Hit.Location.Z, 0.0, 1e-2);
}

TEST_F(FWorldSceneTest, TraceFlagsChooseBetweenSimpleShapesAndTriangles)
{
	// A mesh of its own whose body has no simple shapes: only triangle collision can hit it.
	AStaticMeshActor* Actor = Place(TEXT("Cube"), FVector(0, 0, 0));
	UStaticMesh* Mesh = FHostStaticMeshes::MakeMesh(Actor, EHostMeshShape::Cube, FVector(100, 100, 100));
	Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	UBodySetup* Body = Mesh->GetBodySetup();
	const FVector Start(0, 0, 500), End(0, 0, -500);
	FHitResult Hit;

	struct FCase
	{
		ECollisionTraceFlag Flag;
		bool bComplexHits;
		bool bSimpleHits;
	};
	const FCase Cases[] = {
	    {CTF_UseSimpleAndComplex, true, false},
	    {CTF_UseSimpleAsComplex, false, false},
	    {CTF_UseComplexAsSimple, true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Flag));
		Body->CollisionTraceFlag = Case.Flag;
		Body->InvalidatePhysicsData();
		Body->CreatePhysicsMeshes();
		EXPECT_EQ(
		    World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams(NAME_None, true)),
		    Case.bComplexHits);
		EXPECT_EQ(
		    World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams(NAME_None, false)),
		    Case.bSimpleHits);
	}

	// A flag changed without cooking the body again does not reach queries yet.
	Body->CollisionTraceFlag = CTF_UseSimpleAsComplex;
	EXPECT_TRUE(
	    World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, FCollisionQueryParams(NAME_None, false)));
}

TEST_F(FWorldSceneTest, TracesFollowSpawnsMovesAndDestruction)
{
	const FVector Start(500, 0, 1000), End(500, 0, -1000);
	FHitResult Hit;
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));

	AStaticMeshActor* Box = Place(TEXT("Cube"), FVector(0, 0, 0));
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	Box->SetActorLocation(FVector(500, 0, 0));
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_NEAR(Hit.Location.Z, 50.0, 1e-2);
	Box->SetActorScale3D(FVector(1, 1, 4));
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_NEAR(Hit.Location.Z, 200.0, 1e-2);
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(0, 0, 1), 1e-4));
	// Turned about X, the same top face is met again and its normal turns with it.
	Box->SetActorRotation(FRotator(0, 0, 10));
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
	EXPECT_NEAR(Hit.ImpactNormal.Z, FMath::Cos(FMath::DegreesToRadians(10.0)), 1e-4);
	EXPECT_NEAR(FMath::Abs(Hit.ImpactNormal.Y), FMath::Sin(FMath::DegreesToRadians(10.0)), 1e-4);

	// Hidden actors still collide, as in the engine.
	Box->SetIsTemporarilyHiddenInEditor(true);
	EXPECT_TRUE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));

	Box->Destroy();
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility, Complex));
}

TEST_F(FWorldSceneTest, AnInstancedMeshNamesTheInstanceItHit)
{
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Actor);
	Instances->SetupAttachment(Actor->GetRootComponent());
	Instances->RegisterComponent();
	Instances->SetStaticMesh(FHostStaticMeshes::GetBasicShape(TEXT("Cube")));
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Instances->AddInstance(FTransform(FVector(Index * 300.0, 0, 0)));
	}
	FHitResult Hit;
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector(600, 0, 500), FVector(600, 0, -500), ECC_Visibility, Complex));
	EXPECT_EQ(Hit.GetComponent(), Instances);
	EXPECT_EQ(Hit.Item, 2);

	Instances->UpdateInstanceTransform(0, FTransform(FVector(600, 0, 100)));
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector(600, 0, 500), FVector(600, 0, -500), ECC_Visibility, Complex));
	EXPECT_EQ(Hit.Item, 0);
	EXPECT_NEAR(Hit.Location.Z, 150.0, 1e-2);

	Instances->RemoveInstance(0);
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector(600, 0, 500), FVector(600, 0, -500), ECC_Visibility, Complex));
	EXPECT_EQ(Hit.Item, 1);
}

TEST_F(FWorldSceneTest, TracesFromManyThreadsAgreeWithTracesFromOne)
{
	PlaceFloor();
	AStaticMeshActor* Sphere = Place(TEXT("Sphere"), FVector(0, 0, 100), FRotator::ZeroRotator, FVector(3, 3, 3));
	constexpr int32 Side = 128;
	auto TraceAt = [&](int32 Index, FHitResult& Hit)
	{
		const FVector Start(-300 + 600.0 * (Index % Side) / Side, -300 + 600.0 * (Index / Side) / Side, 1000);
		FCollisionQueryParams Params(NAME_None, true);
		return World->LineTraceSingleByChannel(Hit, Start, Start - FVector(0, 0, 2000), ECC_Visibility, Params);
	};
	// Where each trace stopped and the normal it reports, to the bit.
	auto Outcome = [](bool bHit, const FHitResult& Hit)
	{
		return bHit ? FVector4(Hit.Location.Z, Hit.ImpactNormal.X, Hit.ImpactNormal.Y, Hit.ImpactNormal.Z)
		            : FVector4(-1, 0, 0, 0);
	};
	TArray<FVector4> Serial, Parallel;
	Serial.SetNumZeroed(Side * Side);
	Parallel.SetNumZeroed(Side * Side);
	TArray<uint8> ParallelSphere;
	ParallelSphere.SetNumZeroed(Side * Side);
	for (int32 Index = 0; Index < Side * Side; ++Index)
	{
		FHitResult Hit;
		const bool bHit = TraceAt(Index, Hit);
		Serial[Index] = Outcome(bHit, Hit);
	}
	ParallelFor(Side * Side,
	            [&](int32 Index)
	            {
		            FHitResult Hit;
		            const bool bHit = TraceAt(Index, Hit);
		            Parallel[Index] = Outcome(bHit, Hit);
		            ParallelSphere[Index] = Hit.GetActor() == Sphere;
	            });
	EXPECT_TRUE(Serial == Parallel);
	int32 SphereHits = 0;
	for (uint8 Value : ParallelSphere)
	{
		SphereHits += Value;
	}
	// The sphere's shadow covers about pi * 150^2 of the 600 x 600 cm square.
	EXPECT_NEAR(SphereHits / double(Side * Side), UE_PI * 150 * 150 / (600.0 * 600.0), 0.02);
}

TEST_F(FWorldSceneTest, AComplexTraceReportsTheFacesOwnNormalSoABackFaceShows)
{
	// From inside a 2 m cube, the +X face is met from behind: its normal points along the ray.
	Place(TEXT("Cube"), FVector::ZeroVector, FRotator::ZeroRotator, FVector(2, 2, 2));
	FHitResult Hit;
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector::ZeroVector, FVector(1000, 0, 0), ECC_Visibility, Complex));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(1, 0, 0), 1e-4));
	// From outside, the same face faces the ray.
	ASSERT_TRUE(
	    World->LineTraceSingleByChannel(Hit, FVector(1000, 0, 0), FVector::ZeroVector, ECC_Visibility, Complex));
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(1, 0, 0), 1e-4));
}
