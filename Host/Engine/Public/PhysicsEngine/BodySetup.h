#pragma once

// UBodySetup: the collision of a mesh: its simple shapes, its trace flag and its cooked physics data.

#include "CoreMinimal.h"
#include "BodySetupCore.h"
#include "PhysicsEngine/AggregateGeom.h"

/** A mesh's collision: simple shapes plus the choice between them and the triangle mesh. */
class ENGINE_API UBodySetup : public UBodySetupCore
{
	HOST_DECLARE_CLASS(UBodySetup, UBodySetupCore)

public:
	UBodySetup() = default;
	~UBodySetup() override;

	/** The simple collision shapes. */
	FKAggregateGeom AggGeom;

	/** Discards the cooked physics data (after the shapes or the trace flag changed). */
	void InvalidatePhysicsData();
	/** Makes the physics meshes from the current shapes and trace flag. */
	void CreatePhysicsMeshes();

	/** Whether physics meshes exist for the current settings. */
	bool HasCreatedPhysicsMeshes() const { return bCreatedPhysicsMeshes; }
	/** How many times the physics meshes were made. */
	int32 GetPhysicsMeshesCreateCount() const { return PhysicsMeshesCreateCount; }
	/** The trace flag the physics meshes were made with. */
	ECollisionTraceFlag GetCookedTraceFlag() const { return CookedTraceFlag; }

private:
	bool bCreatedPhysicsMeshes = false;
	int32 PhysicsMeshesCreateCount = 0;
	ECollisionTraceFlag CookedTraceFlag = CTF_UseDefault;
};
