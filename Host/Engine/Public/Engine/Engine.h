#pragma once

// The engine object (GEngine) and its world context.

#include "CoreMinimal.h"
#include "Subsystems/EngineSubsystem.h"
#include "Subsystems/SubsystemCollection.h"
#include "UObject/Object.h"

class UWorld;

/** Which world an engine context holds. */
struct ENGINE_API FWorldContext
{
	/** The context's world; null when it has none. */
	UWorld* World() const { return ThisCurrentWorld; }

	/** Makes World the context's world (null clears it). */
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

private:
	UWorld* ThisCurrentWorld = nullptr;
};

/** The engine: the base of the editor engine. */
class ENGINE_API UEngine : public UObject
{
	HOST_DECLARE_CLASS(UEngine, UObject)

public:
	UEngine() = default;
	~UEngine() override;

	/** Asks for a full garbage collection at the editor loop's next frame (not now). */
	void ForceGarbageCollection(bool bFullPurge = false);

	/** The engine subsystem of class TSubsystemClass (or derived from it); null when none was created. */
	template <class TSubsystemClass> TSubsystemClass* GetEngineSubsystem() const
	{
		return EngineSubsystemCollection.GetSubsystem<TSubsystemClass>();
	}

	/** The engine subsystem of that class (or derived from it); null when none was created. */
	UEngineSubsystem* GetEngineSubsystemBase(UClass* SubsystemClass) const
	{
		return Cast<UEngineSubsystem>(EngineSubsystemCollection.GetSubsystemInternal(SubsystemClass));
	}

	/** Creates every registered engine subsystem (Host's editor does this when it starts). */
	void InitializeEngineSubsystems() { EngineSubsystemCollection.Initialize(this); }
	/** Deinitializes and releases the engine subsystems (Host's editor does this when it stops). */
	void DeinitializeEngineSubsystems()
	{
		if (EngineSubsystemCollection.IsInitialized())
		{
			EngineSubsystemCollection.Deinitialize();
		}
	}

private:
	FSubsystemCollection<UEngineSubsystem> EngineSubsystemCollection;
};

/** The running engine; null when there is none (in the editor, the editor engine). */
extern ENGINE_API UEngine* GEngine;
