#pragma once

// UPrimitiveComponent: a scene component with geometry: collision settings, a body, bounds, a scene
// proxy for the renderer, and the display switches (shadow, selection, navigation).

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "PhysicsEngine/BodyInstance.h"

class FPrimitiveSceneProxy;
class UMaterialInterface;
class UBodySetup;

/** A component that has geometry. */
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	HOST_DECLARE_CLASS(UPrimitiveComponent, USceneComponent)

public:
	UPrimitiveComponent() = default;
	explicit UPrimitiveComponent(const FObjectInitializer& ObjectInitializer) : UPrimitiveComponent() {}
	~UPrimitiveComponent() override;

	/** The collision settings. */
	FBodyInstance BodyInstance;

	/** Whether the component casts a shadow. */
	uint8 CastShadow : 1 = true;
	/** Whether a click in the editor viewport selects the component's actor. */
	uint8 bSelectable : 1 = true;
	/** Whether the component shapes the navigation mesh. */
	uint8 bCanEverAffectNavigation : 1 = true;

	void SetCastShadow(bool bNewCastShadow);
	void SetCanEverAffectNavigation(bool bRelevant) { bCanEverAffectNavigation = bRelevant; }

	// Collision.
	ECollisionEnabled::Type GetCollisionEnabled() const { return BodyInstance.GetCollisionEnabled(); }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { BodyInstance.SetCollisionEnabled(NewType); }
	FName GetCollisionProfileName() const { return BodyInstance.GetCollisionProfileName(); }
	void SetCollisionProfileName(FName InCollisionProfileName)
	{
		BodyInstance.SetCollisionProfileName(InCollisionProfileName);
	}
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
	{
		return BodyInstance.GetResponseToChannel(Channel);
	}
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		BodyInstance.SetResponseToChannel(Channel, NewResponse);
	}
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
	{
		BodyInstance.SetResponseToAllChannels(NewResponse);
	}
	ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }
	void SetCollisionObjectType(ECollisionChannel Channel) { BodyInstance.SetObjectType(Channel); }
	/** The body setup whose shapes the component's collision uses; null when it has none. */
	virtual UBodySetup* GetBodySetup() { return nullptr; }

	// Rendering.
	/** Makes the renderer's copy of the component; null draws nothing. The renderer owns the result. */
	virtual FPrimitiveSceneProxy* CreateSceneProxy() { return nullptr; }
	/** The material of a slot; null when none is set. */
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	virtual int32 GetNumMaterials() const { return 0; }
	/** Whether the editor shows it: visible, and owner not hidden in the editor. */
	bool ShouldRender() const;
};
