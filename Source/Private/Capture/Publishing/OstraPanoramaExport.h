// Turning the render folders of one panorama export into the folder of one version: tiles, depth
// and cryptomatte images, minimap copies, the scene graph and the environment manifest, and nothing else.

#pragma once

#include "Capture/Processing/OstraPanoTiler.h"
#include "Capture/Rendering/OstraMinimapCapture.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraMarkerUploadData.h"
#include "Core/OstraVersionFiles.h"
#include "CoreMinimal.h"

/** A marker's tiling, as the panorama tiler reports it. */
using FOstraPanoramaTiling = FOstraTileResult;

/** The level's minimap, as the minimap capture reports it. */
using FOstraPanoramaMinimap = FOstraMinimapResult;

/** What the export takes from the capture subsystem: the tiler and the minimap capture. */
struct FOstraPanoramaSources
{
	/** (render folder, export folder, group path, node folder, tile format) */
	TFunction<FOstraPanoramaTiling(const FString&, const FString&, const FString&, const FString&, EOstraExportFormat)>
	    Tile;
	/** (export folder): the minimap of every capture marker of the level. */
	TFunction<FOstraPanoramaMinimap(const FString&)> Minimap;
};

/** What one call asks for. */
struct FOstraPanoramaRequest
{
	TArray<FOstraMarkerUploadData> Markers;
	FString VersionId;
	FIntPoint Resolution = FIntPoint(0, 0);
	EOstraExportFormat Format = EOstraExportFormat::Jpg;
	FString ProjectName;
	FString SceneName;
};

/** A prepared version folder, ready to publish. */
struct FOstraPanoramaPrepared
{
	FString ExportDir;
	/** Absolute paths of the version's files, in the order they were produced. */
	TArray<FString> UploadList;
	FOstraVersionFiles Files;
	/** Absolute path of the scene graph under its hashed name. */
	FString SceneGraphPath;
	/** The export folder, then every marker's render folder, deleted after a successful publication. */
	TArray<FString> CleanupList;
	/** Nothing outside this folder is ever deleted. */
	FString CleanupRoot;
};

/** The synchronous preparation of a panorama version (everything before the upload). */
class FOstraPanoramaExport
{
public:
	FOstraPanoramaExport() = delete;

	/** The tiler and minimap capture of the capture subsystem, with any overridden member in place of its own. */
	static FOstraPanoramaSources DefaultSources();

	/** Replaces the members of DefaultSources that are set in Sources; an empty table puts the capture subsystem's
	 * back. */
	static void OverrideSources(const FOstraPanoramaSources& Sources);

	/** Saved/OstraCaptures, absolute. */
	static FString CapturesRoot();

	/** The node folder of a marker: its spline index, or "x_y_z" of its grid cell. */
	static FString NodeFolder(const FOstraMarkerUploadData& Marker);

	/**
	 * Prepares the export folder of the request's version; Status receives the tiling statistics lines.
	 * False with the failure text of the step that failed.
	 */
	static bool Prepare(const FOstraPanoramaRequest& Request, const FOstraPanoramaSources& Sources,
	                    TFunctionRef<void(const FString&)> Status, FOstraPanoramaPrepared& Out, FString& OutError);

	/** Moves Temp (else the first file matching Pattern) onto Final in Folder; failures leave nothing. */
	static void NameRenderOutput(const FString& Folder, const FString& TempName, const FString& FinalName,
	                             const FString& Pattern);

	/** Renames Folder/Name to "<content hash>_<Name>"; the new name, or false with the error text. */
	static bool NameByContent(const FString& Folder, const FString& Name, FString& OutName, FString& OutError);

	/** Deletes every file below ExportDir whose path is not in Keep (ignoring case), logging each. */
	static void Prune(const FString& ExportDir, const TArray<FString>& Keep);
};
