#include "PhysicsEngine/BodySetup.h"

UBodySetup::~UBodySetup() = default;

void UBodySetup::InvalidatePhysicsData()
{
	bCreatedPhysicsMeshes = false;
}

void UBodySetup::CreatePhysicsMeshes()
{
	bCreatedPhysicsMeshes = true;
	CookedTraceFlag = GetCollisionTraceFlag();
	++PhysicsMeshesCreateCount;
}
