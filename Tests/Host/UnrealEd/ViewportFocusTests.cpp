// Host's editor viewports: the editor's list of viewport clients and a viewport focused on a box.

#include "Editor.h"
#include "EditorViewportClient.h"
#include "Host/HostEditor.h"

#include <gtest/gtest.h>

TEST(HostViewportFocus, ClientsAreListedWhileTheyLive)
{
	FHostEditor::Start();
	const int32 Before = GEditor->GetAllViewportClients().Num();
	{
		FEditorViewportClient Ortho(LVT_OrthoXY);
		FEditorViewportClient Perspective(LVT_Perspective);
		const TArray<FEditorViewportClient*>& All = GEditor->GetAllViewportClients();
		ASSERT_EQ(All.Num(), Before + 2);
		EXPECT_EQ(All[Before], &Ortho);
		EXPECT_EQ(All[Before + 1], &Perspective);
	}
	EXPECT_EQ(GEditor->GetAllViewportClients().Num(), Before);
	FHostEditor::Shutdown();
}

TEST(HostViewportFocus, APerspectiveViewBacksOffAlongItsViewUntilTheBoxFits)
{
	struct FCase
	{
		float Fov;
		FRotator Rotation;
		FBox Box;
		FVector Expected;
	};
	// A box of half-diagonal 100 seen through 90 degrees is framed from 100 / sin(45 degrees) away.
	const double Distance = 100.0 / FMath::Sin(FMath::DegreesToRadians(45.0));
	const FVector Half(100.0 / FMath::Sqrt(3.0));
	const FCase Cases[] = {
	    {90.f, FRotator(0, 0, 0), FBox(-Half, Half), FVector(-Distance, 0, 0)},
	    {90.f, FRotator(0, 90, 0), FBox(FVector(500) - Half, FVector(500) + Half), FVector(500, 500 - Distance, 500)},
	    {60.f, FRotator(-90, 0, 0), FBox(-Half, Half),
	     FVector(0, 0, 100.0 / FMath::Sin(FMath::DegreesToRadians(30.0)))},
	};
	for (const FCase& Case : Cases)
	{
		FEditorViewportClient Client(LVT_Perspective);
		Client.ViewFOV = Case.Fov;
		Client.SetViewRotation(Case.Rotation);
		Client.FocusViewportOnBox(Case.Box);
		EXPECT_LT(FVector::Dist(Client.GetViewLocation(), Case.Expected), 0.01) << Case.Fov;
		EXPECT_EQ(Client.GetViewRotation(), Case.Rotation);
	}

	// An orthographic view centres on the box and widens to it; an invalid box moves nothing.
	FEditorViewportClient Ortho(LVT_OrthoXY);
	Ortho.FocusViewportOnBox(FBox(FVector(10, 20, 30) - Half, FVector(10, 20, 30) + Half));
	EXPECT_LT(FVector::Dist(Ortho.GetViewLocation(), FVector(10, 20, 30)), 0.01);
	EXPECT_NEAR(Ortho.OrthoWidth, 200.f, 0.01f);
	Ortho.FocusViewportOnBox(FBox(ForceInit));
	EXPECT_LT(FVector::Dist(Ortho.GetViewLocation(), FVector(10, 20, 30)), 0.01);
}
