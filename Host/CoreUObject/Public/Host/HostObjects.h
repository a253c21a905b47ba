#pragma once

// Host control of the object system.

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

class UObject;

/** Host-only operations on the object table. */
struct COREUOBJECT_API FHostObjects
{
	/** Runs a full collection (CollectGarbage) and returns how many objects it destroyed. */
	static int32 CollectGarbage(EObjectFlags KeepFlags = RF_Standalone);

	/** Number of live objects in the table (garbage not yet collected included). */
	static int32 GetObjectCount();
};
