// What the visualizers draw and how far they reach: the cross with its multipliers, the grid cage,
// the spline path with its node crosses, their bounds, and the ticks that refresh them.

#include "ActorsTestSupport.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Components/SplineComponent.h"
#include "PrimitiveSceneProxy.h"

namespace
{
	using FOstraVisualizerDrawing = OstraActorsTest::ProjectTest;

	/** The lines a component's new proxy draws into one editor view. */
	TArray<FHostDrawnLine> DrawnLines(UPrimitiveComponent& Component)
	{
		// The proxy is owned here and deleted on return. A component that makes no proxy, or one
		// without dynamic relevance, gives an empty list.
		TUniquePtr<FPrimitiveSceneProxy> Proxy(Component.CreateSceneProxy());
		FSceneViewFamily Family;
		FSceneView View;
		View.Family = &Family;
		FMeshElementCollector Collector(1);
		if (Proxy && Proxy->GetViewRelevance(&View).bDynamicRelevance)
		{
			Proxy->GetDynamicMeshElements({&View}, Family, 1u, Collector);
		}
		// Only the lines collected for view 0, the one view passed in, are returned.
		return Collector.GetLines(0);
	}

	// This runs one 0.1 second viewports-only tick, in which the visualizers refresh.
	void Tick(UActorComponent& Component)
	{
		Component.TickComponent(0.1f, LEVELTICK_ViewportsOnly, &Component.PrimaryComponentTick);
	}
} // namespace

// The cross draws three axis lines through the marker, whose length and thickness follow their
// multipliers.
TEST_F(FOstraVisualizerDrawing, TheCrossScalesWithItsMultipliersAndReportsItsBounds)
{
	UWorld* World = NewWorld();
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(FVector(100, 0, 50), FRotator::ZeroRotator);
	UOstraMarkerVisualizerComponent* Cross = Marker->Visualizer;
	Cross->IconScaleMultiplier = 2.0f;
	Cross->LineThicknessMultiplier = 0.5f;
	const TArray<FHostDrawnLine> Lines = DrawnLines(*Cross);
	ASSERT_EQ(Lines.Num(), 3);
	const FVector Axes[] = {FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// An icon multiplier of 2 gives a half-length of 60, that is 30 × 2.
		EXPECT_TRUE(Lines[Index].Start.Equals(FVector(100, 0, 50) - Axes[Index] * 60.0, 1e-4));
		EXPECT_TRUE(Lines[Index].End.Equals(FVector(100, 0, 50) + Axes[Index] * 60.0, 1e-4));
		// A thickness multiplier of 0.5 gives 1.5, that is 3 × 0.5.
		EXPECT_FLOAT_EQ(Lines[Index].Thickness, 1.5f);
		EXPECT_TRUE(Lines[Index].Color.Equals(FLinearColor(FColor(0, 220, 255, 255))));
		EXPECT_EQ(Lines[Index].DepthPriorityGroup, SDPG_World);
	}
	const FBoxSphereBounds Bounds = Cross->CalcBounds(FTransform::Identity);
	EXPECT_TRUE(Bounds.BoxExtent.Equals(FVector(60.0)));
	// The radius is the corner of the 60 cm box: 60 × √3 ≈ 103.92.
	EXPECT_NEAR(Bounds.SphereRadius, 60.0 * FMath::Sqrt(3.0), 1e-4);
}

TEST_F(FOstraVisualizerDrawing, TheGridCageJoinsNeighboursWhereTheChildrenAre)
{
	UWorld* World = NewWorld();
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector::ZeroVector, FRotator::ZeroRotator);
	Grid->GridX = 1, Grid->GridY = 1, Grid->GridZ = 1;
	Grid->RebuildGrid();
	// A single node has no neighbours, so the cage is empty and only the centre marker's
	// three-line cross is drawn.
	EXPECT_EQ(DrawnLines(*Grid->GridVisualizer).Num(), 0);
	EXPECT_EQ(DrawnLines(*Grid->CenterMarker).Num(), 3);

	Grid->GridX = 3, Grid->GridY = 2, Grid->GridZ = 1;
	Grid->GridSpacingCm = 100.0f;
	Grid->RebuildGrid();
	TArray<FHostDrawnLine> Lines = DrawnLines(*Grid->GridVisualizer);
	// Two rows of two lines along X, three lines along Y.
	EXPECT_EQ(Lines.Num(), 7);
	const FBoxSphereBounds Bounds = Grid->GridVisualizer->CalcBounds(FTransform::Identity);
	// Each extent is half the span plus 50. For X, (3 − 1) × 100 / 2 + 50 = 150; for Y, (2 − 1) ×
	// 100 / 2 + 50 = 100; a single layer on Z gives 50.
	EXPECT_TRUE(Bounds.BoxExtent.Equals(FVector(150, 100, 50), 1e-3));

	// A child deleted by hand keeps its slot: its node is drawn at the grid's origin.
	Grid->ChildMarkers[0]->Destroy();
	Lines = DrawnLines(*Grid->GridVisualizer);
	ASSERT_EQ(Lines.Num(), 7);
	// The lines still number 7, and the first one now starts at the origin, where the destroyed
	// child's node is drawn.
	EXPECT_TRUE(Lines[0].Start.Equals(FVector::ZeroVector, 1e-4));

	// Without cached nodes the bounds come from the counts and the spacing.
	UOstraGridVisualizerComponent* Fresh = NewObject<UOstraGridVisualizerComponent>();
	Fresh->GridX = 3, Fresh->GridY = 1, Fresh->GridZ = 0;
	// The extents match a span of (3 − 1) × 800 / 2 + 50 = 850 on X. On Z, a count of 0 gives 50,
	// the same as a count of 1.
	EXPECT_TRUE(Fresh->CalcBounds(FTransform::Identity).BoxExtent.Equals(FVector(850, 50, 50), 1e-3));
}

