// Note marker actors: the hit marker's style, label and materials, its turning towards the level
// viewport's camera on the editor loop's ticks, the note marker's arrow switch, and the render
// location's cross.

#include "ActorsTestSupport.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Editor.h"
#include "Host/HostEditor.h"
#include "Host/HostLoop.h"
#include "LevelEditorViewport.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraNoteMarkerMaterial.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "UObject/UnrealType.h"

namespace
{
	// This fixture works in the editor's own world, with the level viewport focused. Hit markers
	// spawned here can then face its camera when the editor loop is pumped.
	class FOstraNoteMarkerTest : public OstraActorsTest::ProjectTest
	{
	protected:
		void SetUp() override
		{
			ProjectTest::SetUp();
			FHostEditor::Start();
			// The world is taken after the host editor starts, from the editor that start brings
			// up.
			World = GEditor->GetEditorWorldContext().World();
			Viewport = FHostEditor::FocusLevelViewport();
		}

		/** A hit marker at a point, with the viewport camera at Camera looking along +X. */
		AOstraNoteHitMarker* SpawnHitMarker(const FVector& Location, const FVector& Camera)
		{
			// The camera is placed before the spawn, so the marker's first turn already sees it.
			Viewport->SetViewLocation(Camera);
			Viewport->SetViewRotation(FRotator::ZeroRotator);
			return World->SpawnActor<AOstraNoteHitMarker>(Location, FRotator::ZeroRotator);
		}

		UWorld* World = nullptr;
		FLevelEditorViewportClient* Viewport = nullptr;
	};

	// On failure, this prints both vectors in full. The default tolerance is 1e-4.
	void ExpectVector(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-4)
	{
		EXPECT_TRUE(Actual.Equals(Expected, Tolerance))
		    << "(" << Actual.X << ", " << Actual.Y << ", " << Actual.Z << ") != (" << Expected.X << ", " << Expected.Y
		    << ", " << Expected.Z << ")";
	}
} // namespace

