// Components: transforms through attachment, visibility passed down, collision settings and
// profiles, body setups' trace flags, static meshes and splines.

#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Host/HostMaterials.h"
#include "Host/HostObjects.h"
#include "Host/HostPhysicsSettings.h"
#include "Host/HostStaticMeshes.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	class FComponentTest : public testing::Test
	{
	protected:
		void SetUp() override { Outer = CreatePackage(nullptr); }
		void TearDown() override
		{
			FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseSimpleAndComplex);
			Outer->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		template <class T> T* Make() { return NewObject<T>(Outer); }

		UPackage* Outer = nullptr;
	};
} // namespace

TEST_F(FComponentTest, WorldTransformFollowsTheParentChainAndAttachRulesKeepWhatTheySay)
{
	USceneComponent* Parent = Make<USceneComponent>();
	Parent->SetRelativeTransform(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2)));
	USceneComponent* Child = Make<USceneComponent>();
	Child->SetRelativeLocation(FVector(10, 0, 0));

	struct FCase
	{
		const char* Name;
		FAttachmentTransformRules Rules;
		FVector ExpectedWorld;
	};
	const FCase Cases[] = {
	    // Keeping the world place: the child stays at (10, 0, 0).
	    {"keep world", FAttachmentTransformRules::KeepWorldTransform, FVector(10, 0, 0)},
	    // Keeping the relative place: (10, 0, 0) is scaled by 2, turned 90 degrees, moved by 100.
	    {"keep relative", FAttachmentTransformRules::KeepRelativeTransform, FVector(100, 20, 0)},
	    {"snap", FAttachmentTransformRules::SnapToTargetIncludingScale, FVector(100, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		Child->DetachFromComponent(FDetachmentTransformRules::KeepRelativeTransform);
		Child->SetRelativeTransform(FTransform(FVector(10, 0, 0)));
		ASSERT_TRUE(Child->AttachToComponent(Parent, Case.Rules)) << Case.Name;
		EXPECT_TRUE(Child->GetComponentLocation().Equals(Case.ExpectedWorld, 1e-6)) << Case.Name;
		EXPECT_EQ(Child->GetAttachParent(), Parent) << Case.Name;
	}

	// Moving the child in world space goes through the parent's transform.
	Child->SetWorldLocation(FVector(100, 40, 0));
	EXPECT_TRUE(Child->GetRelativeLocation().Equals(FVector(20, 0, 0), 1e-6));
	// A parent cannot be attached below its child.
	EXPECT_FALSE(Parent->AttachToComponent(Child, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_EQ(Parent->GetAttachChildren().Num(), 1);
}

TEST_F(FComponentTest, VisibilityAndHiddenInGamePassDownOnlyWhenAsked)
{
	USceneComponent* Root = Make<USceneComponent>();
	USceneComponent* Child = Make<USceneComponent>();
	USceneComponent* GrandChild = Make<USceneComponent>();
	Child->SetupAttachment(Root);
	GrandChild->SetupAttachment(Child);

	Root->SetVisibility(false);
	EXPECT_FALSE(Root->IsVisible());
	EXPECT_TRUE(GrandChild->IsVisible());
	Root->SetVisibility(false, true);
	EXPECT_FALSE(GrandChild->IsVisible());
	Child->SetHiddenInGame(true, true);
	EXPECT_FALSE(Root->bHiddenInGame);
	EXPECT_TRUE(GrandChild->bHiddenInGame);
}

TEST_F(FComponentTest, CollisionProfilesAndSingleChangesSetModeAndResponses)
{
	struct FCase
	{
		const TCHAR* Profile;
		ECollisionEnabled::Type Mode;
		ECollisionResponse Visibility;
	};
	const FCase Cases[] = {
	    {TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECR_Ignore},
	    {TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECR_Block},
	    {TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECR_Overlap},
	};
	UStaticMeshComponent* Component = Make<UStaticMeshComponent>();
	for (const FCase& Case : Cases)
	{
		Component->SetCollisionProfileName(FName(Case.Profile));
		EXPECT_EQ(Component->GetCollisionProfileName(), FName(Case.Profile));
		EXPECT_EQ(Component->GetCollisionEnabled(), Case.Mode) << Case.Profile;
		EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Visibility), Case.Visibility) << Case.Profile;
	}

	Component->SetCollisionResponseToChannel(ECC_Visibility, ECR_Block);
	EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);
	EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Camera), ECR_Overlap);
	EXPECT_EQ(Component->GetCollisionProfileName(), FName(TEXT("Custom")));
	Component->SetCollisionEnabled(ECollisionEnabled::ProbeOnly);
	EXPECT_EQ(Component->GetCollisionEnabled(), ECollisionEnabled::ProbeOnly);
}

