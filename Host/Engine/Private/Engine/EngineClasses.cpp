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
#include "Engine/Texture2D.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Editor/Transactor.h"
#include "GameFramework/Actor.h"
#include "Materials/Material.h"
#include "PhysicsEngine/BodySetup.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/Subsystem.h"

#include "Host/HostLoop.h"
#include "Host/HostReflection.h"

// Starts null; nothing in this file sets it.
UEngine* GEngine = nullptr;

// Defined here so that the classes' type information lives in this library, which every subclass
// then links (and so loads, registering the classes).
UEngine::~UEngine() = default;

// Schedules a collection for the next tick instead of running one now.
void UEngine::ForceGarbageCollection(bool bFullPurge)
{
	// Several requests before the next frame make one collection.
	static bool bRequested = false;
	// Each call schedules a task, but only the first task to run finds the flag set: three calls
	// in one frame give three tasks and one collection.
	bRequested = true;
	FHostLoop::RunNextTick(
	    []
	    {
		    if (bRequested)
		    {
			    bRequested = false;
			    CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS, true);
		    }
	    });
}

USubsystem::~USubsystem() = default;
UEngineSubsystem::~UEngineSubsystem() = default;

// Each preset passes its rules and a boolean through the constructor; the single-rule forms use
// one rule for location, rotation and scale.
const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the parent while scale keeps its world value; AttachToComponent
// reads each part's rule separately.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::SnapToTarget,
                                                                                         EAttachmentRule::KeepWorld,
                                                                                         false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget,
                                                                                      false);
// DetachFromComponent reads only the LocationRule of these presets.
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

/** The engine classes' reflected members that are private to them. */
struct FHostEngineClassRegistration
{
	// Adds members by name through a chained builder; only Tags carries CPF_Edit here.
	static void AddActorProperties(THostClassBuilder<AActor>& Class)
	{
		Class.Property(TEXT("RootComponent"), &AActor::RootComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly)
		    .Property(TEXT("Tags"), &AActor::Tags, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("ActorLabel"), &AActor::ActorLabel)
		    .Property(TEXT("FolderPath"), &AActor::FolderPath)
		    .Property(TEXT("bHidden"), &AActor::bHidden);
	}

	static void AddSceneComponentProperties(THostClassBuilder<USceneComponent>& Class)
	{
		// Registering the relative fields and attachment links as properties puts them in the list
		// FTransaction::SaveObject walks, so undo restores a component's placement and parent,
		// after which PostEditUndo recomputes bounds.
		Class.Property(TEXT("RelativeLocation"), &USceneComponent::RelativeLocation, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("RelativeRotation"), &USceneComponent::RelativeRotation, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("RelativeScale3D"), &USceneComponent::RelativeScale3D, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("bVisible"), &USceneComponent::bVisible, CPF_Edit)
		    .Property(TEXT("bHiddenInGame"), &USceneComponent::bHiddenInGame, CPF_Edit)
		    .Property(TEXT("AttachParent"), &USceneComponent::AttachParent)
		    .Property(TEXT("AttachSocketName"), &USceneComponent::AttachSocketName)
		    .Property(TEXT("AttachChildren"), &USceneComponent::AttachChildren);
	}

	static void AddStaticMeshComponentProperties(THostClassBuilder<UStaticMeshComponent>& Class)
	{
		Class.Property(TEXT("StaticMesh"), &UStaticMeshComponent::StaticMesh, CPF_Edit | CPF_BlueprintVisible);
	}

	static void AddStaticMeshProperties(THostClassBuilder<UStaticMesh>& Class)
	{
		// Registers the mesh's body setup and materials with no flags.
		Class.Property(TEXT("BodySetup"), &UStaticMesh::BodySetup).Property(TEXT("Materials"), &UStaticMesh::Materials);
	}
};

