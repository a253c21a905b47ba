#include "Capture/Components/OstraSplineVisualizerComponent.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraVisualizerSceneProxyBase.h"
#include "Components/SplineComponent.h"

namespace
{
	constexpr int32 CurveSamples = 64;

	/** The 64 sample distances along a path of length Length (all 0 for an empty path). */
	float SampleDistance(int32 Index, float Length)
	{
		return Length > 0.0f ? float(Index) * (1.0f / 63.0f) * Length : 0.0f;
	}

	bool Differs(const FVector& A, const FVector& B, double Threshold)
	{
		return FMath::Abs(A.X - B.X) > Threshold || FMath::Abs(A.Y - B.Y) > Threshold ||
		       FMath::Abs(A.Z - B.Z) > Threshold;
	}

	/** Draws the path and a cross at each camera node. */
	class FOstraSplineVisualizerSceneProxy final : public FOstraVisualizerSceneProxyBase
	{
	public:
		explicit FOstraSplineVisualizerSceneProxy(const UOstraSplineVisualizerComponent* Component)
		    : FOstraVisualizerSceneProxyBase(Component, Component->LineColor,
		                                     Component->LineThickness * Component->LineThicknessMultiplier),
		      CurvePoints(Component->CurvePoints), NodePositions(Component->NodePositions),
		      CrossHalfSize(Component->IconScaleMultiplier * 20.0f)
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
			if (CurvePoints.Num() <= 1)
			{
				return;
			}
			ForEachVisibleView(Views.Num(), VisibilityMap, Collector,
			                   [this](FPrimitiveDrawInterface& PDI)
			                   {
				                   for (int32 Index = 0; Index + 1 < CurvePoints.Num(); ++Index)
				                   {
					                   DrawLocalLine(PDI, CurvePoints[Index], CurvePoints[Index + 1]);
				                   }
				                   for (const FVector& Node : NodePositions)
				                   {
					                   DrawCross(PDI, Node, CrossHalfSize);
				                   }
			                   });
		}

	private:
		TArray<FVector> CurvePoints;
		TArray<FVector> NodePositions;
		float CrossHalfSize;
	};
} // namespace

UOstraSplineVisualizerComponent::UOstraSplineVisualizerComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bTickInEditor = true;
	IconScaleMultiplier = GetPersistedIconScale();
	LineThicknessMultiplier = GetPersistedThicknessScale();
}

UOstraSplineVisualizerComponent::~UOstraSplineVisualizerComponent() = default;

void UOstraSplineVisualizerComponent::TickComponent(float DeltaTime, ELevelTick TickType,
                                                    FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	const AOstraSplineMarker* Owner = OwnerSpline.Get();
	USplineComponent* Spline = Owner ? Owner->SplineComponent.Get() : nullptr;
	if (!Owner || !IsValid(Spline))
	{
		return;
	}
	const int32 Children = Owner->ChildMarkers.Num();
	if (Children == Spline->GetNumberOfSplinePoints() && Children == NodePositions.Num())
	{
		// The cameras drive the path: a point away from its camera moves back to it.
		bool bMoved = false;
		for (int32 Index = 0; Index < Children; ++Index)
		{
			const AOstraCaptureMarker* Child = Owner->ChildMarkers[Index];
			if (!IsValid(Child))
			{
				continue;
			}
			const FVector Location = Child->GetActorLocation();
			if (Differs(Location, Spline->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World), 1.0))
			{
				Spline->SetLocationAtSplinePoint(Index, Location, ESplineCoordinateSpace::World, false);
				bMoved = true;
			}
		}
		if (bMoved)
		{
			Spline->UpdateSpline();
			MarkRenderStateDirty();
			return;
		}
		if (CurvePoints.Num() == CurveSamples)
		{
			const FTransform Transform = GetOwnerRootTransform(*Owner);
			const float Length = Spline->GetSplineLength();
			bool bSame = true;
			for (int32 Index = 0; Index < CurveSamples && bSame; ++Index)
			{
				const FVector Sample = Transform.InverseTransformPosition(Spline->GetLocationAtDistanceAlongSpline(
				    SampleDistance(Index, Length), ESplineCoordinateSpace::World));
				bSame = !Differs(Sample, CurvePoints[Index], 1.0);
			}
			if (bSame)
			{
				return;
			}
		}
	}
	MarkRenderStateDirty();
}

FBoxSphereBounds UOstraSplineVisualizerComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (CurvePoints.Num() == 0)
	{
		return FBoxSphereBounds(FVector::ZeroVector, FVector(500.0), 500.0).TransformBy(LocalToWorld);
	}
	FBox Box(CurvePoints[0], CurvePoints[0]);
	for (const TArray<FVector>* Points : {&CurvePoints, &NodePositions})
	{
		for (const FVector& Point : *Points)
		{
			Box.Min =
			    FVector(FMath::Min(Box.Min.X, Point.X), FMath::Min(Box.Min.Y, Point.Y), FMath::Min(Box.Min.Z, Point.Z));
			Box.Max =
			    FVector(FMath::Max(Box.Max.X, Point.X), FMath::Max(Box.Max.Y, Point.Y), FMath::Max(Box.Max.Z, Point.Z));
		}
	}
	const FVector Grow(double(IconScaleMultiplier) * 50.0);
	Box.Min -= Grow;
	Box.Max += Grow;
	const FVector Extent = (Box.Max - Box.Min) * 0.5;
	return FBoxSphereBounds(Box.Min + Extent, Extent, Extent.Size()).TransformBy(LocalToWorld);
}

FPrimitiveSceneProxy* UOstraSplineVisualizerComponent::CreateSceneProxy()
{
	const AOstraSplineMarker* Owner = OwnerSpline.Get();
	const USplineComponent* Spline = Owner ? Owner->SplineComponent.Get() : nullptr;
	if (Owner && IsValid(Spline))
	{
		const FTransform Transform = GetOwnerRootTransform(*Owner);
		const float Length = Spline->GetSplineLength();
		auto LocalAt = [&](float Distance)
		{
			return Transform.InverseTransformPosition(
			    Spline->GetLocationAtDistanceAlongSpline(Distance, ESplineCoordinateSpace::World));
		};
		CurvePoints.SetNum(CurveSamples);
		for (int32 Index = 0; Index < CurveSamples; ++Index)
		{
			CurvePoints[Index] = LocalAt(SampleDistance(Index, Length));
		}
		NodePositions.Reset();
		if (Owner->ChildMarkers.Num() == 0)
		{
			// Where RebuildSpline would put the cameras.
			const int32 Count = FMath::Clamp(Owner->CameraCount, 1, 64);
			for (int32 Index = 0; Index < Count; ++Index)
			{
				NodePositions.Add(LocalAt(Count == 1 ? 0.0f : float(Index) / float(Count - 1) * Length));
			}
		}
		else
		{
			for (const AOstraCaptureMarker* Child : Owner->ChildMarkers)
			{
				NodePositions.Add(IsValid(Child) ? Transform.InverseTransformPosition(Child->GetActorLocation())
				                                 : FVector::ZeroVector);
			}
		}
	}
	return new FOstraSplineVisualizerSceneProxy(this);
}
