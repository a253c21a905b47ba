// Grid and spline groups: rebuilds with clamped counts and spacing, names, order and placement,
// the spline's points following the cameras, its repair, and the marker's own edit callbacks.

#include "ActorsTestSupport.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "CineCameraComponent.h"
#include "Components/SplineComponent.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	using FOstraMarkerGroups = OstraActorsTest::ProjectTest;

	FVector LocalOf(const AActor& Group, const AActor& Child)
	{
		return Group.GetActorTransform().InverseTransformPosition(Child.GetActorLocation());
	}
} // namespace

// The rebuild clamps the counts and spacing it uses and hands them to the visualizer, but leaves
// the values written on the grid actor as they were.
TEST_F(FOstraMarkerGroups, GridCountsAreClampedOnlyInTheRebuild)
{
	UWorld* World = NewWorld();
	struct FCase
	{
		int32 X, Y, Z;
		float Spacing;
		int32 Expected;
		float ExpectedSpacing;
	};
	// Expected children are the product of the clamped counts. With 0, -3 and 1, each count is
	// raised to 1, giving 1 child. X of 20 is cut to 8, giving 8 × 1 × 1. With 3, 2 and 1 the
	// counts stand, giving 6. A spacing of 2 cm is raised to 10 cm, while 800 and 500 pass
	// through.
	const FCase Cases[] = {{0, -3, 1, 800.0f, 1, 800.0f}, {20, 1, 1, 2.0f, 8, 10.0f}, {3, 2, 1, 500.0f, 6, 500.0f}};
	for (const FCase& Case : Cases)
	{
		AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector(100, 200, 300), FRotator::ZeroRotator);
		Grid->GridName = TEXT("G");
		Grid->GridX = Case.X, Grid->GridY = Case.Y, Grid->GridZ = Case.Z;
		Grid->GridSpacingCm = Case.Spacing;
		Grid->RebuildGrid();
		EXPECT_EQ(Grid->ChildMarkers.Num(), Case.Expected);
		// The actor still reads 20 after the rebuild; only the visualizer's copy is clamped into
		// 1..8.
		EXPECT_EQ(Grid->GridX, Case.X);
		EXPECT_EQ(Grid->GridVisualizer->GridX, FMath::Clamp(Case.X, 1, 8));
		EXPECT_EQ(Grid->GridVisualizer->GridSpacingCm, Case.ExpectedSpacing);
		if (Case.X == 20)
		{
			// Ten centimetres apart once the spacing is raised to its least.
			EXPECT_NEAR(LocalOf(*Grid, *Grid->ChildMarkers[1]).X - LocalOf(*Grid, *Grid->ChildMarkers[0]).X, 10.0,
			            1e-4);
		}
	}
}

