#include "Capture/Components/OstraVisualizerSceneProxyBase.h"

FOstraVisualizerSceneProxyBase::FOstraVisualizerSceneProxyBase(const UPrimitiveComponent* InComponent,
                                                               const FColor& InColor, float InThickness)
    : FPrimitiveSceneProxy(InComponent), LineColor(FLinearColor::FromSRGBColor(InColor)), Thickness(InThickness)
{
	// Lines only: nothing here is ever lit.
	bWillEverBeLit = false;
}

FPrimitiveViewRelevance FOstraVisualizerSceneProxyBase::GetViewRelevance(const FSceneView* View) const
{
	FPrimitiveViewRelevance Relevance;
	Relevance.bDrawRelevance = IsShown(View);
	Relevance.bDynamicRelevance = true;
	Relevance.bEditorPrimitiveRelevance = UseEditorCompositing(View);
	return Relevance;
}

uint32 FOstraVisualizerSceneProxyBase::GetMemoryFootprint() const
{
	return sizeof(*this) + GetAllocatedSize();
}

void FOstraVisualizerSceneProxyBase::DrawLocalLine(FPrimitiveDrawInterface& PDI, const FVector& Start,
                                                   const FVector& End) const
{
	const FMatrix& LocalToWorld = GetLocalToWorld();
	PDI.DrawLine(LocalToWorld.TransformPosition(Start), LocalToWorld.TransformPosition(End), LineColor, SDPG_World,
	             Thickness, 0.0f, false);
}

void FOstraVisualizerSceneProxyBase::DrawCross(FPrimitiveDrawInterface& PDI, const FVector& Centre,
                                               float HalfSize) const
{
	const FMatrix& LocalToWorld = GetLocalToWorld();
	const FVector Origin = LocalToWorld.TransformPosition(Centre);
	for (const EAxis::Type Axis : {EAxis::X, EAxis::Y, EAxis::Z})
	{
		const FVector Arm = LocalToWorld.GetScaledAxis(Axis) * double(HalfSize);
		PDI.DrawLine(Origin - Arm, Origin + Arm, LineColor, SDPG_World, Thickness, 0.0f, false);
	}
}