// The cage is marked for redraw only when a child's place within the grid changes by more than a
// small step.
TEST_F(FOstraVisualizerDrawing, TheGridRefreshesWhenAChildMovesButNotWhenTheGridDoes)
{
	UWorld* World = NewWorld();
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector::ZeroVector, FRotator::ZeroRotator);
	Grid->RebuildGrid();
	UOstraGridVisualizerComponent* Cage = Grid->GridVisualizer;
	DrawnLines(*Cage);
	Cage->ClearRenderStateDirty();

	// The children are attached to the grid, so they move with it and their layout does not
	// change.
	Grid->SetActorLocation(FVector(500, 0, 0));
	Tick(*Cage);
	EXPECT_FALSE(Cage->IsRenderStateDirty());
	// A nudge of 0.05 cm stays under the step.
	Grid->ChildMarkers[3]->SetActorLocation(Grid->ChildMarkers[3]->GetActorLocation() + FVector(0, 0, 0.05));
	Tick(*Cage);
	EXPECT_FALSE(Cage->IsRenderStateDirty());
	// A further 1 cm crosses the step and marks the cage for redraw.
	Grid->ChildMarkers[3]->SetActorLocation(Grid->ChildMarkers[3]->GetActorLocation() + FVector(0, 0, 1));
	Tick(*Cage);
	EXPECT_TRUE(Cage->IsRenderStateDirty());
}

// Without a rebuild, the visualizer draws the spline's default path and a cross at each place
// CameraCount would put a camera.
TEST_F(FOstraVisualizerDrawing, TheSplineShowsItsPathAndWhereCamerasWouldGo)
{
	UWorld* World = NewWorld();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(FVector(0, 0, 100), FRotator::ZeroRotator);
	UOstraSplineVisualizerComponent* Path = Spline->SplineVisualizer;
	Path->IconScaleMultiplier = 1.0f;
	TArray<FHostDrawnLine> Lines = DrawnLines(*Path);
	// 63 segments, then a cross of three lines at each of the five places cameras would go.
	ASSERT_EQ(Lines.Num(), 63 + 5 * 3);
	// The path runs from (0, −400, 100) to (0, 400, 100): 800 cm across the actor at its height.
	EXPECT_TRUE(Lines[0].Start.Equals(FVector(0, -400, 100), 1e-2));
	EXPECT_TRUE(Lines[62].End.Equals(FVector(0, 400, 100), 1e-2));
	// Each node cross has a half-length of 20 at an icon multiplier of 1, so the first cross
	// starts 20 cm back on X.
	EXPECT_TRUE(Lines[63].Start.Equals(FVector(-20, -400, 100), 1e-2));

	// Without a rebuild, the drawing follows CameraCount directly, and the single cross sits at
	// the path's start.
	Spline->CameraCount = 1;
	Lines = DrawnLines(*Path);
	ASSERT_EQ(Lines.Num(), 63 + 3);
	EXPECT_TRUE(Lines[63].Start.Equals(FVector(-20, -400, 100), 1e-2));
	const FBoxSphereBounds Bounds = Path->CalcBounds(FTransform::Identity);
	// The path's half-length of 400 plus 50 gives 450 on Y.
	EXPECT_NEAR(Bounds.BoxExtent.Y, 450.0, 1e-2);

	UOstraSplineVisualizerComponent* Fresh = NewObject<UOstraSplineVisualizerComponent>();
	// A component with no spline reports 500 on every axis.
	EXPECT_TRUE(Fresh->CalcBounds(FTransform::Identity).BoxExtent.Equals(FVector(500.0)));
}

// The tick pulls each spline point onto its camera, but only once the camera has moved more than
// about a centimetre.
TEST_F(FOstraVisualizerDrawing, DraggingACameraOfARebuiltSplineMovesItsPointBeyondOneCentimetre)
{
	UWorld* World = NewWorld();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(FVector::ZeroVector, FRotator::ZeroRotator);
	Spline->CameraCount = 3;
	Spline->RebuildSpline();
	UOstraSplineVisualizerComponent* Path = Spline->SplineVisualizer;
	DrawnLines(*Path);
	Path->ClearRenderStateDirty();
	Tick(*Path);
	EXPECT_FALSE(Path->IsRenderStateDirty());

	AOstraCaptureMarker* Camera = Spline->ChildMarkers[1];
	const FVector Start = Camera->GetActorLocation();
	// A drag of 0.5 cm leaves both the point and the drawing as they were.
	Camera->SetActorLocation(Start + FVector(0.5, 0, 0));
	Tick(*Path);
	EXPECT_FALSE(Path->IsRenderStateDirty());
	EXPECT_TRUE(
	    Spline->SplineComponent->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World).Equals(Start, 1e-4));

	// A drag of 2 cm moves the point onto the camera and marks the path for redraw.
	Camera->SetActorLocation(Start + FVector(2, 0, 0));
	Tick(*Path);
	EXPECT_TRUE(Path->IsRenderStateDirty());
	EXPECT_TRUE(Spline->SplineComponent->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World)
	                .Equals(Start + FVector(2, 0, 0), 1e-4));
}
