#include "Components/PrimitiveComponent.h"

#include "GameFramework/Actor.h"
#include "PrimitiveSceneProxy.h"

UPrimitiveComponent::~UPrimitiveComponent() = default;

void UPrimitiveComponent::SetCastShadow(bool bNewCastShadow)
{
	if (CastShadow != bNewCastShadow)
	{
		CastShadow = bNewCastShadow;
		MarkRenderStateDirty();
	}
}

bool UPrimitiveComponent::ShouldRender() const
{
	const AActor* Owner = GetOwner();
	return IsVisible() && !(Owner && Owner->IsTemporarilyHiddenInEditor());
}

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent, FName InResourceName)
    : ResourceName(InResourceName)
{
	if (InComponent)
	{
		LocalToWorld = InComponent->GetComponentTransform().ToMatrixWithScale();
		bShown = InComponent->IsVisible();
		bHiddenInGame = InComponent->bHiddenInGame;
		bEditorOnly = InComponent->IsEditorOnly();
	}
}

FPrimitiveSceneProxy::~FPrimitiveSceneProxy() = default;