// A grid with only a name gives 9 children in a 3 by 3 by 1 layout, centred on the grid at 800 cm
// spacing.
TEST_F(FOstraMarkerGroups, GridChildrenAreNamedInOrderCentredAndFollowTheGridsRotation)
{
	UWorld* World = NewWorld();
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>(FVector(0, 0, 100), FRotator::ZeroRotator);
	Grid->SetFolderPath(FName(TEXT("Ostra/Grids")));
	Grid->GridName = TEXT("Grid");
	Grid->RebuildGrid();
	// Nine is what a grid with untouched counts produces here.
	ASSERT_EQ(Grid->ChildMarkers.Num(), 9);
	EXPECT_EQ(Grid->ChildMarkers[0]->MarkerName, TEXT("Grid_0_0_0"));
	// Index 5 is named 1_2_0, so the second index runs fastest: index = first × 3 + second.
	EXPECT_EQ(Grid->ChildMarkers[5]->MarkerName, TEXT("Grid_1_2_0"));
	EXPECT_EQ(Grid->ChildMarkers[8]->GetActorLabel(), TEXT("Grid_2_2_0"));
	// Centring puts the first child at (0 − 1) × 800 = −800 on both X and Y, at the grid's height
	// of 100, and the middle child (index 4) on the grid itself.
	EXPECT_TRUE(Grid->ChildMarkers[0]->GetActorLocation().Equals(FVector(-800, -800, 100), 1e-3));
	EXPECT_TRUE(Grid->ChildMarkers[4]->GetActorLocation().Equals(FVector(0, 0, 100), 1e-3));
	EXPECT_EQ(Grid->ChildMarkers[4]->GetAttachParentActor(), Grid);
	EXPECT_EQ(Grid->ChildMarkers[4]->GetFolderPath(), FName(TEXT("Ostra/Grids")));
	// Children are attached to the grid, share its outliner folder and start at 4K resolution.
	EXPECT_EQ(Grid->ChildMarkers[4]->RenderSettings.Resolution, EOstraRenderResolution::Res_4K);

	// A second rebuild destroys every old child before spawning new ones.
	const TArray<TObjectPtr<AOstraCaptureMarker>> Old = Grid->ChildMarkers;
	Grid->RebuildGrid();
	// Keeping the old pointers before the rebuild lets the test see that each one has been
	// destroyed.
	for (AOstraCaptureMarker* Child : Old)
	{
		EXPECT_FALSE(IsValid(Child));
	}
	EXPECT_EQ(Grid->ChildMarkers.Num(), 9);

	// This grid is turned 90 degrees in yaw and has an empty name, so names start with the
	// underscore.
	AOstraGridMarker* Turned = World->SpawnActor<AOstraGridMarker>(FVector::ZeroVector, FRotator(0, 90, 0));
	Turned->GridName.Empty();
	Turned->GridX = 2, Turned->GridY = 1, Turned->GridZ = 1;
	Turned->RebuildGrid();
	// Two children at the default 800 cm spacing sit at (0 − 0.5) × 800 = −400 and +400 along
	// local X.
	ASSERT_EQ(Turned->ChildMarkers.Num(), 2);
	EXPECT_EQ(Turned->ChildMarkers[0]->MarkerName, TEXT("_0_0_0"));
	// Local X = -400 and +400 lie on the level's Y axis; children keep an identity rotation.
	EXPECT_TRUE(Turned->ChildMarkers[0]->GetActorLocation().Equals(FVector(0, -400, 0), 1e-3));
	EXPECT_TRUE(Turned->ChildMarkers[1]->GetActorLocation().Equals(FVector(0, 400, 0), 1e-3));
	EXPECT_NEAR(Turned->ChildMarkers[1]->GetActorRotation().Yaw, 0.0, 1e-6);

	// Clearing removes every child from the list.
	Turned->ClearMarkers();
	EXPECT_EQ(Turned->ChildMarkers.Num(), 0);
}

// A rebuilt spline places its cameras along an 800 cm path on local Y, then puts one spline point
// on each camera.
TEST_F(FOstraMarkerGroups, SplineCamerasSpreadAlongThePathWhichThenRunsThroughThem)
{
	UWorld* World = NewWorld();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(FVector(0, 0, 200), FRotator::ZeroRotator);
	Spline->SplineName = TEXT("S");
	Spline->CameraCount = 5;
	Spline->RebuildSpline();
	ASSERT_EQ(Spline->ChildMarkers.Num(), 5);
	EXPECT_EQ(Spline->ChildMarkers[4]->MarkerName, TEXT("S_4"));
	// Five cameras from −400 to +400 are 200 cm apart; the first and last sit at the path's ends
	// at the actor's height of 200.
	EXPECT_TRUE(Spline->ChildMarkers[0]->GetActorLocation().Equals(FVector(0, -400, 200), 1e-2));
	EXPECT_TRUE(Spline->ChildMarkers[4]->GetActorLocation().Equals(FVector(0, 400, 200), 1e-2));
	// The point count matches the camera count, and the loop checks that each point is at its
	// camera.
	ASSERT_EQ(Spline->SplineComponent->GetNumberOfSplinePoints(), 5);
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_TRUE(Spline->SplineComponent->GetLocationAtSplinePoint(Index, ESplineCoordinateSpace::World)
		                .Equals(Spline->ChildMarkers[Index]->GetActorLocation(), 1e-3));
	}

	// A single camera goes to the start of the path. The spline keeps three points rather than
	// dropping to one.
	AOstraSplineMarker* Single = World->SpawnActor<AOstraSplineMarker>(FVector::ZeroVector, FRotator::ZeroRotator);
	Single->CameraCount = 1;
	Single->RebuildSpline();
	ASSERT_EQ(Single->ChildMarkers.Num(), 1);
	EXPECT_EQ(Single->ChildMarkers[0]->MarkerName, TEXT("_0"));
	EXPECT_TRUE(Single->ChildMarkers[0]->GetActorLocation().Equals(FVector(0, -400, 0), 1e-2));
	EXPECT_EQ(Single->SplineComponent->GetNumberOfSplinePoints(), 3);

	// A camera count above 64 is clamped to 64 children.
	Single->CameraCount = 100;
	Single->RebuildSpline();
	EXPECT_EQ(Single->ChildMarkers.Num(), 64);
}

