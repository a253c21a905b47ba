// The body setup core's class in "/Script/PhysicsCore".

#include "BodySetupCore.h"

#include "Host/HostPhysicsSettings.h"
#include "Host/HostReflection.h"

#include <atomic>

namespace
{
	std::atomic<uint8> GDefaultTraceFlag{uint8(CTF_UseSimpleAndComplex)};

	void RegisterPhysicsCoreClasses(FHostPackageBuilder& Package)
	{
		Package.Class<UBodySetupCore>(TEXT("BodySetupCore"));
	}

	FHostTypeRegistration GRegisterPhysicsCoreClasses(TEXT("/Script/PhysicsCore"), &RegisterPhysicsCoreClasses);
} // namespace

UBodySetupCore::~UBodySetupCore() = default;

ECollisionTraceFlag UBodySetupCore::GetCollisionTraceFlag() const
{
	return CollisionTraceFlag == CTF_UseDefault ? FHostPhysicsSettings::GetDefaultCollisionTraceFlag()
	                                            : CollisionTraceFlag;
}

ECollisionTraceFlag FHostPhysicsSettings::GetDefaultCollisionTraceFlag()
{
	return ECollisionTraceFlag(GDefaultTraceFlag.load());
}

void FHostPhysicsSettings::SetDefaultCollisionTraceFlag(ECollisionTraceFlag Flag)
{
	// The project default is a real complexity; "use the default" cannot be its own default.
	if (Flag != CTF_UseDefault && Flag < CTF_MAX)
	{
		GDefaultTraceFlag.store(uint8(Flag));
	}
}
