#pragma once

// FPrimitiveSceneProxy: the renderer's copy of what a primitive component draws. Components make
// one in CreateSceneProxy; the renderer owns and deletes it.

#include "CoreMinimal.h"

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

	/** The component's world transform when the proxy was made, as a matrix. */
	const FMatrix& GetLocalToWorld() const { return LocalToWorld; }
	/** Whether the component was shown in the editor when the proxy was made. */
	bool IsShown() const { return bShown; }
	/** Whether the component was hidden in game when the proxy was made. */
	bool IsHiddenInGame() const { return bHiddenInGame; }
	/** Whether the component exists only in the editor. */
	bool IsEditorOnly() const { return bEditorOnly; }

protected:
	FMatrix LocalToWorld;
	bool bShown = true;
	bool bHiddenInGame = false;
	bool bEditorOnly = false;
	FName ResourceName;
};
