// What the marker constructors make: the default subobjects under one root, the declared defaults,
// the editor-only answers, and the visualizers' shared switches and persisted multipliers.

#include "ActorsTestSupport.h"
#include "Camera/CameraComponent.h"
#include "CineCameraComponent.h"
#include "Components/ArrowComponent.h"
#include "Components/BillboardComponent.h"
#include "Components/SplineComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Components/TextRenderComponent.h"
#include "Host/HostConfig.h"
#include "Misc/ConfigCacheIni.h"
#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Notes/Actors/OstraNoteHitMarker.h"
#include "Notes/Actors/OstraNoteMarker.h"
#include "Notes/Actors/OstraRenderLocationMarker.h"
#include "Core/OstraSettingsKeys.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"

namespace
{
	using FOstraMarkerConstruction = OstraActorsTest::ProjectTest;

	/** The names of an actor's components attached directly to its root. */
	TArray<FString> NamesUnderRoot(const AActor& Actor)
	{
		TArray<FString> Names;
		for (USceneComponent* Child : Actor.GetRootComponent()->GetAttachChildren())
		{
			Names.Add(Child->GetName());
		}
		return Names;
	}
} // namespace

TEST_F(FOstraMarkerConstruction, EveryMarkerHangsItsComponentsUnderOneRootAndIsEditorOnly)
{
	UWorld* World = NewWorld();
	struct FCase
	{
		UClass* Class;
		TArray<FString> UnderRoot;
	};
	const FCase Cases[] = {
	    {AOstraCaptureMarker::StaticClass(), {TEXT("Visualizer"), TEXT("CaptureCamera")}},
	    {AOstraGridMarker::StaticClass(), {TEXT("GridVisualizer"), TEXT("CenterMarker")}},
	    {AOstraSplineMarker::StaticClass(), {TEXT("SplineComponent"), TEXT("SplineVisualizer"), TEXT("CenterMarker")}},
	    {AOstraNoteMarker::StaticClass(), {TEXT("Billboard"), TEXT("DirectionArrow"), TEXT("ViewCamera")}},
	    {AOstraNoteHitMarker::StaticClass(), {TEXT("Border"), TEXT("Coin"), TEXT("Icon"), TEXT("Label")}},
	    {AOstraRenderLocationMarker::StaticClass(), {TEXT("Visualizer")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Class->GetName()));
		AActor* Actor = World->SpawnActor(Case.Class, (const FTransform*)nullptr);
		ASSERT_NE(Actor, nullptr);
		ASSERT_NE(Actor->GetRootComponent(), nullptr);
		EXPECT_EQ(Actor->GetRootComponent()->GetName(), FString(TEXT("Root")));
		EXPECT_EQ(NamesUnderRoot(*Actor), Case.UnderRoot);
		EXPECT_TRUE(Actor->IsEditorOnly());
		TArray<UActorComponent*> Components;
		Actor->GetComponents(Components);
		EXPECT_EQ(Components.Num(), Case.UnderRoot.Num() + 1);
		for (UActorComponent* Component : Components)
		{
			EXPECT_TRUE(Component->IsRegistered()) << TCHAR_TO_UTF8(*Component->GetName());
		}
	}
}

TEST_F(FOstraMarkerConstruction, ReflectedComponentPointersNameTheSubobjects)
{
	UWorld* World = NewWorld();
	AOstraCaptureMarker* Capture = World->SpawnActor<AOstraCaptureMarker>();
	EXPECT_EQ(Capture->SceneRoot.Get(), Capture->GetRootComponent());
	EXPECT_EQ(Capture->Visualizer->GetName(), FString(TEXT("Visualizer")));
	EXPECT_TRUE(Capture->CaptureCamera->IsA(UCineCameraComponent::StaticClass()));
	EXPECT_TRUE(Capture->CaptureCamera->bHiddenInGame);
	EXPECT_TRUE(Capture->CaptureCamera->IsEditorOnly());
	EXPECT_EQ(Capture->RenderSettings.Resolution, EOstraRenderResolution::Res_4K);
	EXPECT_EQ(Capture->RenderSettings.ExposureBias, 0.0f);
	EXPECT_FALSE(Capture->IsDefaultPreviewEnabled());
	Capture->bDefaultPreviewEnabled = true;
	EXPECT_TRUE(Capture->IsDefaultPreviewEnabled());

	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>();
	EXPECT_EQ(Grid->GridVisualizer->GetName(), FString(TEXT("GridVisualizer")));
	EXPECT_EQ(Grid->CenterMarker->GetName(), FString(TEXT("CenterMarker")));
	EXPECT_EQ(Grid->ChildMarkers.Num(), 0);

	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>();
	EXPECT_TRUE(Spline->SplineComponent->IsA(USplineComponent::StaticClass()));
	EXPECT_EQ(Spline->SplineVisualizer->GetName(), FString(TEXT("SplineVisualizer")));

	AOstraNoteMarker* Note = World->SpawnActor<AOstraNoteMarker>();
	EXPECT_TRUE(Note->bShowDirectionArrow);
	EXPECT_TRUE(Note->DirectionArrow->IsVisible());

	AOstraNoteHitMarker* Hit = World->SpawnActor<AOstraNoteHitMarker>();
	EXPECT_EQ(Hit->Style.IconScale, 1.0f);
	EXPECT_EQ(Hit->Style.TextScale, 1.2f);
	EXPECT_EQ(Hit->Style.TextOffsetCm, 19.0f);
	EXPECT_EQ(Hit->Style.TextSideOffsetCm, 15.0f);
	// Hit markers turn towards the camera while only the editor's viewports tick.
	EXPECT_TRUE(Hit->ShouldTickIfViewportsOnly());
	EXPECT_TRUE(Hit->IsActorTickEnabled());
	EXPECT_FALSE(Note->ShouldTickIfViewportsOnly());
}

