#pragma once

// USplineComponent: a smooth path through points, edited with the editor's spline tools.

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

/** Which space spline positions are given in. */
namespace ESplineCoordinateSpace
{
	enum Type : uint8
	{
		Local,
		World,
	};
} // namespace ESplineCoordinateSpace

/**
 * A path through its points: a cubic curve whose tangent at each inner point is half the chord
 * from the previous to the next point (the ends use their one neighbour). Distances along the
 * path come from a table rebuilt by UpdateSpline.
 */
class ENGINE_API USplineComponent : public UPrimitiveComponent
{
	HOST_DECLARE_CLASS(USplineComponent, UPrimitiveComponent)

public:
	USplineComponent();
	explicit USplineComponent(const FObjectInitializer& ObjectInitializer) : USplineComponent() {}
	~USplineComponent() override;

	int32 GetNumberOfSplinePoints() const { return Points.Num(); }
	FVector GetLocationAtSplinePoint(int32 PointIndex, ESplineCoordinateSpace::Type CoordinateSpace) const;
	/** Moves a point (ignored for an index out of range). */
	void SetLocationAtSplinePoint(int32 PointIndex, const FVector& InLocation,
	                              ESplineCoordinateSpace::Type CoordinateSpace, bool bUpdateSpline = true);
	/** Replaces every point. */
	void SetSplinePoints(const TArray<FVector>& InPoints, ESplineCoordinateSpace::Type CoordinateSpace,
	                     bool bUpdateSpline = true);
	void AddSplinePoint(const FVector& InLocation, ESplineCoordinateSpace::Type CoordinateSpace,
	                    bool bUpdateSpline = true);
	void RemoveSplinePoint(int32 Index, bool bUpdateSpline = true);
	void ClearSplinePoints(bool bUpdateSpline = true);
	/** Rebuilds the distance table after points changed without an update. */
	virtual void UpdateSpline();

	/** The length of the whole path (as of the last update). */
	float GetSplineLength() const;
	/** The point at a distance from the start, clamped to the path. */
	FVector GetLocationAtDistanceAlongSpline(float Distance, ESplineCoordinateSpace::Type CoordinateSpace) const;

	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

private:
	FVector ToLocal(const FVector& Location, ESplineCoordinateSpace::Type Space) const;
	FVector FromLocal(const FVector& Location, ESplineCoordinateSpace::Type Space) const;
	FVector Evaluate(int32 Segment, double T) const;

	TArray<FVector> Points;
	/** Cumulative length at each sample (SamplesPerSegment per segment, plus the start). */
	TArray<double> DistanceTable;
};
