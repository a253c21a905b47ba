#pragma once

// Subsystems: objects that the engine creates by itself, one per subsystem class, for as long as
// their owner (the editor engine, for editor subsystems) lives.

#include "CoreMinimal.h"
#include "UObject/Object.h"

class FSubsystemCollectionBase;

/** The base of every subsystem. Abstract classes are never created. */
class ENGINE_API USubsystem : public UObject
{
	HOST_DECLARE_CLASS(USubsystem, UObject)

public:
	USubsystem() = default;
	~USubsystem() override;

	/** Asked of the class default object before an instance is made; false skips the class. */
	virtual bool ShouldCreateSubsystem(UObject* Outer) const { return true; }

	/** Called once after the subsystem is created; Collection can initialize others first. */
	virtual void Initialize(FSubsystemCollectionBase& Collection) {}

	/** Called once before the subsystem is destroyed. */
	virtual void Deinitialize() {}
};