TEST_F(FOstraMarkerConstruction, VisualizersAreEditorOnlyLinesThatOnlyTheMarkerCrossSelects)
{
	UWorld* World = NewWorld();
	AOstraSplineMarker* Spline = World->SpawnActor<AOstraSplineMarker>();
	AOstraGridMarker* Grid = World->SpawnActor<AOstraGridMarker>();
	struct FCase
	{
		const char* Name;
		UOstraVisualizerComponentBase* Component;
		bool bSelectable;
		bool bTicks;
	};
	const FCase Cases[] = {
	    {"marker", Spline->CenterMarker, true, false},
	    {"grid", Grid->GridVisualizer, false, true},
	    {"spline", Spline->SplineVisualizer, false, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(Case.Component->IsEditorOnly());
		EXPECT_TRUE(Case.Component->bHiddenInGame);
		EXPECT_FALSE(Case.Component->CastShadow);
		EXPECT_FALSE(Case.Component->bCanEverAffectNavigation);
		EXPECT_EQ(bool(Case.Component->bSelectable), Case.bSelectable);
		EXPECT_EQ(bool(Case.Component->PrimaryComponentTick.bCanEverTick), Case.bTicks);
		EXPECT_EQ(Case.Component->IsComponentTickEnabled(), Case.bTicks);
	}
}

TEST_F(FOstraMarkerConstruction, VisualizersStartFromThePersistedScaleAndThicknessClamped)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Scale;
		const TCHAR* Thickness;
		float ExpectedScale;
		float ExpectedThickness;
	};
	const FCase Cases[] = {
	    {"absent", nullptr, nullptr, 1.0f, 1.0f},
	    {"in range", TEXT("2"), TEXT("1.5"), 2.0f, 1.5f},
	    {"above", TEXT("20"), TEXT("9"), 10.0f, 5.0f},
	    {"below", TEXT("0.1"), TEXT("0.1"), 0.5f, 0.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		GConfig->RemoveKey(OstraSettings::Section, OstraSettings::CaptureMarkerScale, GEditorPerProjectIni);
		GConfig->RemoveKey(OstraSettings::Section, OstraSettings::CaptureMarkerThickness, GEditorPerProjectIni);
		if (Case.Scale)
		{
			GConfig->SetString(OstraSettings::Section, OstraSettings::CaptureMarkerScale, Case.Scale,
			                   GEditorPerProjectIni);
			GConfig->SetString(OstraSettings::Section, OstraSettings::CaptureMarkerThickness, Case.Thickness,
			                   GEditorPerProjectIni);
		}
		UOstraMarkerVisualizerComponent* Marker = NewObject<UOstraMarkerVisualizerComponent>();
		UOstraSplineVisualizerComponent* Spline = NewObject<UOstraSplineVisualizerComponent>();
		UOstraGridVisualizerComponent* Grid = NewObject<UOstraGridVisualizerComponent>();
		EXPECT_FLOAT_EQ(Marker->IconScaleMultiplier, Case.ExpectedScale);
		EXPECT_FLOAT_EQ(Spline->IconScaleMultiplier, Case.ExpectedScale);
		EXPECT_FLOAT_EQ(Marker->LineThicknessMultiplier, Case.ExpectedThickness);
		EXPECT_FLOAT_EQ(Spline->LineThicknessMultiplier, Case.ExpectedThickness);
		EXPECT_FLOAT_EQ(Grid->LineThicknessMultiplier, Case.ExpectedThickness);
		for (UObject* Made : {(UObject*)Marker, (UObject*)Spline, (UObject*)Grid})
		{
			Made->MarkAsGarbage();
		}
	}

	// Before the settings system exists, both are 1.
	GConfig->SetString(OstraSettings::Section, OstraSettings::CaptureMarkerScale, TEXT("4"), GEditorPerProjectIni);
	FHostConfig::SetConfigAvailable(false);
	EXPECT_EQ(UOstraVisualizerComponentBase::GetPersistedIconScale(), 1.0f);
	EXPECT_EQ(UOstraVisualizerComponentBase::GetPersistedThicknessScale(), 1.0f);
}
