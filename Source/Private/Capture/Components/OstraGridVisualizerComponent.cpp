#include "Capture/Components/OstraGridVisualizerComponent.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Components/OstraVisualizerSceneProxyBase.h"

namespace
{
	/** Draws the cage that joins neighbouring grid nodes. */
	class FOstraGridVisualizerSceneProxy final : public FOstraVisualizerSceneProxyBase
	{
	public:
		explicit FOstraGridVisualizerSceneProxy(const UOstraGridVisualizerComponent* Component)
		    : FOstraVisualizerSceneProxyBase(Component, Component->LineColor,
		                                     Component->LineThickness * Component->LineThicknessMultiplier),
		      CountX(FMath::Clamp(Component->GridX, 1, 8)), CountY(FMath::Clamp(Component->GridY, 1, 8)),
		      CountZ(FMath::Clamp(Component->GridZ, 1, 8)), Nodes(Component->NodePositions)
		{
		}

		SIZE_T GetTypeHash() const override
		{
			static size_t UniquePointer;
			return reinterpret_cast<size_t>(&UniquePointer);
		}

		void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily,
		                            uint32 VisibilityMap, FMeshElementCollector& Collector) const override
		{
			if (CountX * CountY * CountZ != Nodes.Num())
			{
				return;
			}
			ForEachVisibleView(Views.Num(), VisibilityMap, Collector,
			                   [this](FPrimitiveDrawInterface& PDI)
			                   {
				                   for (int32 J = 0; J < CountY; ++J)
				                   {
					                   for (int32 K = 0; K < CountZ; ++K)
					                   {
						                   for (int32 I = 0; I + 1 < CountX; ++I)
						                   {
							                   DrawLocalLine(PDI, Node(I, J, K), Node(I + 1, J, K));
						                   }
					                   }
				                   }
				                   for (int32 I = 0; I < CountX; ++I)
				                   {
					                   for (int32 K = 0; K < CountZ; ++K)
					                   {
						                   for (int32 J = 0; J + 1 < CountY; ++J)
						                   {
							                   DrawLocalLine(PDI, Node(I, J, K), Node(I, J + 1, K));
						                   }
					                   }
				                   }
				                   for (int32 I = 0; I < CountX; ++I)
				                   {
					                   for (int32 J = 0; J < CountY; ++J)
					                   {
						                   for (int32 K = 0; K + 1 < CountZ; ++K)
						                   {
							                   DrawLocalLine(PDI, Node(I, J, K), Node(I, J, K + 1));
						                   }
					                   }
				                   }
			                   });
		}

	private:
		/** Node (i, j, k) sits where RebuildGrid put child k + nz * (j + ny * i). */
		const FVector& Node(int32 I, int32 J, int32 K) const { return Nodes[K + CountZ * (J + CountY * I)]; }

		int32 CountX;
		int32 CountY;
		int32 CountZ;
		TArray<FVector> Nodes;
	};
} // namespace

UOstraGridVisualizerComponent::UOstraGridVisualizerComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bTickInEditor = true;
	LineThicknessMultiplier = GetPersistedThicknessScale();
}

UOstraGridVisualizerComponent::~UOstraGridVisualizerComponent() = default;

void UOstraGridVisualizerComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                  FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	const AOstraGridMarker* Owner = OwnerGrid.Get();
	if (!Owner)
	{
		return;
	}
	if (Owner->ChildMarkers.Num() != NodePositions.Num())
	{
		MarkRenderStateDirty();
		return;
	}
	const FTransform Transform = GetOwnerRootTransform(*Owner);
	for (int32 Index = 0; Index < Owner->ChildMarkers.Num(); ++Index)
	{
		const AOstraCaptureMarker* Child = Owner->ChildMarkers[Index];
		if (!IsValid(Child))
		{
			continue;
		}
		const FVector Local = Transform.InverseTransformPosition(Child->GetActorLocation());
		const FVector Delta = Local - NodePositions[Index];
		if (FMath::Abs(Delta.X) > 0.1f || FMath::Abs(Delta.Y) > 0.1f || FMath::Abs(Delta.Z) > 0.1f)
		{
			MarkRenderStateDirty();
			return;
		}
	}
}

FBoxSphereBounds UOstraGridVisualizerComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (NodePositions.Num() > 0)
	{
		FBox Box(NodePositions[0], NodePositions[0]);
		for (const FVector& Position : NodePositions)
		{
			Box.Min = FVector(FMath::Min(Box.Min.X, Position.X), FMath::Min(Box.Min.Y, Position.Y),
			                  FMath::Min(Box.Min.Z, Position.Z));
			Box.Max = FVector(FMath::Max(Box.Max.X, Position.X), FMath::Max(Box.Max.Y, Position.Y),
			                  FMath::Max(Box.Max.Z, Position.Z));
		}
		Box.Min -= FVector(50.0);
		Box.Max += FVector(50.0);
		const FVector Extent = (Box.Max - Box.Min) * 0.5;
		return FBoxSphereBounds(Box.Min + Extent, Extent, Extent.Size()).TransformBy(LocalToWorld);
	}
	auto HalfExtent = [this](int32 Count)
	{ return (Count < 2 ? 0.0 : (Count - 1) * double(GridSpacingCm) * 0.5) + 50.0; };
	const FVector Extent(HalfExtent(GridX), HalfExtent(GridY), HalfExtent(GridZ));
	return FBoxSphereBounds(FVector::ZeroVector, Extent, Extent.Size()).TransformBy(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraGridVisualizerComponent::CreateSceneProxy()
{
	if (const AOstraGridMarker* Owner = OwnerGrid.Get())
	{
		const FTransform Transform = GetOwnerRootTransform(*Owner);
		NodePositions.SetNum(Owner->ChildMarkers.Num());
		for (int32 Index = 0; Index < Owner->ChildMarkers.Num(); ++Index)
		{
			const AOstraCaptureMarker* Child = Owner->ChildMarkers[Index];
			NodePositions[Index] =
			    IsValid(Child) ? Transform.InverseTransformPosition(Child->GetActorLocation()) : FVector::ZeroVector;
		}
	}
	return new FOstraGridVisualizerSceneProxy(this);
}
