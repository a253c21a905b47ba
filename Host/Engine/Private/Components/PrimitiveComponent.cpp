/*
 * Holds primitive state that feeds rendering: shadow and render checks on the component, a proxy
 * that snapshots the component's transform and visibility flags when it is built, and a collector
 * that gives each view its own draw interface, which records lines instead of drawing them.
 */
#include "Components/PrimitiveComponent.h"

#include "GameFramework/Actor.h"
#include "PrimitiveSceneProxy.h"

UPrimitiveComponent::~UPrimitiveComponent() = default;

// Only a real change dirties render state, so repeated calls with the same value do no work.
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
	// A component without an owner counts as not hidden in the editor.
	return IsVisible() && !(Owner && Owner->IsTemporarilyHiddenInEditor());
}

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent, FName InResourceName)
    : ResourceName(InResourceName)
{
	// Built with no component, the proxy keeps its default field values.
	if (InComponent)
	{
		LocalToWorld = InComponent->GetComponentTransform().ToMatrixWithScale();
		bShown = InComponent->IsVisible();
		bHiddenInGame = InComponent->bHiddenInGame;
		bEditorOnly = InComponent->IsEditorOnly();
	}
}

FPrimitiveSceneProxy::~FPrimitiveSceneProxy() = default;

bool FPrimitiveSceneProxy::IsShown(const FSceneView* View) const
{
	if (!bShown)
	{
		return false;
	}
	// A missing view or family counts as a non-game view, in which hidden-in-game and editor-only
	// primitives still show.
	const bool bGame = View && View->Family && View->Family->bIsGameView;
	return !(bGame && (bHiddenInGame || bEditorOnly));
}

void FHostRecordingDrawInterface::DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
                                           uint8 DepthPriorityGroup, float Thickness, float DepthBias,
                                           bool bScreenSpace)
{
	Lines.Add({Start, End, Color, DepthPriorityGroup, Thickness, DepthBias, bScreenSpace});
}

FMeshElementCollector::FMeshElementCollector(int32 NumViews)
{
	for (int32 Index = 0; Index < NumViews; ++Index)
	{
		Interfaces.Add(MakeUnique<FHostRecordingDrawInterface>());
	}
}

FMeshElementCollector::~FMeshElementCollector() = default;

FPrimitiveDrawInterface* FMeshElementCollector::GetPDI(int32 ViewIndex)
{
	return Interfaces.IsValidIndex(ViewIndex) ? Interfaces[ViewIndex].Get() : nullptr;
}

const TArray<FHostDrawnLine>& FMeshElementCollector::GetLines(int32 ViewIndex) const
{
	static const TArray<FHostDrawnLine> None;
	// An out-of-range view gets one shared empty array rather than null.
	return Interfaces.IsValidIndex(ViewIndex) ? Interfaces[ViewIndex]->Lines : None;
}