// After an edit, a spline with fewer than three points is rebuilt into three.
TEST_F(FOstraMarkerGroups, ASplineWithTooFewPointsIsRepairedAfterAnEdit)
{
	UWorld* World = NewWorld();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>(FVector::ZeroVector, FRotator::ZeroRotator);
	USplineComponent* Path = Spline->SplineComponent;
	FEditPropertyChain Chain;
	// The event names no property, so the repair runs on any chain edit.
	FPropertyChangedChainEvent Event(Chain, FPropertyChangedEvent(nullptr));

	// One point becomes the middle of an 800 cm line along Y: 50 − 400 = −350 and 50 + 400 = 450,
	// with X kept at 100.
	Path->SetSplinePoints({FVector(100, 50, 0)}, ESplineCoordinateSpace::World);
	Spline->PostEditChangeChainProperty(Event);
	ASSERT_EQ(Path->GetNumberOfSplinePoints(), 3);
	EXPECT_TRUE(Path->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::World).Equals(FVector(100, -350, 0)));
	EXPECT_TRUE(Path->GetLocationAtSplinePoint(2, ESplineCoordinateSpace::World).Equals(FVector(100, 450, 0)));

	// Two points gain a midpoint, here (100, 0, 0), between (0, 0, 0) and (200, 0, 0).
	Path->SetSplinePoints({FVector(0, 0, 0), FVector(200, 0, 0)}, ESplineCoordinateSpace::World);
	Spline->PostEditChangeChainProperty(Event);
	ASSERT_EQ(Path->GetNumberOfSplinePoints(), 3);
	EXPECT_TRUE(Path->GetLocationAtSplinePoint(1, ESplineCoordinateSpace::World).Equals(FVector(100, 0, 0)));

	// An empty spline gets the default line, which starts at local (0, −400, 0).
	Path->ClearSplinePoints();
	Spline->PostEditChangeChainProperty(Event);
	ASSERT_EQ(Path->GetNumberOfSplinePoints(), 3);
	EXPECT_TRUE(Path->GetLocationAtSplinePoint(0, ESplineCoordinateSpace::Local).Equals(FVector(0, -400, 0)));
}

// A marker drops any pitch it was spawned with, keeps yaw and roll, and hides its camera and
// frustum.
TEST_F(FOstraMarkerGroups, AMarkerStandsLevelHidesItsCameraAndTakesItsNameAsLabel)
{
	UWorld* World = NewWorld();
	AOstraCaptureMarker* Marker = World->SpawnActor<AOstraCaptureMarker>(FVector(1, 2, 3), FRotator(-30, 45, 10));
	// Spawned at pitch −30, yaw 45 and roll 10, the marker ends up at pitch 0, yaw 45 and roll 10.
	EXPECT_NEAR(Marker->GetActorRotation().Pitch, 0.0, 1e-6);
	EXPECT_NEAR(Marker->GetActorRotation().Yaw, 45.0, 1e-6);
	EXPECT_NEAR(Marker->GetActorRotation().Roll, 10.0, 1e-6);
	EXPECT_FALSE(Marker->CaptureCamera->IsVisible());
	EXPECT_FALSE(bool(Marker->CaptureCamera->bDrawFrustumAllowed));

	FProperty* NameProperty = AOstraCaptureMarker::StaticClass()->FindPropertyByName(FName(TEXT("MarkerName")));
	ASSERT_NE(NameProperty, nullptr);
	const FString Label = Marker->GetActorLabel();
	// An emptied name leaves the previous label in place.
	Marker->MarkerName.Empty();
	FPropertyChangedEvent Event(NameProperty);
	Marker->PostEditChangeProperty(Event);
	// The label is kept; only a non-empty name replaces it, as with Lobby below.
	EXPECT_EQ(Marker->GetActorLabel(), Label);
	Marker->MarkerName = TEXT("Lobby");
	Marker->PostEditChangeProperty(Event);
	EXPECT_EQ(Marker->GetActorLabel(), TEXT("Lobby"));

	// Spawning a child with no parent gives null.
	EXPECT_EQ(AOstraCaptureMarker::SpawnChild(nullptr, FVector::ZeroVector, TEXT("x")), nullptr);
}
