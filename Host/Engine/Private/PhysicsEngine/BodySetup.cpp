/*
 * Tracks whether the body setup's physics meshes are built. Invalidating clears the flag; creating
 * sets it, records the trace flag they were built with and counts the builds; both bump the scene
 * revision.
 */
#include "PhysicsEngine/BodySetup.h"

#include "Host/HostSceneRevision.h"

UBodySetup::~UBodySetup() = default;

void UBodySetup::InvalidatePhysicsData()
{
	bCreatedPhysicsMeshes = false;
	FHostSceneRevision::Bump();
}

void UBodySetup::CreatePhysicsMeshes()
{
	bCreatedPhysicsMeshes = true;
	// Recording the trace flag lets a later check see whether the flag changed since this build.
	CookedTraceFlag = GetCollisionTraceFlag();
	++PhysicsMeshesCreateCount;
	FHostSceneRevision::Bump();
}
