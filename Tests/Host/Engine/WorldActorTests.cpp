// Actors in a world: spawning with its callbacks, destruction, iteration, labels, folders, tags
// and attachment.

#include "Camera/CameraActor.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/HitResult.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "Host/HostObjects.h"
#include "Host/HostReflection.h"
#include "Host/HostStaticMeshes.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace
{
	/** An actor that records the callbacks the world runs, in order. */
	class ARecordingActor : public AActor
	{
		HOST_DECLARE_CLASS(ARecordingActor, AActor)

	public:
		ARecordingActor()
		{
			PrimaryActorTick.bCanEverTick = true;
			Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
			RootComponent = Root;
		}

		void PostRegisterAllComponents() override
		{
			Calls.Add(TEXT("PostRegisterAllComponents"));
			bRootWasRegistered = Root->IsRegistered();
		}
		void PostActorCreated() override { Calls.Add(TEXT("PostActorCreated")); }
		void OnConstruction(const FTransform& Transform) override
		{
			Calls.Add(TEXT("OnConstruction"));
			ConstructionLocation = Transform.GetLocation();
		}
		void Tick(float DeltaSeconds) override { ++Ticks; }
		bool ShouldTickIfViewportsOnly() const override { return bTickInViewports; }

		TObjectPtr<USceneComponent> Root;
		TArray<FString> Calls;
		bool bRootWasRegistered = false;
		FVector ConstructionLocation = FVector::ZeroVector;
		int32 Ticks = 0;
		bool bTickInViewports = false;
	};

	void RegisterTestActors(FHostPackageBuilder& Package)
	{
		Package.Class<ARecordingActor>(TEXT("RecordingActor"));
	}
	FHostTypeRegistration GRegisterTestActors(TEXT("/Script/HostEngineTests"), &RegisterTestActors);

	class FWorldTest : public testing::Test
	{
	protected:
		void SetUp() override { World = NewObject<UWorld>(CreatePackage(nullptr)); }
		void TearDown() override
		{
			World->GetOutermost()->MarkAsGarbage();
			FHostObjects::CollectGarbage();
		}

		UWorld* World = nullptr;
	};

	/** Whether an actor move takes Out as its sweep result. */
	template <class P> constexpr bool MoveTakesSweepResult = requires(AActor& Actor, P Out)
	{
		Actor.SetActorLocation(FVector::ZeroVector, true, Out);
		Actor.SetActorTransform(FTransform::Identity, true, Out);
		Actor.SetActorLocationAndRotation(FVector::ZeroVector, FRotator::ZeroRotator, true, Out);
	};

	/** Whether an actor's components can be looked up by a C. */
	template <class C> constexpr bool FindsComponentsBy = requires(const AActor& Actor, C Class)
	{
		Actor.FindComponentByClass(Class);
	};
} // namespace

// As in the engine: a move's sweep result is a hit result, not any pointer; components are looked up by a
// component class, which a read-only class pointer does not make; an actor's label is handed out as a
// read-only reference.
TEST(WorldActorSignatures, AcceptNoMoreThanTheEngines)
{
	static_assert(MoveTakesSweepResult<FHitResult*>);
	static_assert(!MoveTakesSweepResult<void*>);
	static_assert(!MoveTakesSweepResult<int32*>);
	static_assert(FindsComponentsBy<UClass*>);
	static_assert(FindsComponentsBy<TSubclassOf<UStaticMeshComponent>>);
	static_assert(!FindsComponentsBy<const UClass*>);
	static_assert(std::is_same_v<decltype(std::declval<const AActor&>().GetActorLabel()), const FString&>);
}

TEST_F(FWorldTest, SpawnPlacesTheRootRegistersComponentsAndRunsTheCallbacksInOrder)
{
	const FVector Location(100, 200, 300);
	const FRotator Rotation(0, 90, 0);
	ARecordingActor* Actor = World->SpawnActor<ARecordingActor>(Location, Rotation);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetWorld(), World);
	EXPECT_EQ(Actor->GetLevel(), World->PersistentLevel.Get());
	EXPECT_TRUE(Actor->GetActorLocation().Equals(Location));
	EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90.0, 1e-6);
	EXPECT_EQ(Actor->Calls,
	          (TArray<FString>{TEXT("PostRegisterAllComponents"), TEXT("PostActorCreated"), TEXT("OnConstruction")}));
	EXPECT_TRUE(Actor->bRootWasRegistered);
	EXPECT_TRUE(Actor->ConstructionLocation.Equals(Location));
	EXPECT_TRUE(Actor->IsActorTickEnabled());
	EXPECT_TRUE(Actor->HasAnyFlags(RF_Transactional));
}

TEST_F(FWorldTest, SpawnRefusesClassesThatAreNotSpawnableAndTakenNames)
{
	EXPECT_EQ(World->SpawnActor(nullptr, (const FTransform*)nullptr), nullptr);
	EXPECT_EQ(World->SpawnActor(UStaticMeshComponent::StaticClass(), (const FTransform*)nullptr), nullptr);

	FActorSpawnParameters Parameters;
	Parameters.Name = FName(TEXT("Only"));
	EXPECT_NE(World->SpawnActor<ARecordingActor>(Parameters), nullptr);
	EXPECT_EQ(World->SpawnActor<ARecordingActor>(Parameters), nullptr);
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), 1);
}