namespace
{
	// Fills the "/Script/Engine" package: two path structs, then each class under its script name,
	// with flags and config sections where given. Classes given no properties here are registered
	// by type alone.
	void RegisterEngineClasses(FHostPackageBuilder& Package)
	{
		Package.Struct<FDirectoryPath>(TEXT("DirectoryPath")).Property(TEXT("Path"), &FDirectoryPath::Path, CPF_Edit);
		Package.Struct<FFilePath>(TEXT("FilePath")).Property(TEXT("FilePath"), &FFilePath::FilePath, CPF_Edit);
		Package.Class<UEngine>(TEXT("Engine")).Flags(CLASS_Abstract);
		// Transactor is marked both abstract and transient.
		Package.Class<UTransactor>(TEXT("Transactor")).Flags(CLASS_Abstract | CLASS_Transient);
		Package.Class<UWorld>(TEXT("World")).Property(TEXT("PersistentLevel"), &UWorld::PersistentLevel);
		Package.Class<ULevel>(TEXT("Level")).Property(TEXT("Actors"), &ULevel::Actors);
		Package.Class<USubsystem>(TEXT("Subsystem")).Flags(CLASS_Abstract).Config(TEXT("Engine"));
		Package.Class<UEngineSubsystem>(TEXT("EngineSubsystem")).Flags(CLASS_Abstract);

		// Actors and components read per-class settings from the engine's ini files.
		THostClassBuilder<AActor> Actor = Package.Class<AActor>(TEXT("Actor"));
		Actor.Flags(CLASS_Config).Config(TEXT("Engine"));
		FHostEngineClassRegistration::AddActorProperties(Actor);
		Package.Class<AStaticMeshActor>(TEXT("StaticMeshActor"));
		Package.Class<ACameraActor>(TEXT("CameraActor"));
		// Components are abstract at this level, default to instanced and read the Engine config
		// section.
		Package.Class<UActorComponent>(TEXT("ActorComponent"))
		    .Flags(CLASS_Abstract | CLASS_Config | CLASS_DefaultToInstanced)
		    .Config(TEXT("Engine"));
		// The builder is kept in a variable so its private members can be added through
		// FHostEngineClassRegistration.
		THostClassBuilder<USceneComponent> SceneComponent = Package.Class<USceneComponent>(TEXT("SceneComponent"));
		FHostEngineClassRegistration::AddSceneComponentProperties(SceneComponent);
		Package.Class<UPrimitiveComponent>(TEXT("PrimitiveComponent")).Flags(CLASS_Abstract);
		Package.Class<UMeshComponent>(TEXT("MeshComponent"))
		    .Flags(CLASS_Abstract)
		    .Property(TEXT("OverrideMaterials"), &UMeshComponent::OverrideMaterials, CPF_Edit | CPF_BlueprintVisible);
		THostClassBuilder<UStaticMeshComponent> MeshComponent =
		    Package.Class<UStaticMeshComponent>(TEXT("StaticMeshComponent"));
		FHostEngineClassRegistration::AddStaticMeshComponentProperties(MeshComponent);
		Package.Class<UInstancedStaticMeshComponent>(TEXT("InstancedStaticMeshComponent"));
		Package.Class<USceneCaptureComponent2D>(TEXT("SceneCaptureComponent2D"));
		Package.Class<ASceneCapture2D>(TEXT("SceneCapture2D"));
		Package.Class<UTextureRenderTarget2D>(TEXT("TextureRenderTarget2D"));
		Package.Class<UBillboardComponent>(TEXT("BillboardComponent"))
		    .Property(TEXT("Sprite"), &UBillboardComponent::Sprite, CPF_Edit | CPF_BlueprintVisible);
		Package.Class<UArrowComponent>(TEXT("ArrowComponent"));
		Package.Class<UTextRenderComponent>(TEXT("TextRenderComponent"))
		    .Property(TEXT("TextMaterial"), &UTextRenderComponent::TextMaterial);
		Package.Class<UCameraComponent>(TEXT("CameraComponent"))
		    .Property(TEXT("FieldOfView"), &UCameraComponent::FieldOfView, CPF_Edit | CPF_BlueprintVisible)
		    .Property(TEXT("AspectRatio"), &UCameraComponent::AspectRatio, CPF_Edit | CPF_BlueprintVisible);
		Package.Class<USplineComponent>(TEXT("SplineComponent"));

		THostClassBuilder<UStaticMesh> Mesh = Package.Class<UStaticMesh>(TEXT("StaticMesh"));
		FHostEngineClassRegistration::AddStaticMeshProperties(Mesh);
		Package.Class<UBodySetup>(TEXT("BodySetup"));
	}

	// A namespace-scope object, so it is constructed when the library loads and hands the package
	// path and RegisterEngineClasses to FHostTypeRegistration.
	FHostTypeRegistration GRegisterEngineClasses(TEXT("/Script/Engine"), &RegisterEngineClasses);
} // namespace
