#pragma once

// ULevel: the actors of a world.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class AActor;

/** A level: the list of its actors, in the order they were added. */
class ENGINE_API ULevel : public UObject
{
	HOST_DECLARE_CLASS(ULevel, UObject)

public:
	ULevel() = default;
	~ULevel() override;

	/** The level's actors; destroyed ones are removed. */
	TArray<TObjectPtr<AActor>> Actors;
};