TEST_F(FWorldTest, DestroyRemovesTheActorAndItsComponentsButKeepsAttachedChildrenInPlace)
{
	ARecordingActor* Parent = World->SpawnActor<ARecordingActor>(FVector(100, 0, 0), FRotator::ZeroRotator);
	ARecordingActor* Child = World->SpawnActor<ARecordingActor>(FVector(150, 0, 0), FRotator::ZeroRotator);
	ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_EQ(Child->GetAttachParentActor(), Parent);
	EXPECT_TRUE(Child->GetRootComponent()->GetRelativeLocation().Equals(FVector(50, 0, 0)));
	TWeakObjectPtr<USceneComponent> ParentRoot(Parent->GetRootComponent());

	World->GetOutermost()->SetDirtyFlag(false);
	EXPECT_TRUE(Parent->Destroy());
	EXPECT_TRUE(Parent->IsActorBeingDestroyed());
	EXPECT_FALSE(IsValid(Parent));
	EXPECT_FALSE(ParentRoot.IsValid());
	EXPECT_EQ(World->PersistentLevel->Actors.Num(), 1);
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(150, 0, 0)));
	EXPECT_TRUE(World->GetOutermost()->IsDirty());

	EXPECT_FALSE(World->DestroyActor(nullptr));
	UWorld* Other = NewObject<UWorld>(CreatePackage(nullptr));
	EXPECT_FALSE(Other->DestroyActor(Child));
	Other->GetOutermost()->MarkAsGarbage();
}

TEST_F(FWorldTest, ActorIteratorFiltersByClassAndSkipsActorsDestroyedMeanwhile)
{
	ARecordingActor* First = World->SpawnActor<ARecordingActor>();
	AStaticMeshActor* Mesh = World->SpawnActor<AStaticMeshActor>();
	ARecordingActor* Second = World->SpawnActor<ARecordingActor>();

	TArray<AActor*> All;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		All.Add(*It);
	}
	EXPECT_EQ(All, (TArray<AActor*>{First, Mesh, Second}));

	TArray<ARecordingActor*> Recording;
	for (TActorIterator<ARecordingActor> It(World); It; ++It)
	{
		Recording.Add(*It);
		// Destroying a later actor while iterating: it is passed over.
		Second->Destroy();
	}
	EXPECT_EQ(Recording, (TArray<ARecordingActor*>{First}));
	EXPECT_FALSE(TActorIterator<AActor>(nullptr));
}

TEST_F(FWorldTest, LabelsFoldersAndTags)
{
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>();
	EXPECT_EQ(Actor->GetActorLabel(), Actor->GetName());
	EXPECT_TRUE(Actor->GetActorLabel(false).IsEmpty()); // not made up when not asked for
	World->GetOutermost()->SetDirtyFlag(false);
	Actor->SetActorLabel(TEXT("Red Cube"));
	EXPECT_EQ(Actor->GetActorLabel(), FString(TEXT("Red Cube")));
	EXPECT_EQ(Actor->GetActorLabel(false), FString(TEXT("Red Cube")));
	EXPECT_TRUE(World->GetOutermost()->IsDirty());

	Actor->SetFolderPath(FName(TEXT("Ostra/Notes")));
	EXPECT_EQ(Actor->GetFolderPath(), FName(TEXT("Ostra/Notes")));

	Actor->Tags.Add(FName(TEXT("OstraModelMarked")));
	EXPECT_TRUE(Actor->ActorHasTag(FName(TEXT("OstraModelMarked"))));
	EXPECT_FALSE(Actor->ActorHasTag(FName(TEXT("Other"))));
}

TEST_F(FWorldTest, ViewportOnlyTicksReachOnlyActorsThatAskForThem)
{
	ARecordingActor* Asking = World->SpawnActor<ARecordingActor>();
	Asking->bTickInViewports = true;
	ARecordingActor* Quiet = World->SpawnActor<ARecordingActor>();
	World->Tick(LEVELTICK_ViewportsOnly, 0.1f);
	EXPECT_EQ(Asking->Ticks, 1);
	EXPECT_EQ(Quiet->Ticks, 0);
	World->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Quiet->Ticks, 1);
	Quiet->SetActorTickEnabled(false);
	World->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Quiet->Ticks, 1);
}

TEST_F(FWorldTest, ComponentsBoundingBoxTakesNonCollidingPrimitivesOnlyWhenAskedAndNoChildActors)
{
	UStaticMesh* Cube = FHostStaticMeshes::MakeMesh(World, EHostMeshShape::Cube, FVector(100, 100, 100));
	AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(FVector(100, 0, 50), FRotator::ZeroRotator);
	Actor->GetStaticMeshComponent()->SetStaticMesh(Cube);
	UStaticMeshComponent* Ghost = NewObject<UStaticMeshComponent>(Actor);
	Ghost->SetupAttachment(Actor->GetRootComponent());
	Ghost->SetRelativeLocation(FVector(300, 0, 0));
	Ghost->SetStaticMesh(Cube);
	Ghost->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Ghost->RegisterComponent();
	Ghost->UpdateBounds();
	AStaticMeshActor* Child = World->SpawnActor<AStaticMeshActor>(FVector(0, 900, 0), FRotator::ZeroRotator);
	Child->GetStaticMeshComponent()->SetStaticMesh(Cube);
	Child->AttachToActor(Actor, FAttachmentTransformRules::KeepWorldTransform);

	const FBox Colliding = Actor->GetComponentsBoundingBox();
	EXPECT_TRUE(Colliding.Min.Equals(FVector(50, -50, 0)));
	EXPECT_TRUE(Colliding.Max.Equals(FVector(150, 50, 100)));
	const FBox All = Actor->GetComponentsBoundingBox(true);
	EXPECT_TRUE(All.Min.Equals(FVector(50, -50, 0)));
	EXPECT_TRUE(All.Max.Equals(FVector(450, 50, 100)));
	EXPECT_TRUE(All.GetCenter().Equals(FVector(250, 0, 50)));
	EXPECT_FALSE(World->SpawnActor<ARecordingActor>()->GetComponentsBoundingBox(true).IsValid);
}