// The style scales the coin, border and icon together by IconScale, and sets the label's size and
// height.
TEST_F(FOstraNoteMarkerTest, TheStyleSizesCoinBorderIconAndLabel)
{
	AOstraNoteHitMarker* Marker = World->SpawnActor<AOstraNoteHitMarker>();
	struct FCase
	{
		const char* Name;
		FOstraNoteMarkerStyle Style;
		double Scale;
		float WorldSize;
	};
	// Zero scales are raised to 0.01, while the text offset of 40 is used as given.
	FOstraNoteMarkerStyle Zero;
	Zero.IconScale = 0.0f;
	Zero.TextScale = 0.0f;
	Zero.TextOffsetCm = 40.0f;
	const FCase Cases[] = {
	    {"default", FOstraNoteMarkerStyle(), 1.0, 9.6f},
	    {"sizes of zero are raised to 0.01", Zero, 0.01, 0.08f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Marker->SetMarkerStyle(Case.Style);
		const double S = Case.Scale;
		// At a scale of 1 the coin is 0.2 by 0.2 by 0.02 and the border 0.236 wide. The icon
		// matches the border's width with a Z scale of 1. All of these are multiplied by the
		// scale.
		ExpectVector(Marker->Coin->GetRelativeScale3D(), FVector(0.2f * S, 0.2f * S, 0.02f * S), 1e-7);
		ExpectVector(Marker->Border->GetRelativeScale3D(), FVector(0.236f * S, 0.236f * S, 0.02f * S), 1e-7);
		ExpectVector(Marker->Icon->GetRelativeScale3D(), FVector(0.236f * S, 0.236f * S, S), 1e-7);
		EXPECT_NEAR(Marker->Label->WorldSize, Case.WorldSize, 1e-5);
		// The label sits TextOffsetCm straight above the marker.
		ExpectVector(Marker->Label->GetRelativeLocation(), FVector(0, 0, Case.Style.TextOffsetCm));
		// The stored style keeps the offset unchanged, even in the case whose scales were raised.
		EXPECT_EQ(Marker->Style.TextOffsetCm, Case.Style.TextOffsetCm);
	}

	// Thirty characters fit whole. Thirty-one are cut to 27 plus three dots, which keeps the label
	// at 30 characters.
	const FString Thirty = TEXT("abcdefghijklmnopqrstuvwxyz0123");
	Marker->SetLabelText(Thirty);
	EXPECT_EQ(Marker->Label->Text.ToString(), Thirty);
	Marker->SetLabelText(Thirty + TEXT("4"));
	EXPECT_EQ(Marker->Label->Text.ToString(), Thirty.Left(27) + TEXT("..."));
}

// Both discs get dynamic instances of one shared unlit translucent colour material. The label gets
// an unlit text material whose emissive input is connected.
TEST_F(FOstraNoteMarkerTest, ConstructionGivesTheDiscsTheirColoursAndTheLabelTheUnlitTextMaterial)
{
	AOstraNoteHitMarker* Marker = World->SpawnActor<AOstraNoteHitMarker>();
	UMaterialInterface* ColorMaterial = OstraNoteMarkerMaterial::GetUnlitColorMaterial();
	ASSERT_NE(ColorMaterial, nullptr);
	// A second call returns the same object, so the material is built once and reused.
	EXPECT_EQ(OstraNoteMarkerMaterial::GetUnlitColorMaterial(), ColorMaterial) << "made once";
	EXPECT_EQ(ColorMaterial->GetMaterial()->GetShadingModel(), MSM_Unlit);
	EXPECT_EQ(ColorMaterial->GetMaterial()->BlendMode, BLEND_Translucent);

	// The coin is blue at (0.05, 0.4, 0.9) and the border white.
	const TPair<UStaticMeshComponent*, FLinearColor> Discs[] = {
	    {Marker->Coin.Get(), FLinearColor(0.05f, 0.4f, 0.9f, 1.0f)},
	    {Marker->Border.Get(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)},
	};
	for (const TPair<UStaticMeshComponent*, FLinearColor>& Disc : Discs)
	{
		UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Disc.Key->GetMaterial(0));
		ASSERT_NE(Instance, nullptr);
		EXPECT_EQ(Instance->Parent, ColorMaterial);
		// Each instance is outered to its marker, and the Color parameter holds the disc's colour.
		EXPECT_EQ(Instance->GetOuter(), Marker);
		EXPECT_EQ(Instance->K2_GetVectorParameterValue(FName(TEXT("Color"))), Disc.Value);
	}
	UMaterialInterface* TextMaterial = OstraNoteMarkerMaterial::GetUnlitTextMaterial();
	ASSERT_NE(TextMaterial, nullptr);
	EXPECT_EQ(Marker->Label->TextMaterial, TextMaterial);
	EXPECT_EQ(TextMaterial->GetMaterial()->GetShadingModel(), MSM_Unlit);
	EXPECT_TRUE(TextMaterial->GetMaterial()->GetEditorOnlyData()->EmissiveColor.IsConnected());
	// The engine's own text material is left as it was.
	const UMaterial* Engine = LoadObject<UMaterial>(
	    nullptr, TEXT("/Engine/EngineMaterials/DefaultTextMaterialTranslucent.DefaultTextMaterialTranslucent"));
	ASSERT_NE(Engine, nullptr);
	EXPECT_NE(Engine, TextMaterial);
	EXPECT_FALSE(Engine->GetEditorOnlyData()->EmissiveColor.IsConnected());

	// The shared materials outlive a collection; the instances live with their marker.
	CollectGarbage();
	// The shared colour material survives garbage collection as the same object, and the coin's
	// instance stays valid.
	EXPECT_EQ(OstraNoteMarkerMaterial::GetUnlitColorMaterial(), ColorMaterial);
	EXPECT_TRUE(IsValid(Marker->Coin->GetMaterial(0)));
}

// Annotation style needs the icon texture. Without it, the call leaves the marker as a plain coin
// and the flag stays false.
TEST_F(FOstraNoteMarkerTest, WithoutTheIconFileAnAnnotationKeepsTheCoinLook)
{
	// The tests' plug-in is not mounted: there is no icon file to import.
	ASSERT_EQ(OstraNoteMarkerMaterial::GetAnnotationIconTexture(), nullptr);
	AOstraNoteHitMarker* Marker = World->SpawnActor<AOstraNoteHitMarker>();
	Marker->SetAnnotationStyle(true);
	EXPECT_FALSE(Marker->bIsAnnotation);
	EXPECT_TRUE(Marker->Coin->IsVisible());
	EXPECT_TRUE(Marker->Border->IsVisible());
	EXPECT_FALSE(Marker->Icon->IsVisible());
}

