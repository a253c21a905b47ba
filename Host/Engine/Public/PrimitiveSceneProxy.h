#pragma once

// FPrimitiveSceneProxy: the renderer's copy of what a primitive component draws. Components make
// one in CreateSceneProxy; the renderer owns and deletes it.

#include "CoreMinimal.h"
#include "SceneManagement.h"

class UPrimitiveComponent;

/** The render-side copy of a primitive component. */
class ENGINE_API FPrimitiveSceneProxy
{
public:
	explicit FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent, FName ResourceName = NAME_None);
	virtual ~FPrimitiveSceneProxy();

	/** Identifies the proxy's class (the address of a class-static value). */
	virtual SIZE_T GetTypeHash() const = 0;
	/** Bytes the proxy uses. */
	virtual uint32 GetMemoryFootprint() const = 0;

	/** The component's world transform, as a matrix (kept up to date as the component moves). */
	const FMatrix& GetLocalToWorld() const { return LocalToWorld; }
	/** Host: the renderer's update of the transform after the component moved. */
	void HostSetLocalToWorld(const FMatrix& InLocalToWorld) { LocalToWorld = InLocalToWorld; }
	/** Whether the component was shown in the editor when the proxy was made. */
	bool IsShown() const { return bShown; }
	/** Whether the component was hidden in game when the proxy was made. */
	bool IsHiddenInGame() const { return bHiddenInGame; }
	/** Whether the component exists only in the editor. */
	bool IsEditorOnly() const { return bEditorOnly; }
	/** Whether the primitive shows in a view (game views leave hidden-in-game and editor-only ones out). */
	bool IsShown(const FSceneView* View) const;
	/** Whether the primitive uses editor compositing in this view. */
	bool UseEditorCompositing(const FSceneView* View) const { return View && View->bUsesEditorCompositing; }

	/** How the primitive shows in a view; drawn nowhere by default. */
	virtual FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const { return FPrimitiveViewRelevance(); }
	/** Draws the primitive's dynamic elements for each view whose bit is set in VisibilityMap. */
	virtual void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily,
	                                    uint32 VisibilityMap, FMeshElementCollector& Collector) const
	{
	}
	/** Bytes allocated by the proxy beyond its own size. */
	uint32 GetAllocatedSize() const { return 0; }

	/** Whether the primitive may ever be lit (unlit lines clear it). */
	bool bWillEverBeLit = true;

protected:
	FMatrix LocalToWorld;
	bool bShown = true;
	bool bHiddenInGame = false;
	bool bEditorOnly = false;
	FName ResourceName;
};
