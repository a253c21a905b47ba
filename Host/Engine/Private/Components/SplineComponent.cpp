/*
 * Keeps spline control points in component space and treats the curve as a chain of cubic Hermite
 * segments with tangents taken from neighbouring points. UpdateSpline samples each segment 64
 * times into DistanceTable, a running arc length, which GetSplineLength and
 * GetLocationAtDistanceAlongSpline read. Edits made with bUpdateSpline false leave the table as it
 * was, so a batch of edits needs an UpdateSpline at its end before lengths or distances are read.
 */
#include "Components/SplineComponent.h"

namespace
{
	// Enough samples per segment that lengths are within a fraction of a centimetre on level scales.
	constexpr int32 SamplesPerSegment = 64;
} // namespace

USplineComponent::USplineComponent()
{
	// With two points each end tangent equals the chord, so the curve is the straight line and
	// UpdateSpline gives a length of 100.
	Points = {FVector(0, 0, 0), FVector(100, 0, 0)};
	SetCollisionProfileName(FName(TEXT("NoCollision")));
	UpdateSpline();
}

USplineComponent::~USplineComponent() = default;

FVector USplineComponent::ToLocal(const FVector& Location, ESplineCoordinateSpace::Type Space) const
{
	return Space == ESplineCoordinateSpace::World ? GetComponentTransform().InverseTransformPosition(Location)
	                                              : Location;
}

FVector USplineComponent::FromLocal(const FVector& Location, ESplineCoordinateSpace::Type Space) const
{
	return Space == ESplineCoordinateSpace::World ? GetComponentTransform().TransformPosition(Location) : Location;
}

FVector USplineComponent::GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const
{
	if (Points.Num() == 0)
	{
		return FromLocal(FVector::ZeroVector, CoordinateSpace);
	}
	// Out-of-range indices clamp: -1 reads the first point, and 99 on a three-point spline reads
	// the last.
	return FromLocal(Points[FMath::Clamp(PointIndex, 0, Points.Num() - 1)], CoordinateSpace);
}

void USplineComponent::SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation,
                                                ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline)
{
	if (!Points.IsValidIndex(PointIndex))
	{
		return;
	}
	Points[PointIndex] = ToLocal(InLocation, CoordinateSpace);
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::SetSplinePoints(const TArray<FVector>& InPoints, ESplineCoordinateSpace::Type CoordinateSpace,
                                       bool bUpdateSpline)
{
	Points.Empty();
	for (const FVector& Point : InPoints)
	{
		Points.Add(ToLocal(Point, CoordinateSpace));
	}
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::AddSplinePoint(const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace,
                                      bool bUpdateSpline)
{
	Points.Add(ToLocal(InLocation, CoordinateSpace));
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::RemoveSplinePoint(int32 Index, bool bUpdateSpline)
{
	// An invalid index removes nothing, but the update still runs when asked.
	if (Points.IsValidIndex(Index))
	{
		Points.RemoveAt(Index);
	}
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

void USplineComponent::ClearSplinePoints(bool bUpdateSpline)
{
	Points.Empty();
	if (bUpdateSpline)
	{
		UpdateSpline();
	}
}

// Segment must lie in 0 to Num-2, since P1 reads Segment+1; T runs from 0 at P0 to 1 at P1.
FVector USplineComponent::Evaluate(int32 Segment, double T) const
{
	const int32 Last = Points.Num() - 1;
	const FVector& P0 = Points[Segment];
	const FVector& P1 = Points[Segment + 1];
	const FVector Before = Points[FMath::Max(Segment - 1, 0)];
	const FVector After = Points[FMath::Min(Segment + 2, Last)];
	// End tangents use the one neighbour they have; inner ones half the surrounding chord.
	const FVector M0 = Segment == 0 ? (P1 - P0) : (P1 - Before) * 0.5;
	const FVector M1 = Segment + 1 == Last ? (P1 - P0) : (After - P0) * 0.5;
	const double T2 = T * T;
	const double T3 = T2 * T;
	// Hermite basis weights; at T=0.5 they are 0.5, 0.125, 0.5 and -0.125.
	return P0 * (2 * T3 - 3 * T2 + 1) + M0 * (T3 - 2 * T2 + T) + P1 * (-2 * T3 + 3 * T2) + M1 * (T3 - T2);
}

void USplineComponent::UpdateSpline()
{
	DistanceTable.Empty();
	// With fewer than two points the table stays empty, so the length reads as 0.
	if (Points.Num() < 2)
	{
		MarkRenderStateDirty();
		return;
	}
	// A leading zero, then one entry per sample: three points give 1 + 2*64 = 129 entries.
	DistanceTable.Add(0.0);
	double Total = 0.0;
	for (int32 Segment = 0; Segment + 1 < Points.Num(); ++Segment)
	{
		FVector Previous = Points[Segment];
		for (int32 Step = 1; Step <= SamplesPerSegment; ++Step)
		{
			const FVector Next = Evaluate(Segment, double(Step) / SamplesPerSegment);
			Total += FVector::Dist(Previous, Next);
			DistanceTable.Add(Total);
			Previous = Next;
		}
	}
	MarkRenderStateDirty();
	UpdateBounds();
}

float USplineComponent::GetSplineLength() const
{
	return DistanceTable.Num() > 0 ? float(DistanceTable.Last()) : 0.0f;
}

FVector USplineComponent::GetLocationAtDistanceAlongSpline(float Distance,
                                                           ESplineCoordinateSpace::Type CoordinateSpace) const
{
	if (Points.Num() < 2 || DistanceTable.Num() < 2)
	{
		return GetLocationAtSplinePoint(0, CoordinateSpace);
	}
	const double Wanted = FMath::Clamp(double(Distance), 0.0, DistanceTable.Last());
	int32 Sample = 1;
	// Finds the first sample whose distance reaches Wanted; sample k ends step (k-1)%64 of segment
	// (k-1)/64.
	while (Sample < DistanceTable.Num() - 1 && DistanceTable[Sample] < Wanted)
	{
		++Sample;
	}
	const double Start = DistanceTable[Sample - 1];
	const double Span = DistanceTable[Sample] - Start;
	// A zero-length span, as between coincident points, uses the sample's start.
	const double Fraction = Span > 0 ? (Wanted - Start) / Span : 0.0;
	const int32 Segment = (Sample - 1) / SamplesPerSegment;
	// Sample 70 lies in segment 1 at step 5, so T = (5 + Fraction)/64 within that segment.
	const double T = (double((Sample - 1) % SamplesPerSegment) + Fraction) / SamplesPerSegment;
	return FromLocal(Evaluate(Segment, T), CoordinateSpace);
}

FBoxSphereBounds USplineComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	if (Points.Num() == 0)
	{
		return Super::CalcBounds(LocalToWorld);
	}
	// The box encloses the control points, then is moved into world space.
	FBox Box(Points.GetData(), Points.Num());
	return FBoxSphereBounds(Box).TransformBy(LocalToWorld);
}
