// The scoped collision enabler: what it changes while it lives, what it leaves alone, and that it
// restores exactly what it changed.

#include "ActorsTestSupport.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPhysicsSettings.h"
#include "Host/HostReflection.h"
#include "Host/HostStaticMeshes.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Core/OstraScopedCollisionEnabler.h"
#include "PhysicsEngine/BodySetup.h"

namespace
{
	/** A level prop whose class name starts like the plug-in's own classes. */
	class AOstraLookalikeProp : public AStaticMeshActor
	{
		HOST_DECLARE_CLASS(AOstraLookalikeProp, AStaticMeshActor)
	};

	// The class is registered in the tests' script package under the OstraLookalikeProp name,
	// through a file-scope registration object, so StaticClass can be spawned from the fixture.
	void RegisterLookalike(FHostPackageBuilder& Package)
	{
		Package.Class<AOstraLookalikeProp>(TEXT("OstraLookalikeProp"));
	}
	FHostTypeRegistration GRegisterLookalike(TEXT("/Script/OstraActorsTests"), &RegisterLookalike);

	// This is the single LogTemp line the enabler writes when it starts. It gives the number of
	// components it enabled and the number of meshes it recooked with complex collision.
	FString SummaryLine(int32 Components, int32 Meshes)
	{
		return FString::Printf(
		    TEXT("Ostra: scoped collision — enabled %d components, cooked complex collision for %d meshes."),
		    Components, Meshes);
	}

	class FOstraCollisionEnablerTest : public OstraActorsTest::ProjectTest
	{
	protected:
		// Each test gets a fresh world and the engine's basic cube mesh.
		void SetUp() override
		{
			ProjectTest::SetUp();
			World = NewWorld();
			Cube = FHostStaticMeshes::GetBasicShape(TEXT("Cube"));
		}
		// The project's trace flag is put back to simple and complex, because some tests change
		// it.
		void TearDown() override
		{
			FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseSimpleAndComplex);
			ProjectTest::TearDown();
		}

		/** A mesh actor with the given collision settings. */
		UStaticMeshComponent* AddProp(UStaticMesh* Mesh, ECollisionEnabled::Type Mode, ECollisionResponse Visibility,
		                              UClass* Class = AStaticMeshActor::StaticClass())
		{
			// The cast needs Class to derive from AStaticMeshActor; the spawn passes no transform.
			AStaticMeshActor* Actor = Cast<AStaticMeshActor>(World->SpawnActor(Class, (const FTransform*)nullptr));
			UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
			Component->SetStaticMesh(Mesh);
			Component->SetCollisionEnabled(Mode);
			Component->SetCollisionResponseToChannel(ECC_Visibility, Visibility);
			return Component;
		}

		/** A mesh without simple shapes whose stored trace flag is Flag. */
		UStaticMesh* MeshWithoutSimpleShapes(ECollisionTraceFlag Flag)
		{
			UStaticMesh* Mesh = FHostStaticMeshes::MakeMesh(World, EHostMeshShape::Cube, FVector(100, 100, 100));
			// The flag is written straight onto the body setup, so the mesh keeps it until a cook
			// reads it.
			Mesh->GetBodySetup()->CollisionTraceFlag = Flag;
			return Mesh;
		}

		UWorld* World = nullptr;
		UStaticMesh* Cube = nullptr;
	};
} // namespace

// For the scope's lifetime, each visible component answers queries and blocks the Visibility
// channel. When the scope ends, the component's original mode and response come back.
TEST_F(FOstraCollisionEnablerTest, ComponentsAnswerVisibilityQueriesDuringTheScopeAndGetTheirSettingsBack)
{
	struct FCase
	{
		const char* Name;
		ECollisionEnabled::Type Mode;
		ECollisionResponse Response;
		ECollisionEnabled::Type ModeDuring;
	};
	// Query is added to the mode only where it is missing: NoCollision becomes QueryOnly and
	// PhysicsOnly becomes QueryAndPhysics. The probe modes and QueryOnly already answer queries,
	// so their mode stays as it is.
	const FCase Cases[] = {
	    {"no collision", ECollisionEnabled::NoCollision, ECR_Ignore, ECollisionEnabled::QueryOnly},
	    {"physics only", ECollisionEnabled::PhysicsOnly, ECR_Ignore, ECollisionEnabled::QueryAndPhysics},
	    {"probe only", ECollisionEnabled::ProbeOnly, ECR_Overlap, ECollisionEnabled::ProbeOnly},
	    {"query and probe", ECollisionEnabled::QueryAndProbe, ECR_Ignore, ECollisionEnabled::QueryAndProbe},
	    {"query overlapping", ECollisionEnabled::QueryOnly, ECR_Overlap, ECollisionEnabled::QueryOnly},
	    {"already blocking", ECollisionEnabled::QueryAndPhysics, ECR_Block, ECollisionEnabled::QueryAndPhysics},
	};
	TArray<UStaticMeshComponent*> Components;
	for (const FCase& Case : Cases)
	{
		Components.Add(AddProp(Cube, Case.Mode, Case.Response));
	}

	FHostLogCapture Capture;
	{
		// The enabler's work happens in its constructor; the closing brace of this block ends the
		// scope and runs the restore.
		FOstraScopedCollisionEnabler Enabler(World);
		for (int32 Index = 0; Index < Components.Num(); ++Index)
		{
			SCOPED_TRACE(Cases[Index].Name);
			EXPECT_EQ(Components[Index]->GetCollisionEnabled(), Cases[Index].ModeDuring);
			EXPECT_EQ(Components[Index]->GetCollisionResponseToChannel(ECC_Visibility), ECR_Block);
			// Other channels are not touched.
			EXPECT_EQ(Components[Index]->GetCollisionResponseToChannel(ECC_Camera), ECR_Block);
		}
		// Five of the six are counted. The already-blocking query component needed no change,
		// while the two probe rows and the overlapping query row count because their Visibility
		// response changed. The cube needed no recook.
		EXPECT_EQ(Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Log), (TArray<FString>{SummaryLine(5, 0)}));
	}
	for (int32 Index = 0; Index < Components.Num(); ++Index)
	{
		SCOPED_TRACE(Cases[Index].Name);
		// After the scope, every component has its own mode and Visibility response again.
		EXPECT_EQ(Components[Index]->GetCollisionEnabled(), Cases[Index].Mode);
		EXPECT_EQ(Components[Index]->GetCollisionResponseToChannel(ECC_Visibility), Cases[Index].Response);
	}
	// Restoring writes no message.
	EXPECT_EQ(Capture.Count(TEXT("LogTemp")), 1);
}

