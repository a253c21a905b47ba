// The marker display settings: values clamped, kept in the subsystem, written to the per-project
// settings file at once, and applied to the markers already in the level (render locations aside).

#include "ActorsTestSupport.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraSettingsKeys.h"
#include "Editor.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Misc/ConfigCacheIni.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"

namespace
{
	class FOstraMarkerDisplaySettingsTest : public OstraActorsTest::ProjectTest
	{
	protected:
		void SetUp() override
		{
			ProjectTest::SetUp();
			FHostEditor::Start();
			World = GEditor->GetEditorWorldContext().World();
			Subsystem = GEditor->GetEditorSubsystem<UOstraEditorSubsystem>();
		}

		/** The value the settings file on disk holds for a key; -1 when it holds none. */
		static float Stored(const TCHAR* Key)
		{
			FHostConfig::ReloadFromDisk();
			float Value = -1.0f;
			GConfig->GetFloat(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
			return Value;
		}

		UWorld* World = nullptr;
		UOstraEditorSubsystem* Subsystem = nullptr;
	};
} // namespace

TEST_F(FOstraMarkerDisplaySettingsTest, CaptureMarkerSizeAndThicknessAreClampedStoredAndApplied)
{
	ASSERT_NE(Subsystem, nullptr);
	AOstraCaptureMarker* Capture = World->SpawnActor<AOstraCaptureMarker>();
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>();
	AOstraRenderLocationMarker* Before = World->SpawnActor<AOstraRenderLocationMarker>();

	struct FCase
	{
		const char* Name;
		bool bScale;
		float Value;
		float Expected;
	};
	const FCase Cases[] = {
	    {"scale above", true, 20.0f, 10.0f},    {"scale below", true, 0.1f, 0.5f},
	    {"scale inside", true, 3.0f, 3.0f},     {"thickness below", false, 0.0f, 0.25f},
	    {"thickness above", false, 7.0f, 5.0f}, {"thickness inside", false, 2.0f, 2.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (Case.bScale)
		{
			Subsystem->SetCaptureMarkerScale(Case.Value);
			EXPECT_EQ(Subsystem->GetCaptureMarkerScale(), Case.Expected);
			EXPECT_EQ(Stored(OstraSettings::CaptureMarkerScale), Case.Expected);
			EXPECT_EQ(Capture->Visualizer->IconScaleMultiplier, Case.Expected);
			EXPECT_EQ(Grid->CenterMarker->IconScaleMultiplier, Case.Expected);
			EXPECT_EQ(Spline->CenterMarker->IconScaleMultiplier, Case.Expected);
			EXPECT_EQ(Spline->SplineVisualizer->IconScaleMultiplier, Case.Expected);
		}
		else
		{
			Subsystem->SetCaptureMarkerThickness(Case.Value);
			EXPECT_EQ(Subsystem->GetCaptureMarkerThickness(), Case.Expected);
			EXPECT_EQ(Stored(OstraSettings::CaptureMarkerThickness), Case.Expected);
			EXPECT_EQ(Capture->Visualizer->LineThicknessMultiplier, Case.Expected);
			EXPECT_EQ(Grid->CenterMarker->LineThicknessMultiplier, Case.Expected);
			EXPECT_EQ(Grid->GridVisualizer->LineThicknessMultiplier, Case.Expected);
			EXPECT_EQ(Spline->CenterMarker->LineThicknessMultiplier, Case.Expected);
			EXPECT_EQ(Spline->SplineVisualizer->LineThicknessMultiplier, Case.Expected);
		}
	}

	// A render location keeps the cross it was made with; one placed now takes the new values.
	EXPECT_EQ(Before->Visualizer->IconScaleMultiplier, 1.0f);
	EXPECT_EQ(Before->Visualizer->LineThicknessMultiplier, 1.0f);
	const AOstraRenderLocationMarker* After = World->SpawnActor<AOstraRenderLocationMarker>();
	EXPECT_EQ(After->Visualizer->IconScaleMultiplier, 3.0f);
	EXPECT_EQ(After->Visualizer->LineThicknessMultiplier, 2.0f);
}

TEST_F(FOstraMarkerDisplaySettingsTest, TheNoteMarkerStyleIsClampedStoredAndGivenToEveryHitMarker)
{
	AOstraNoteHitMarker* Spatial = World->SpawnActor<AOstraNoteHitMarker>();
	AOstraNoteHitMarker* Badge = World->SpawnActor<AOstraNoteHitMarker>();
	Badge->bBadgeMode = true;

	FOstraNoteMarkerStyle Asked;
	Asked.IconScale = 0.2f;
	Asked.TextScale = 12.0f;
	Asked.TextOffsetCm = -5.0f;
	Asked.TextSideOffsetCm = 500.0f;
	Subsystem->SetNoteMarkerStyle(Asked);

	const FOstraNoteMarkerStyle& Kept = Subsystem->GetNoteMarkerStyle();
	EXPECT_EQ(Kept.IconScale, 0.5f);
	EXPECT_EQ(Kept.TextScale, 10.0f);
	EXPECT_EQ(Kept.TextOffsetCm, 0.0f);
	EXPECT_EQ(Kept.TextSideOffsetCm, 200.0f);
	EXPECT_EQ(Stored(OstraSettings::NoteMarkerIconScale), 0.5f);
	EXPECT_EQ(Stored(OstraSettings::NoteMarkerTextScale), 10.0f);
	EXPECT_EQ(Stored(OstraSettings::NoteMarkerTextOffset), 0.0f);
	EXPECT_EQ(Stored(OstraSettings::NoteMarkerTextSideOffset), 200.0f);
	for (const AOstraNoteHitMarker* Marker : {Spatial, Badge})
	{
		EXPECT_EQ(Marker->Style.IconScale, 0.5f);
		EXPECT_EQ(Marker->Style.TextSideOffsetCm, 200.0f);
		EXPECT_TRUE(Marker->Coin->GetRelativeScale3D().Equals(FVector(0.1f, 0.1f, 0.01f), 1e-6));
	}
}

TEST_F(FOstraMarkerDisplaySettingsTest, WithoutAnEditorWorldTheValuesAreStillKeptAndStored)
{
	GEditor->GetEditorWorldContext().SetCurrentWorld(nullptr);
	Subsystem->SetCaptureMarkerScale(4.0f);
	Subsystem->SetCaptureMarkerThickness(0.5f);
	FOstraNoteMarkerStyle Style;
	Style.TextOffsetCm = 30.0f;
	Subsystem->SetNoteMarkerStyle(Style);
	EXPECT_EQ(Subsystem->GetCaptureMarkerScale(), 4.0f);
	EXPECT_EQ(Stored(OstraSettings::CaptureMarkerScale), 4.0f);
	EXPECT_EQ(Stored(OstraSettings::CaptureMarkerThickness), 0.5f);
	EXPECT_EQ(Stored(OstraSettings::NoteMarkerTextOffset), 30.0f);
	GEditor->GetEditorWorldContext().SetCurrentWorld(World);
}
