#pragma once

// Host control of the object system: garbage collection and the transaction hook.

#include "CoreMinimal.h"

class UObject;

/** Host-only operations on the object table. */
struct COREUOBJECT_API FHostObjects
{
	/**
	 * Destroys every object marked as garbage and every object inside one (rooted objects are kept
	 * and unmarked): BeginDestroy, then delete, innermost first. Returns how many were destroyed.
	 * There is no reachability analysis: only marked objects go.
	 */
	static int32 CollectGarbage();

	/** Number of live objects in the table (garbage not yet collected included). */
	static int32 GetObjectCount();

	/** Called by UObject::Modify (the editor's transaction system records the object); null removes it. */
	using FModifyHook = void (*)(UObject* Object);
	static void SetModifyHook(FModifyHook Hook);
};
