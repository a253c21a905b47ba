#pragma once

// Seam between delegates (Core) and the object system (CoreUObject): delegates bound to objects
// with BindUObject/AddUObject/AddWeakLambda ask this hook whether the object still lives.

#include "CoreTypes.h"
#include <functional>

/** The object-liveness hook used by object-bound delegates. */
struct CORE_API FHostObjectLiveness
{
	/** Given an object address at bind time, returns a callable answering "is it still alive?". */
	using FMakeCheck = std::function<bool()> (*)(const void* Object);

	/** Installs the hook (CoreUObject does this at start-up); null restores "always alive". */
	static void SetHook(FMakeCheck Hook);
	/** Makes a liveness check for Object; without a hook the object counts as alive forever. */
	static std::function<bool()> MakeCheck(const void* Object);
};
