// The render-side base of the visualizers' proxies: unlit lines, drawn only as dynamic elements.

#pragma once

#include "CoreMinimal.h"
#include "PrimitiveSceneProxy.h"

/** Shared view relevance, footprint and line drawing of the visualizer proxies. */
class FOstraVisualizerSceneProxyBase : public FPrimitiveSceneProxy
{
public:
	FOstraVisualizerSceneProxyBase(const UPrimitiveComponent* InComponent, const FColor& InColor, float InThickness);

	FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
	uint32 GetMemoryFootprint() const override;

	/** The colour lines are drawn with (linear) and their thickness. */
	const FLinearColor& GetLineColor() const { return LineColor; }
	float GetLineThickness() const { return Thickness; }

protected:
	/** A line between two local points, through the proxy's local-to-world matrix. */
	void DrawLocalLine(FPrimitiveDrawInterface& PDI, const FVector& Start, const FVector& End) const;
	/** Three lines of HalfSize each way along the local axes through a local point. */
	void DrawCross(FPrimitiveDrawInterface& PDI, const FVector& Centre, float HalfSize) const;
	/** Calls Draw with the draw interface of every view whose bit is set in VisibilityMap. */
	template <typename DrawType>
	void ForEachVisibleView(int32 NumViews, uint32 VisibilityMap, FMeshElementCollector& Collector,
	                        DrawType&& Draw) const
	{
		for (int32 ViewIndex = 0; ViewIndex < NumViews; ++ViewIndex)
		{
			if (VisibilityMap & (1u << ViewIndex))
			{
				if (FPrimitiveDrawInterface* PDI = Collector.GetPDI(ViewIndex))
				{
					Draw(*PDI);
				}
			}
		}
	}

	FLinearColor LineColor;
	float Thickness;
};
