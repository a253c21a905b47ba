#pragma once

// FBodyInstance: a primitive component's collision settings (mode, profile and channel responses).

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

/** The collision settings of one body. */
struct ENGINE_API FBodyInstance
{
	/** The profile the settings came from; "Custom" once they were changed one by one. */
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	/** Applies a named profile; an unknown name keeps the settings and records the name. */
	void SetCollisionProfileName(FName ProfileName);

	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);

	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const
	{
		return ResponseToChannels.GetResponse(Channel);
	}
	void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetResponseToAllChannels(ECollisionResponse NewResponse);
	const FCollisionResponseContainer& GetResponseToChannels() const { return ResponseToChannels; }

	/** The channel the body itself moves as. */
	ECollisionChannel GetObjectType() const { return ObjectType; }
	void SetObjectType(ECollisionChannel Channel) { ObjectType = Channel; }

private:
	FName CollisionProfileName = FName(TEXT("BlockAllDynamic"));
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldDynamic;
	FCollisionResponseContainer ResponseToChannels{ECR_Block};
};
