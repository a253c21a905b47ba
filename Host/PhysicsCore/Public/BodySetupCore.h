#pragma once

// The part of a body setup that the physics layer knows: its stored trace flag.

#include "CoreMinimal.h"
#include "BodySetupEnums.h"
#include "UObject/Object.h"

/** The base of body setups: how traces use the body's shapes. */
class PHYSICSCORE_API UBodySetupCore : public UObject
{
	HOST_DECLARE_CLASS(UBodySetupCore, UObject)

public:
	UBodySetupCore() = default;
	~UBodySetupCore() override;

	/** The stored flag; CTF_UseDefault defers to the project's default. */
	ECollisionTraceFlag CollisionTraceFlag = CTF_UseDefault;

	/** The effective flag: the stored one, or the project's default for CTF_UseDefault. */
	ECollisionTraceFlag GetCollisionTraceFlag() const;
};