// Pumping the host loop ticks the marker, which turns its parts towards the perspective viewport's
// camera.
TEST_F(FOstraNoteMarkerTest, TheEditorLoopTurnsTheCoinBorderAndLabelTowardsThePerspectiveCamera)
{
	const FVector Location(500, 0, 0);
	AOstraNoteHitMarker* Marker = SpawnHitMarker(Location, FVector(0, 0, 0));
	FHostLoop::Pump();

	// The camera looks along +X from the origin: the coin's Z axis points back at it.
	const FVector ToCamera(-1, 0, 0);
	ExpectVector(Marker->Coin->GetComponentTransform().GetUnitAxis(EAxis::Z), ToCamera);
	// The border's location is (500.5, 0, 0): half a centimetre behind the coin as seen from the
	// camera at the origin.
	ExpectVector(Marker->Border->GetComponentLocation(), Location - ToCamera * 0.5);
	ExpectVector(Marker->Border->GetComponentTransform().GetUnitAxis(EAxis::Z), ToCamera);
	// The label: 15 cm to the camera's right (+Y) and 19 cm up, turned to the camera.
	const FVector LabelAt = Location + FVector(0, 15, 19);
	// The label's location is (500, 15, 19).
	ExpectVector(Marker->Label->GetComponentLocation(), LabelAt);
	// The label's forward vector points from the label to the camera.
	ExpectVector(Marker->Label->GetComponentRotation().Vector(), (FVector(0, 0, 0) - LabelAt).GetSafeNormal());

	// Badge mode with IconScale 1.5: the label sits 3 cm in front of the coin, towards the camera.
	FOstraNoteMarkerStyle Style;
	Style.IconScale = 1.5f;
	Marker->SetMarkerStyle(Style);
	Marker->bBadgeMode = true;
	FHostLoop::Pump();
	ExpectVector(Marker->Label->GetComponentLocation(), Location + ToCamera * 3.0);

	// A camera exactly at the marker leaves the turns as they were; so does an orthographic view.
	const FRotator CoinBefore = Marker->Coin->GetComponentRotation();
	// With the camera on the marker there is no direction to face, so the rotation stays as it
	// was.
	Viewport->SetViewLocation(Location);
	FHostLoop::Pump();
	EXPECT_TRUE(Marker->Coin->GetComponentRotation().Equals(CoinBefore, 1e-6));
	// The camera is moved above the marker before the switch to an orthographic view, which also
	// leaves the rotation untouched.
	Viewport->SetViewLocation(FVector(500, 0, 800));
	Viewport->SetViewportType(LVT_OrthoXY);
	FHostLoop::Pump();
	EXPECT_TRUE(Marker->Coin->GetComponentRotation().Equals(CoinBefore, 1e-6));
	// Back in perspective, the camera at (500, 0, 800) is straight above the marker, so the coin's
	// Z axis points up.
	Viewport->SetViewportType(LVT_Perspective);
	FHostLoop::Pump();
	ExpectVector(Marker->Coin->GetComponentTransform().GetUnitAxis(EAxis::Z), FVector(0, 0, 1));
}

// A note marker starts with a cyan arrow of size 2, a half-size billboard and the arrow shown.
TEST_F(FOstraNoteMarkerTest, TheDetailsPanelsArrowSwitchShowsAndHidesTheArrow)
{
	AOstraNoteMarker* Marker = World->SpawnActor<AOstraNoteMarker>();
	EXPECT_EQ(Marker->DirectionArrow->ArrowColor, FColor(0, 220, 255, 255));
	EXPECT_EQ(Marker->DirectionArrow->ArrowSize, 2.0f);
	ExpectVector(Marker->Billboard->GetRelativeScale3D(), FVector(0.5, 0.5, 0.5));
	EXPECT_TRUE(Marker->DirectionArrow->IsVisible());

	FProperty* Switch = AOstraNoteMarker::StaticClass()->FindPropertyByName(FName(TEXT("bShowDirectionArrow")));
	ASSERT_NE(Switch, nullptr);
	// Each value is written first and then announced through the switch's property, which applies
	// it to the arrow.
	for (const bool bShow : {false, true})
	{
		Marker->bShowDirectionArrow = bShow;
		FPropertyChangedEvent Event(Switch);
		Marker->PostEditChangeProperty(Event);
		EXPECT_EQ(Marker->DirectionArrow->IsVisible(), bShow);
	}
	// Another property's change leaves the arrow alone.
	Marker->bShowDirectionArrow = false;
	// The change names NoteId, so the false switch is not applied and the arrow stays visible.
	FPropertyChangedEvent Other(AOstraNoteMarker::StaticClass()->FindPropertyByName(FName(TEXT("NoteId"))));
	Marker->PostEditChangeProperty(Other);
	EXPECT_TRUE(Marker->DirectionArrow->IsVisible());
}

// The render location marker draws a 25 cm orange cross with 1.5 thick lines, and the actor is
// editor-only.
TEST_F(FOstraNoteMarkerTest, ARenderLocationShowsAnOrangeCross)
{
	const AOstraRenderLocationMarker* Marker = World->SpawnActor<AOstraRenderLocationMarker>();
	EXPECT_EQ(Marker->Visualizer->CrossSize, 25.0f);
	EXPECT_EQ(Marker->Visualizer->CrossColor, FColor(255, 140, 0, 255));
	EXPECT_EQ(Marker->Visualizer->LineThickness, 1.5f);
	EXPECT_TRUE(Marker->IsEditorOnly());
}
