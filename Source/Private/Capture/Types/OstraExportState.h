// The saved state of one panorama publication, so that an interrupted upload can be resumed.

#pragma once

#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraMarkerUploadData.h"
#include "CoreMinimal.h"

/** One rendered panorama marker of a publication: its upload record and its capture name. */
struct FOstraExportMarker : FOstraMarkerUploadData
{
	FString Name;

	/** The upload record: every field but the name. */
	FOstraMarkerUploadData ToUploadData() const { return *this; }
};

/** The output folders of Markers, in their order. */
TArray<FString> GetExportMarkerFolders(const TArray<FOstraExportMarker>& Markers);

/** What a panorama publication was doing, saved per asset as "ostra_export_<asset id>.json". */
struct FOstraExportState
{
	FString VersionId;
	FString AssetId;
	FString OrganisationId;
	FString ProjectId;
	FString ProjectName;
	FString AssetName;
	int32 ResolutionX = 4096;
	int32 ResolutionY = 2048;
	TArray<FOstraExportMarker> Markers;
	EOstraExportFormat ExportFormat = EOstraExportFormat::Ktx2;

	/** Writes the state with its stage to the file of AssetId, replacing it; a failed save is ignored. */
	void Save(const FString& Stage) const;
};

/**
 * The state file of an asset in the project's Saved folder. Empty for an id that is not a plain service
 * id (letters, digits and "-"), so that no id names a file outside that folder.
 */
FString GetExportStatePath(const FString& AssetId);
/** Reads the state file of an asset; true when it was read and parsed as a JSON object. */
bool LoadExportState(const FString& AssetId, FOstraExportState& OutState, FString& OutStage);
/** Deletes the state file of an asset; the file manager's result (false for an id that names no file). */
bool DeleteExportStateFile(const FString& AssetId);
