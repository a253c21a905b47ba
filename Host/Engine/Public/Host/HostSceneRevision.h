#pragma once

// One counter that every change a world's ray-traced scene must follow moves on: transforms,
// visibility, registration, meshes, materials, collision settings and instances.

#include "CoreMinimal.h"

/** The revision of everything the ray-traced scenes are made from. */
struct ENGINE_API FHostSceneRevision
{
	/** Notes a change; the scenes are brought in step before their next trace or render. */
	static void Bump();
	/** The current revision. */
	static uint64 Get();
};
