// The engine's classes in "/Script/Engine", and the engine global.

#include "Camera/CameraActor.h"
#include "Camera/CameraComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneCaptureComponent2D.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "Engine/SceneCapture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "PhysicsEngine/BodySetup.h"
#include "Subsystems/Subsystem.h"

#include "Host/HostReflection.h"

UEngine* GEngine = nullptr;

// Defined here so that the classes' type information lives in this library, which every subclass
// then links (and so loads, registering the classes).
UEngine::~UEngine() = default;
USubsystem::~USubsystem() = default;

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld,
                                                                                         false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

namespace
{
	void RegisterEngineClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEngine>(TEXT("Engine")).Flags(CLASS_Abstract);
		Package.Class<UWorld>(TEXT("World"));
		Package.Class<ULevel>(TEXT("Level"));
		Package.Class<USubsystem>(TEXT("Subsystem")).Flags(CLASS_Abstract).Config(TEXT("Engine"));

		// Actors and components read per-class settings from the engine's ini files.
		Package.Class<AActor>(TEXT("Actor")).Flags(CLASS_Config).Config(TEXT("Engine"));
		Package.Class<AStaticMeshActor>(TEXT("StaticMeshActor"));
		Package.Class<ACameraActor>(TEXT("CameraActor"));
		Package.Class<UActorComponent>(TEXT("ActorComponent"))
		    .Flags(CLASS_Abstract | CLASS_Config)
		    .Config(TEXT("Engine"));
		Package.Class<USceneComponent>(TEXT("SceneComponent"));
		Package.Class<UPrimitiveComponent>(TEXT("PrimitiveComponent")).Flags(CLASS_Abstract);
		Package.Class<UMeshComponent>(TEXT("MeshComponent")).Flags(CLASS_Abstract);
		Package.Class<UStaticMeshComponent>(TEXT("StaticMeshComponent"));
		Package.Class<UInstancedStaticMeshComponent>(TEXT("InstancedStaticMeshComponent"));
		Package.Class<USceneCaptureComponent2D>(TEXT("SceneCaptureComponent2D"));
		Package.Class<ASceneCapture2D>(TEXT("SceneCapture2D"));
		Package.Class<UTextureRenderTarget2D>(TEXT("TextureRenderTarget2D"));
		Package.Class<UBillboardComponent>(TEXT("BillboardComponent"));
		Package.Class<UArrowComponent>(TEXT("ArrowComponent"));
		Package.Class<UTextRenderComponent>(TEXT("TextRenderComponent"));
		Package.Class<UCameraComponent>(TEXT("CameraComponent"));
		Package.Class<USplineComponent>(TEXT("SplineComponent"));

		Package.Class<UStaticMesh>(TEXT("StaticMesh"));
		Package.Class<UBodySetup>(TEXT("BodySetup"));
		Package.Class<UMaterialInterface>(TEXT("MaterialInterface")).Flags(CLASS_Abstract);
		Package.Class<UMaterial>(TEXT("Material"));
	}

	FHostTypeRegistration GRegisterEngineClasses(TEXT("/Script/Engine"), &RegisterEngineClasses);
} // namespace
