#pragma once

// The world: the level that the editor shows. Only the object itself exists so far.

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** A world: the editor's level. */
class ENGINE_API UWorld : public UObject
{
	HOST_DECLARE_CLASS(UWorld, UObject)

public:
	UWorld() = default;
	~UWorld() override;

	/** The world is itself. */
	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
};
