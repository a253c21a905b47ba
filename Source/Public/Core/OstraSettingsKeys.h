// The section and keys of the plug-in's settings in the per-project editor settings file.

#pragma once

#include "CoreMinimal.h"

namespace OstraSettings
{
	/** The one section that holds every persisted setting of the plug-in. */
	inline constexpr const TCHAR* Section = TEXT("OstraPlugin");

	// The active selection, persisted as exactly these thirteen strings in this order.
	inline constexpr const TCHAR* ActiveOrganisationId = TEXT("ActiveOrganisationId");
	inline constexpr const TCHAR* ActiveOrganisationName = TEXT("ActiveOrganisationName");
	inline constexpr const TCHAR* ActiveProjectId = TEXT("ActiveProjectId");
	inline constexpr const TCHAR* ActiveProjectName = TEXT("ActiveProjectName");
	inline constexpr const TCHAR* ActiveProjectOrgId = TEXT("ActiveProjectOrgId");
	inline constexpr const TCHAR* ActiveAssetId = TEXT("ActiveAssetId");
	inline constexpr const TCHAR* ActiveAssetName = TEXT("ActiveAssetName");
	inline constexpr const TCHAR* ActiveAssetOrganisationId = TEXT("ActiveAssetOrganisationId");
	inline constexpr const TCHAR* ActiveAssetProjectId = TEXT("ActiveAssetProjectId");
	inline constexpr const TCHAR* ActiveAssetType = TEXT("ActiveAssetType");
	inline constexpr const TCHAR* ActiveAssetStatus = TEXT("ActiveAssetStatus");
	inline constexpr const TCHAR* ActiveAssetMetaUrl = TEXT("ActiveAssetMetaUrl");
	inline constexpr const TCHAR* ActiveAssetThumbnailPath = TEXT("ActiveAssetThumbnailPath");

	// Marker display settings (floats).
	inline constexpr const TCHAR* NoteMarkerIconScale = TEXT("NoteMarkerIconScale");
	inline constexpr const TCHAR* NoteMarkerTextScale = TEXT("NoteMarkerTextScale");
	inline constexpr const TCHAR* NoteMarkerTextOffset = TEXT("NoteMarkerTextOffset");
	inline constexpr const TCHAR* NoteMarkerTextSideOffset = TEXT("NoteMarkerTextSideOffset");
	inline constexpr const TCHAR* CaptureMarkerScale = TEXT("CaptureMarkerScale");
	inline constexpr const TCHAR* CaptureMarkerThickness = TEXT("CaptureMarkerThickness");

	/** Read once at start-up to migrate the single scale of earlier releases; never written. */
	inline constexpr const TCHAR* LegacyNoteMarkerScale = TEXT("NoteMarkerScale");

	/** Plain-text session keys of earlier releases: removed unread at every start. */
	inline constexpr const TCHAR* LegacySessionKeys[] = {
	    TEXT("ServerUrl"),      TEXT("SessionId"),   TEXT("UserId"),
	    TEXT("OrganisationId"), TEXT("DisplayName"), TEXT("Email"),
	};

	// Clamping ranges of the marker display settings.
	inline constexpr float MarkerScaleMin = 0.5f;
	inline constexpr float MarkerScaleMax = 10.0f;
	inline constexpr float TextOffsetMin = 0.0f;
	inline constexpr float TextOffsetMax = 200.0f;
	inline constexpr float ThicknessMin = 0.25f;
	inline constexpr float ThicknessMax = 5.0f;

	/** A setting brought into [Min, Max]: limited to the upper bound first, then raised to the lower one, so a
	 * reversed range still ends at its minimum. */
	inline float Clamp(float Value, float Min, float Max)
	{
		return FMath::Max(FMath::Min(Value, Max), Min);
	}
} // namespace OstraSettings
