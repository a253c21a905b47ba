// The engine's classes in "/Script/Engine", and the engine global.

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Subsystems/Subsystem.h"

#include "Host/HostReflection.h"

UEngine* GEngine = nullptr;

// Defined here so that the classes' type information lives in this library, which every subclass
// then links (and so loads, registering the classes).
UEngine::~UEngine() = default;
UWorld::~UWorld() = default;
USubsystem::~USubsystem() = default;

namespace
{
	void RegisterEngineClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UEngine>(TEXT("Engine")).Flags(CLASS_Abstract);
		Package.Class<UWorld>(TEXT("World"));
		Package.Class<USubsystem>(TEXT("Subsystem")).Flags(CLASS_Abstract);
	}

	FHostTypeRegistration GRegisterEngineClasses(TEXT("/Script/Engine"), &RegisterEngineClasses);
} // namespace