// Meshes whose flag resolves to simple-as-complex are switched to complex-as-simple and recooked
// for the scope. Afterwards, the stored flag is restored and the mesh is cooked again.
TEST_F(FOstraCollisionEnablerTest, MeshesWithoutSimpleShapesAreTracedComplexOnceAndPutBack)
{
	// The project's default asks for simple shapes for every query.
	FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseSimpleAsComplex);
	// CTF_UseDefault resolves through the project setting set above, so this mesh counts as
	// simple-only as well.
	UStaticMesh* Shared = MeshWithoutSimpleShapes(CTF_UseDefault);
	UStaticMesh* Explicit = MeshWithoutSimpleShapes(CTF_UseSimpleAsComplex);
	UStaticMesh* BothKinds = MeshWithoutSimpleShapes(CTF_UseSimpleAndComplex);
	// This mesh has no body setup, and the cube below has no mesh at all: there is nothing to
	// recook for either, but the first can still be enabled for queries.
	UStaticMesh* NoBody = FHostStaticMeshes::MakeMesh(World, EHostMeshShape::Cube, FVector(100, 100, 100));
	NoBody->SetBodySetup(nullptr);

	UStaticMeshComponent* First = AddProp(Shared, ECollisionEnabled::QueryAndPhysics, ECR_Block);
	UStaticMeshComponent* Second = AddProp(Shared, ECollisionEnabled::QueryOnly, ECR_Block);
	UStaticMeshComponent* Disabled = AddProp(Explicit, ECollisionEnabled::NoCollision, ECR_Ignore);
	UStaticMeshComponent* Untouched = AddProp(BothKinds, ECollisionEnabled::QueryOnly, ECR_Block);
	UStaticMeshComponent* WithoutBody = AddProp(NoBody, ECollisionEnabled::NoCollision, ECR_Ignore);
	UStaticMeshComponent* WithoutMesh = AddProp(nullptr, ECollisionEnabled::QueryOnly, ECR_Block);

	UBodySetup* SharedBody = Shared->GetBodySetup();
	// These counters are read before the scope, so each check inside it can compare against the
	// starting value.
	const int32 CooksBefore = SharedBody->GetPhysicsMeshesCreateCount();
	const int32 FirstRefreshes = First->GetPhysicsStateRecreateCount();
	const int32 DisabledRefreshes = Disabled->GetPhysicsStateRecreateCount();
	const int32 UntouchedRefreshes = Untouched->GetPhysicsStateRecreateCount();

	FHostLogCapture Capture;
	{
		FOstraScopedCollisionEnabler Enabler(World);
		// The stored flag and the cooked flag both read complex-as-simple, after one extra cook.
		EXPECT_EQ(SharedBody->CollisionTraceFlag, CTF_UseComplexAsSimple);
		EXPECT_EQ(SharedBody->GetCookedTraceFlag(), CTF_UseComplexAsSimple);
		EXPECT_EQ(SharedBody->GetPhysicsMeshesCreateCount(), CooksBefore + 1);
		EXPECT_EQ(Explicit->GetBodySetup()->CollisionTraceFlag, CTF_UseComplexAsSimple);
		// A mesh that already has complex shapes keeps its flag.
		EXPECT_EQ(BothKinds->GetBodySetup()->CollisionTraceFlag, CTF_UseSimpleAndComplex);
		// Both components of the shared mesh already blocked: only their physics state is rebuilt.
		EXPECT_EQ(First->GetPhysicsStateRecreateCount(), FirstRefreshes + 1);
		EXPECT_EQ(Second->GetPhysicsStateRecreateCount(), FirstRefreshes + 1);
		EXPECT_EQ(Disabled->GetPhysicsStateRecreateCount(), DisabledRefreshes);
		EXPECT_EQ(Untouched->GetPhysicsStateRecreateCount(), UntouchedRefreshes);
		EXPECT_EQ(WithoutBody->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
		EXPECT_EQ(WithoutMesh->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
		// Two components were enabled: Disabled and WithoutBody, the only ones not already
		// blocking queries. Two meshes were recooked: Shared and Explicit.
		EXPECT_TRUE(Capture.HasMessage(SummaryLine(2, 2)));
	}
	// The restore writes back CTF_UseDefault, which cooks again as simple-as-complex. That makes
	// two cooks in all, and the shared mesh's components are refreshed a second time.
	EXPECT_EQ(SharedBody->CollisionTraceFlag, CTF_UseDefault);
	EXPECT_EQ(SharedBody->GetCookedTraceFlag(), CTF_UseSimpleAsComplex);
	EXPECT_EQ(SharedBody->GetPhysicsMeshesCreateCount(), CooksBefore + 2);
	EXPECT_EQ(Explicit->GetBodySetup()->CollisionTraceFlag, CTF_UseSimpleAsComplex);
	EXPECT_EQ(First->GetPhysicsStateRecreateCount(), FirstRefreshes + 2);
	EXPECT_EQ(Disabled->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_EQ(WithoutBody->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
}

// Components that are hidden or editor-only, or that belong to editor-only actors or to the
// plug-in's own actors, are left as they are.
TEST_F(FOstraCollisionEnablerTest, HiddenEditorOnlyAndOwnActorsAreNeverChanged)
{
	UStaticMeshComponent* Hidden = AddProp(Cube, ECollisionEnabled::NoCollision, ECR_Ignore);
	Hidden->SetVisibility(false);
	UStaticMeshComponent* EditorOnlyComponent = AddProp(Cube, ECollisionEnabled::NoCollision, ECR_Ignore);
	EditorOnlyComponent->bIsEditorOnly = true;
	UStaticMeshComponent* InEditorOnlyActor = AddProp(Cube, ECollisionEnabled::NoCollision, ECR_Ignore);
	InEditorOnlyActor->GetOwner()->bIsEditorOnlyActor = true;
	// The lookalike is skipped too, even though it is an ordinary mesh actor: a class whose name
	// starts like the plug-in's is treated as the plug-in's own.
	UStaticMeshComponent* Lookalike =
	    AddProp(Cube, ECollisionEnabled::NoCollision, ECR_Ignore, AOstraLookalikeProp::StaticClass());
	// The capture marker's components do not show up in the counts either.
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>();
	ASSERT_NE(Marker, nullptr);

	FHostLogCapture Capture;
	FOstraScopedCollisionEnabler Enabler(World);
	for (UStaticMeshComponent* Component : {Hidden, EditorOnlyComponent, InEditorOnlyActor, Lookalike})
	{
		EXPECT_EQ(Component->GetCollisionEnabled(), ECollisionEnabled::NoCollision)
		    << TCHAR_TO_UTF8(*Component->GetOwner()->GetName());
		EXPECT_EQ(Component->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
	}
	// The summary is still logged when nothing was changed.
	EXPECT_TRUE(Capture.HasMessage(SummaryLine(0, 0)));
}

// With no world the enabler does nothing, not even the summary line.
TEST_F(FOstraCollisionEnablerTest, ANullWorldChangesNothingAndLogsNothing)
{
	FHostLogCapture Capture;
	{
		FOstraScopedCollisionEnabler Enabler(nullptr);
	}
	EXPECT_EQ(Capture.Count(TEXT("LogTemp")), 0);
}

// An actor destroyed while the scope is open is passed over on restore, and the other components
// still get their settings back.
TEST_F(FOstraCollisionEnablerTest, ActorsDeletedDuringTheScopeAreSkippedOnRestore)
{
	FHostPhysicsSettings::SetDefaultCollisionTraceFlag(CTF_UseSimpleAsComplex);
	// This mesh resolves to simple-as-complex, so the scope also recooks it before its only user
	// is destroyed.
	UStaticMeshComponent* Deleted =
	    AddProp(MeshWithoutSimpleShapes(CTF_UseDefault), ECollisionEnabled::NoCollision, ECR_Ignore);
	UStaticMeshComponent* Kept = AddProp(Cube, ECollisionEnabled::PhysicsOnly, ECR_Overlap);
	{
		FOstraScopedCollisionEnabler Enabler(World);
		ASSERT_TRUE(Deleted->GetOwner()->Destroy());
	}
	EXPECT_EQ(Kept->GetCollisionEnabled(), ECollisionEnabled::PhysicsOnly);
	EXPECT_EQ(Kept->GetCollisionResponseToChannel(ECC_Visibility), ECR_Overlap);
}
