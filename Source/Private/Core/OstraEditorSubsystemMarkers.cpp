// The marker display settings: one size and one thickness for all capture markers, one style for
// all note hit markers, kept in the per-project editor settings and applied to the level at once.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraMarkerVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraSettingsKeys.h"
#include "Editor.h"
#include "EngineUtils.h"
#include "Misc/ConfigCacheIni.h"
#include "Notes/Actors/OstraNoteHitMarker.h"

namespace
{
	void StoreSetting(const TCHAR* Key, float Value)
	{
		if (GConfig)
		{
			GConfig->SetFloat(OstraSettings::Section, Key, Value, GEditorPerProjectIni);
		}
	}

	void FlushSettings()
	{
		if (GConfig)
		{
			GConfig->Flush(false, GEditorPerProjectIni);
		}
	}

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
	StoreSetting(OstraSettings::CaptureMarkerScale, Scale);
	FlushSettings();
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
	StoreSetting(OstraSettings::CaptureMarkerThickness, Thickness);
	FlushSettings();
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

void UOstraEditorSubsystem::SetNoteMarkerStyle(const FOstraNoteMarkerStyle& Style)
{
	NoteMarkerStyle = Style;
	NoteMarkerStyle.IconScale = OstraSettings::Clamp(Style.IconScale, 0.5f, 10.0f);
	NoteMarkerStyle.TextScale = OstraSettings::Clamp(Style.TextScale, 0.5f, 10.0f);
	NoteMarkerStyle.TextOffsetCm = OstraSettings::Clamp(Style.TextOffsetCm, 0.0f, 200.0f);
	NoteMarkerStyle.TextSideOffsetCm = OstraSettings::Clamp(Style.TextSideOffsetCm, 0.0f, 200.0f);
	StoreSetting(OstraSettings::NoteMarkerIconScale, NoteMarkerStyle.IconScale);
	StoreSetting(OstraSettings::NoteMarkerTextScale, NoteMarkerStyle.TextScale);
	StoreSetting(OstraSettings::NoteMarkerTextOffset, NoteMarkerStyle.TextOffsetCm);
	StoreSetting(OstraSettings::NoteMarkerTextSideOffset, NoteMarkerStyle.TextSideOffsetCm);
	FlushSettings();
	if (UWorld* World = FOstraEngineUtils::GetEditorWorld())
	{
		for (TActorIterator<AOstraNoteHitMarker> It(World); It; ++It)
		{
			It->SetMarkerStyle(NoteMarkerStyle);
		}
	}
}
