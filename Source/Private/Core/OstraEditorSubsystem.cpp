#include "Core/OstraEditorSubsystem.h"

#include "Dom/JsonObject.h"
#include "Misc/ConfigCacheIni.h"
#include "Core/OstraLoopbackListener.h"
#include "Core/OstraSettingsKeys.h"

namespace
{
	/** The thirteen selection keys with the member each one holds, in their persisted order. */
	TArray<TPair<const TCHAR*, FString*>> SelectionFields(UOstraEditorSubsystem& Subsystem)
	{
		return {
		    {OstraSettings::ActiveOrganisationId, &Subsystem.ActiveOrganisation.Id},
		    {OstraSettings::ActiveOrganisationName, &Subsystem.ActiveOrganisation.Name},
		    {OstraSettings::ActiveProjectId, &Subsystem.ActiveProject.Id},
		    {OstraSettings::ActiveProjectName, &Subsystem.ActiveProject.Name},
		    {OstraSettings::ActiveProjectOrgId, &Subsystem.ActiveProject.OrganisationId},
		    {OstraSettings::ActiveAssetId, &Subsystem.ActiveAsset.Id},
		    {OstraSettings::ActiveAssetName, &Subsystem.ActiveAsset.Name},
		    {OstraSettings::ActiveAssetOrganisationId, &Subsystem.ActiveAsset.OrganisationId},
		    {OstraSettings::ActiveAssetProjectId, &Subsystem.ActiveAsset.ProjectId},
		    {OstraSettings::ActiveAssetType, &Subsystem.ActiveAsset.AssetType},
		    {OstraSettings::ActiveAssetStatus, &Subsystem.ActiveAsset.Status},
		    {OstraSettings::ActiveAssetMetaUrl, &Subsystem.ActiveAsset.MetaDataUrl},
		    {OstraSettings::ActiveAssetThumbnailPath, &Subsystem.ActiveAsset.ThumbnailPath},
		};
	}

	bool ReadFloatSetting(const TCHAR* Key, float& OutValue)
	{
		return GConfig && GConfig->GetFloat(OstraSettings::Section, Key, OutValue, GEditorPerProjectIni);
	}
} // namespace

UOstraEditorSubsystem::~UOstraEditorSubsystem() = default;

void UOstraEditorSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	LoadCredentials();
	RestoreActiveSelection();
	ReadMarkerSettings();
	if (!Credentials.SessionId.IsEmpty())
	{
		ResumeSessionAsync([](bool) {});
	}
}

void UOstraEditorSubsystem::Deinitialize()
{
	CancelLoginAsync();
	Super::Deinitialize();
}

void UOstraEditorSubsystem::ReadMarkerSettings()
{
	float Value = 0.0f;
	if (ReadFloatSetting(OstraSettings::LegacyNoteMarkerScale, Value))
	{
		NoteMarkerStyle.IconScale = Value;
		NoteMarkerStyle.TextScale = Value;
		NoteMarkerStyle.TextSideOffsetCm = 15.0f * Value;
	}
	// The per-field keys came later and win over the single legacy scale.
	ReadFloatSetting(OstraSettings::NoteMarkerIconScale, NoteMarkerStyle.IconScale);
	ReadFloatSetting(OstraSettings::NoteMarkerTextScale, NoteMarkerStyle.TextScale);
	ReadFloatSetting(OstraSettings::NoteMarkerTextOffset, NoteMarkerStyle.TextOffsetCm);
	ReadFloatSetting(OstraSettings::NoteMarkerTextSideOffset, NoteMarkerStyle.TextSideOffsetCm);
	NoteMarkerStyle.IconScale =
	    OstraSettings::Clamp(NoteMarkerStyle.IconScale, OstraSettings::MarkerScaleMin, OstraSettings::MarkerScaleMax);
	NoteMarkerStyle.TextScale =
	    OstraSettings::Clamp(NoteMarkerStyle.TextScale, OstraSettings::MarkerScaleMin, OstraSettings::MarkerScaleMax);
	NoteMarkerStyle.TextOffsetCm =
	    OstraSettings::Clamp(NoteMarkerStyle.TextOffsetCm, OstraSettings::TextOffsetMin, OstraSettings::TextOffsetMax);
	NoteMarkerStyle.TextSideOffsetCm = OstraSettings::Clamp(NoteMarkerStyle.TextSideOffsetCm,
	                                                        OstraSettings::TextOffsetMin, OstraSettings::TextOffsetMax);

	if (ReadFloatSetting(OstraSettings::CaptureMarkerScale, Value))
	{
		CaptureMarkerScale = Value;
	}
	CaptureMarkerScale =
	    OstraSettings::Clamp(CaptureMarkerScale, OstraSettings::MarkerScaleMin, OstraSettings::MarkerScaleMax);
	if (ReadFloatSetting(OstraSettings::CaptureMarkerThickness, Value))
	{
		CaptureMarkerThickness = Value;
	}
	CaptureMarkerThickness =
	    OstraSettings::Clamp(CaptureMarkerThickness, OstraSettings::ThicknessMin, OstraSettings::ThicknessMax);
}

void UOstraEditorSubsystem::SetActiveOrganisation(const FOstraOrganisation& Organisation)
{
	ActiveOrganisation = Organisation;
	ActiveProject = FOstraProject();
	ActiveAsset = FOstraAsset();
	Projects.Empty();
	ProjectsOrganisationId.Empty();
	Assets.Empty();
	Notes.Empty();
	EmbeddedModelAssets.Empty();
	PersistActiveSelection();
	OnOrganisationsChanged.Broadcast();
	OnProjectsChanged.Broadcast();
	OnAssetsChanged.Broadcast();
	OnNotesChanged.Broadcast();
}

void UOstraEditorSubsystem::SetActiveProject(const FOstraProject& Project)
{
	ClearNoteMarkers();
	ClearRenderLocationMarkers();
	ActiveProject = Project;
	ActiveAsset = FOstraAsset();
	Assets.Empty();
	Notes.Empty();
	EmbeddedModelAssets.Empty();
	PersistActiveSelection();
	OnProjectsChanged.Broadcast();
	OnAssetsChanged.Broadcast();
	OnNotesChanged.Broadcast();
}

void UOstraEditorSubsystem::SetActiveAsset(const FOstraAsset& Asset)
{
	ClearNoteMarkers();
	ClearRenderLocationMarkers();
	ActiveAsset = Asset;
	Notes.Empty();
	EmbeddedModelAssets.Empty();
	PersistActiveSelection();
	OnAssetsChanged.Broadcast();
	OnNotesChanged.Broadcast();
}

void UOstraEditorSubsystem::PersistActiveSelection()
{
	if (!GConfig)
	{
		return;
	}
	for (const TPair<const TCHAR*, FString*>& Field : SelectionFields(*this))
	{
		GConfig->SetString(OstraSettings::Section, Field.Key, **Field.Value, GEditorPerProjectIni);
	}
	GConfig->Flush(false, GEditorPerProjectIni);
}

void UOstraEditorSubsystem::RestoreActiveSelection()
{
	if (!GConfig)
	{
		return;
	}
	for (const TPair<const TCHAR*, FString*>& Field : SelectionFields(*this))
	{
		FString Value;
		if (GConfig->GetString(OstraSettings::Section, Field.Key, Value, GEditorPerProjectIni))
		{
			*Field.Value = Value;
		}
	}
}

void UOstraEditorSubsystem::BroadcastStatus(const FString& Status)
{
	UE_LOG(LogTemp, Log, TEXT("Ostra: %s"), *Status);
	OnStatus.Broadcast(Status);
}
