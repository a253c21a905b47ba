// The capture markers' display settings: one size and one thickness for all of them, kept in the
// per-project editor settings and applied to the level at once.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraSettingsKeys.h"
#include "Core/OstraSettingsStore.h"
#include "Editor.h"
#include "EngineUtils.h"

namespace
{
	template <typename ComponentType> void SetDirty(ComponentType* Component, TFunctionRef<void(ComponentType&)> Apply)
	{
		if (Component)
		{
			Apply(*Component);
			Component->MarkRenderStateDirty();
		}
	}
} // namespace

void UOstraEditorSubsystem::SetCaptureMarkerScale(float Value)
{
	const float Scale = OstraSettings::Clamp(Value, 0.5f, 10.0f);
	CaptureMarkerScale = Scale;
	OstraSettings::StoreFloat(OstraSettings::CaptureMarkerScale, Scale);
	OstraSettings::FlushStore();
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	auto Cross = [Scale](UOstraMarkerVisualizerComponent& Component) { Component.IconScaleMultiplier = Scale; };
	for (TActorIterator<AOstraCaptureMarker> It(World); It; ++It)
	{
		SetDirty<UOstraMarkerVisualizerComponent>(It->Visualizer, Cross);
	}
	for (TActorIterator<AOstraGridMarker> It(World); It; ++It)
	{
		SetDirty<UOstraMarkerVisualizerComponent>(It->CenterMarker, Cross);
	}
	for (TActorIterator<AOstraSplineMarker> It(World); It; ++It)
	{
		SetDirty<UOstraMarkerVisualizerComponent>(It->CenterMarker, Cross);
		SetDirty<UOstraSplineVisualizerComponent>(It->SplineVisualizer, [Scale](UOstraSplineVisualizerComponent& Path)
		                                          { Path.IconScaleMultiplier = Scale; });
	}
}

void UOstraEditorSubsystem::SetCaptureMarkerThickness(float Value)
{
	const float Thickness = OstraSettings::Clamp(Value, 0.25f, 5.0f);
	CaptureMarkerThickness = Thickness;
	OstraSettings::StoreFloat(OstraSettings::CaptureMarkerThickness, Thickness);
	OstraSettings::FlushStore();
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}
	auto Apply = [Thickness](UOstraVisualizerComponentBase& Component)
	{ Component.LineThicknessMultiplier = Thickness; };
	for (TActorIterator<AOstraCaptureMarker> It(World); It; ++It)
	{
		SetDirty<UOstraVisualizerComponentBase>(It->Visualizer, Apply);
	}
	for (TActorIterator<AOstraGridMarker> It(World); It; ++It)
	{
		SetDirty<UOstraVisualizerComponentBase>(It->CenterMarker, Apply);
		SetDirty<UOstraVisualizerComponentBase>(It->GridVisualizer, Apply);
	}
	for (TActorIterator<AOstraSplineMarker> It(World); It; ++It)
	{
		SetDirty<UOstraVisualizerComponentBase>(It->CenterMarker, Apply);
		SetDirty<UOstraVisualizerComponentBase>(It->SplineVisualizer, Apply);
	}
}