TEST_F(FComponentTest, BodySetupDefersToTheProjectDefaultOnlyWhenAskedTo)
{
	UBodySetup* BodySetup = Make<UBodySetup>();
	EXPECT_EQ(BodySetup->CollisionTraceFlag, CTF_UseDefault);
	EXPECT_EQ(BodySetup->GetCollisionTraceFlag(), CTF_UseSimpleAndComplex);
	FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseSimpleAsComplex);
	EXPECT_EQ(BodySetup->GetCollisionTraceFlag(), CTF_UseSimpleAsComplex);
	FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseDefault);
	EXPECT_EQ(BodySetup->GetCollisionTraceFlag(), CTF_UseSimpleAsComplex);
	BodySetup->CollisionTraceFlag = CTF_UseComplexAsSimple;
	EXPECT_EQ(BodySetup->GetCollisionTraceFlag(), CTF_UseComplexAsSimple);

	BodySetup->CreatePhysicsMeshes();
	EXPECT_EQ(BodySetup->GetCookedTraceFlag(), CTF_UseComplexAsSimple);
	BodySetup->InvalidatePhysicsData();
	EXPECT_FALSE(BodySetup->HasCreatedPhysicsMeshes());
}

TEST_F(FComponentTest, BasicShapesAreFoundByPathWithSimpleCollision)
{
	FHostStaticMeshes::EnsureBasicShapes();
	for (const TCHAR* Name : {TEXT("Cube"), TEXT("Sphere"), TEXT("Cylinder"), TEXT("Cone"), TEXT("Plane")})
	{
		const FString Path = FString::Printf(TEXT("/Engine/BasicShapes/%s.%s"), Name, Name);
		UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *Path);
		ASSERT_NE(Mesh, nullptr) << TCHAR_TO_UTF8(Name);
		ASSERT_NE(Mesh->GetBodySetup(), nullptr);
		EXPECT_EQ(Mesh->GetBodySetup()->AggGeom.GetElementCount(), 1) << TCHAR_TO_UTF8(Name);
	}
	EXPECT_EQ(FHostStaticMeshes::GetBasicShape(TEXT("Torus")), nullptr);
}

TEST_F(FComponentTest, StaticMeshComponentTakesBoundsMaterialsAndBodyFromItsMesh)
{
	UStaticMesh* Mesh = FHostStaticMeshes::MakeMesh(Outer, EHostMeshShape::Cube, FVector(100, 100, 100));
	UMaterialInterface* MeshMaterial = FHostMaterials::MakeColorMaterial(Outer, FLinearColor::White);
	Mesh->SetMaterial(0, MeshMaterial);
	UStaticMeshComponent* Component = Make<UStaticMeshComponent>();
	EXPECT_EQ(Component->GetBodySetup(), nullptr);
	Component->SetRelativeTransform(FTransform(FRotator::ZeroRotator, FVector(0, 0, 50), FVector(2, 1, 1)));
	EXPECT_TRUE(Component->SetStaticMesh(Mesh));
	EXPECT_FALSE(Component->SetStaticMesh(Mesh));
	EXPECT_EQ(Component->GetBodySetup(), Mesh->GetBodySetup());
	EXPECT_TRUE(Component->Bounds.BoxExtent.Equals(FVector(100, 50, 50)));
	EXPECT_TRUE(Component->Bounds.Origin.Equals(FVector(0, 0, 50)));

	EXPECT_EQ(Component->GetMaterial(0), MeshMaterial);
	UMaterialInterface* Red = FHostMaterials::MakeColorMaterial(Outer, FLinearColor(1, 0, 0, 1));
	Component->SetMaterial(0, Red);
	EXPECT_EQ(Component->GetMaterial(0), Red);
	EXPECT_EQ(FHostMaterials::GetBaseColor(Component->GetMaterial(0)), FLinearColor(1, 0, 0, 1));
}

TEST_F(FComponentTest, SplineLengthAndDistancesFollowThePath)
{
	USplineComponent* Spline = Make<USplineComponent>();
	Spline->SetRelativeLocation(FVector(0, 0, 100));
	Spline->SetSplinePoints({FVector(0, -400, 0), FVector(0, 0, 0), FVector(0, 400, 0)}, ESplineCoordinateSpace::Local);
	ASSERT_EQ(Spline->GetNumberOfSplinePoints(), 3);
	EXPECT_NEAR(Spline->GetSplineLength(), 800.0, 0.01);
	EXPECT_TRUE(Spline->GetLocationAtDistanceAlongSpline(400.0f, ESplineCoordinateSpace::World)
	                .Equals(FVector(0, 0, 100), 0.01));
	EXPECT_TRUE(Spline->GetLocationAtDistanceAlongSpline(200.0f, ESplineCoordinateSpace::Local)
	                .Equals(FVector(0, -200, 0), 0.5));
	// Distances past either end stay on the path.
	EXPECT_TRUE(Spline->GetLocationAtDistanceAlongSpline(5000.0f, ESplineCoordinateSpace::Local)
	                .Equals(FVector(0, 400, 0), 0.01));

	// Moving the middle point bends the path, which makes it longer.
	Spline->SetLocationAtSplinePoint(1, FVector(300, 0, 100), ESplineCoordinateSpace::World);
	EXPECT_TRUE(Spline->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::Local).Equals(FVector(300, 0, 0)));
	EXPECT_GT(Spline->GetSplineLength(), 1000.0f);
	EXPECT_TRUE(Spline->GetLocationAtDistanceAlongSpline(0.0f, ESplineCoordinateSpace::World)
	                .Equals(FVector(0, -400, 100), 0.01));

	Spline->ClearSplinePoints();
	EXPECT_EQ(Spline->GetSplineLength(), 0.0f);
}
