#pragma once

// Engine subsystems: the engine creates one instance of every non-abstract class derived from
// UEngineSubsystem when it starts and destroys them when it shuts down. Code reaches one with
// GEngine->GetEngineSubsystem<T>(), checking GEngine for null first.

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"

/** The base of subsystems that live as long as the engine. */
class ENGINE_API UEngineSubsystem : public USubsystem
{
	HOST_DECLARE_CLASS(UEngineSubsystem, USubsystem)

public:
	UEngineSubsystem() = default;
	~UEngineSubsystem() override;
};
