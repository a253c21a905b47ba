// Makes the visible static geometry of a world traceable on the Visibility channel for the
// lifetime of a scope, and puts back every setting it changed when the scope ends.

#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include "BodySetupEnums.h"

class UBodySetup;
class UPrimitiveComponent;
class UWorld;

/**
 * While it lives, every visible primitive of the world's level actors (editor-only ones and the
 * plug-in's own actors aside) answers queries and blocks Visibility, and meshes without simple
 * collision shapes are traced against their triangles.
 */
class FOstraScopedCollisionEnabler
{
public:
	/** Makes the changes on World; a null world changes nothing. */
	explicit FOstraScopedCollisionEnabler(UWorld* World);
	/** Restores what the constructor changed, skipping objects destroyed in the meantime. */
	~FOstraScopedCollisionEnabler();

	FOstraScopedCollisionEnabler(const FOstraScopedCollisionEnabler&) = delete;
	FOstraScopedCollisionEnabler& operator=(const FOstraScopedCollisionEnabler&) = delete;

private:
	/** A component's collision settings before the change. */
	struct FSavedComponent
	{
		TWeakObjectPtr<UPrimitiveComponent> Component;
		ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
		ECollisionResponse VisibilityResponse = ECR_Ignore;
	};

	/** Switches a mesh without simple shapes to complex collision; true when the component's mesh was switched. */
	bool SwitchToComplexCollision(UPrimitiveComponent& Component);

	TArray<FSavedComponent> SavedComponents;
	TMap<TWeakObjectPtr<UBodySetup>, ECollisionTraceFlag> SavedTraceFlags;
	TArray<TWeakObjectPtr<UPrimitiveComponent>> PhysicsRefreshComponents;
};
