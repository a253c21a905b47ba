#pragma once

// Shared engine value types: collision settings, mobility and attachment rules.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#ifndef ENGINE_API
#define ENGINE_API
#endif

/** Which kinds of collision a body takes part in. */
namespace ECollisionEnabled
{
	enum Type : int32
	{
		NoCollision = 0,
		QueryOnly = 1,
		PhysicsOnly = 2,
		QueryAndPhysics = 3,
		ProbeOnly = 4,
		QueryAndProbe = 5,
	};
} // namespace ECollisionEnabled

/** Whether a collision mode answers queries (traces and overlaps). */
inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type Mode)
{
	return Mode == ECollisionEnabled::QueryOnly || Mode == ECollisionEnabled::QueryAndPhysics ||
	       Mode == ECollisionEnabled::QueryAndProbe;
}

/** The channels that traces and bodies use. */
enum ECollisionChannel : int32
{
	ECC_WorldStatic = 0,
	ECC_WorldDynamic = 1,
	ECC_Pawn = 2,
	ECC_Visibility = 3,
	ECC_Camera = 4,
	ECC_PhysicsBody = 5,
	ECC_Vehicle = 6,
	ECC_Destructible = 7,
	ECC_EngineTraceChannel1 = 8,
	ECC_GameTraceChannel1 = 14,
	ECC_GameTraceChannel18 = 31,
	ECC_MAX = 32,
};

/** How a body answers one channel. */
enum ECollisionResponse : int32
{
	ECR_Ignore = 0,
	ECR_Overlap = 1,
	ECR_Block = 2,
	ECR_MAX = 3,
};

/** One response per channel. */
struct ENGINE_API FCollisionResponseContainer
{
	FCollisionResponseContainer() { SetAllChannels(ECR_Block); }
	explicit FCollisionResponseContainer(ECollisionResponse Response) { SetAllChannels(Response); }

	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		return (Channel >= 0 && Channel < ECC_MAX) ? ECollisionResponse(EnumArray[Channel]) : ECR_Ignore;
	}
	void SetResponse(ECollisionChannel Channel, ECollisionResponse Response)
	{
		if (Channel >= 0 && Channel < ECC_MAX)
		{
			EnumArray[Channel] = uint8(Response);
		}
	}
	void SetAllChannels(ECollisionResponse Response)
	{
		for (uint8& Value : EnumArray)
		{
			Value = uint8(Response);
		}
	}
	bool operator==(const FCollisionResponseContainer& Other) const
	{
		for (int32 Index = 0; Index < ECC_MAX; ++Index)
		{
			if (EnumArray[Index] != Other.EnumArray[Index])
			{
				return false;
			}
		}
		return true;
	}

	uint8 EnumArray[ECC_MAX];
};

/** Whether a scene component may move while the game runs. */
namespace EComponentMobility
{
	enum Type : uint8
	{
		Static,
		Stationary,
		Movable,
	};
} // namespace EComponentMobility

/** What happens to a transform when a component is attached. */
enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget,
};

/** How attaching treats location, rotation and scale. */
struct ENGINE_API FAttachmentTransformRules
{
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
	    : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
	                          EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
	    : LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule),
	      bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

/** What happens to a transform when a component is detached. */
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

/** How detaching treats location, rotation and scale. */
struct ENGINE_API FDetachmentTransformRules
{
	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
	    : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

/** Which tick a world runs. */
enum ELevelTick : uint8
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

/** How a spawn treats an actor that would overlap others. */
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

/** Whether a move sweeps and how it teleports physics (Host moves never sweep). */
enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics,
};

/** The settings of one tick function: whether it can tick and whether it starts enabled. */
struct ENGINE_API FTickFunction
{
	virtual ~FTickFunction() = default;

	/** Whether the owner ever ticks. */
	uint8 bCanEverTick : 1 = false;
	/** Whether ticking starts enabled once the owner is registered. */
	uint8 bStartWithTickEnabled : 1 = true;
	/** Whether it also ticks while the game is paused. */
	uint8 bTickEvenWhenPaused : 1 = false;

	/** Enables or disables ticking (only while bCanEverTick). */
	void SetTickFunctionEnable(bool bInEnabled) { bEnabled = bInEnabled && bCanEverTick; }
	bool IsTickFunctionEnabled() const { return bEnabled; }

	/** Seconds between ticks; 0 ticks every frame. */
	float TickInterval = 0.0f;

private:
	bool bEnabled = false;
};

/** An actor's tick function. */
struct ENGINE_API FActorTickFunction : public FTickFunction
{
};

/** A component's tick function. */
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
};

/** A folder chosen in a details panel. */
struct ENGINE_API FDirectoryPath
{
	HOST_DECLARE_STRUCT(FDirectoryPath)

	/** The folder's path. */
	FString Path;

	bool operator==(const FDirectoryPath& Other) const { return Path == Other.Path; }
};

/** A file chosen in a details panel. */
struct ENGINE_API FFilePath
{
	HOST_DECLARE_STRUCT(FFilePath)

	/** The file's path. */
	FString FilePath;

	bool operator==(const FFilePath& Other) const { return FilePath == Other.FilePath; }
};
