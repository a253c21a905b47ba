#pragma once

// Host's stand-in for the project's physics settings.

#include "CoreMinimal.h"
#include "BodySetupEnums.h"

/** The project-wide physics defaults that body setups defer to. */
struct PHYSICSCORE_API FHostPhysicsSettings
{
	/** The complexity that CTF_UseDefault means (CTF_UseSimpleAndComplex unless set). */
	static ECollisionTraceFlag GetDefaultCollisionTraceFlag();
	/** Sets that complexity; CTF_UseDefault and out-of-range values are ignored. */
	static void SetDefaultCollisionTraceFlag(ECollisionTraceFlag Flag);
};
