#pragma once

// A default-to-instanced class: references to it are instanced subobjects, as components are.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FixturePart.generated.h"

/** A part that a fixture owns. */
UCLASS(DefaultToInstanced, EditInlineNew)
class UFixturePart : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Size = 2;
};
