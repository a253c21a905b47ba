// The editor's one holder of the review-service session, the active selection, the fetched lists
// and the events the panels follow.

#pragma once

#include "CoreMinimal.h"
#include "EditorSubsystem.h"
#include "Core/OstraTypes.h"
#include "Templates/Function.h"
#include "OstraEditorSubsystem.generated.h"

class AActor;
class FJsonObject;
class FOstraDownloadSink;
class FOstraLoopbackListener;
struct FOstraEmbedTag;
struct FOstraEnvironmentNode;
struct FOstraMarkerUploadData;
struct FOstraUploadTransport;
struct FOstraVersionFiles;
enum class EOstraExportFormat : uint8;

/** An event without arguments: listeners re-read the subsystem's members. */
DECLARE_MULTICAST_DELEGATE(FOstraSubsystemEvent);
/** The status event: one line of text for the dashboard's log. */
DECLARE_MULTICAST_DELEGATE_OneParam(FOstraStatusEvent, FString);

/** A note's panorama as the preview fetch finds it: the node's preview image and where its tiles lie. */
struct OSTRAPLUGIN_API FOstraNotePanorama
{
	/** The node's preview JPEG as downloaded. */
	TArray<uint8> ImageBytes;
	/** Storage folder of the node's tiles: organisation / project / asset / version / group path / node. */
	FString TileBase;
	/** The node's tile hash; may be empty. */
	FString TileHash;
	/** Tile edge in pixels, also a folder level of the tile paths; 0 when the manifest gives none. */
	int32 TileSize = 0;
	/** The manifest's tile format word ("jpg", "exr" or "ktx"); empty when it gives none. */
	FString TileFormat;
};

/** Session, selection, fetched lists, marker settings and change events of the Ostra plug-in. */
UCLASS()
class OSTRAPLUGIN_API UOstraEditorSubsystem : public UEditorSubsystem
{
	GENERATED_BODY()

public:
	~UOstraEditorSubsystem() override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	FOstraOrganisation ActiveOrganisation;
	FOstraProject ActiveProject;
	FOstraAsset ActiveAsset;
	TArray<FOstraOrganisation> Organisations;
	TArray<FOstraProject> Projects;
	/** The workspace whose open projects Projects holds; empty until that workspace's list has arrived. */
	FString ProjectsOrganisationId;
	TArray<FOstraAsset> Assets;
	TArray<FOstraNote> Notes;
	/** Model assets embedded in the latest version of the asset whose notes were fetched last. */
	TArray<FOstraAsset> EmbeddedModelAssets;

	FOstraSubsystemEvent OnAuthStateChanged;
	FOstraSubsystemEvent OnOrganisationsChanged;
	FOstraSubsystemEvent OnProjectsChanged;
	FOstraSubsystemEvent OnAssetsChanged;
	FOstraSubsystemEvent OnNotesChanged;
	FOstraStatusEvent OnStatus;

	/** New active organisation: resets project, asset and lists, raises four events. */
	void SetActiveOrganisation(const FOstraOrganisation& Organisation);
	/** New active project: resets the asset and its lists, raises three events. */
	void SetActiveProject(const FOstraProject& Project);
	/** New active asset: empties the notes, raises two events. */
	void SetActiveAsset(const FOstraAsset& Asset);
	/** Writes the thirteen selection keys and flushes the settings file. */
	void PersistActiveSelection();
	/** Reads the selection keys that exist in the settings. */
	void RestoreActiveSelection();
	/** Logs the line and hands it to every status listener. */
	void BroadcastStatus(const FString& Status);

	const FOstraCredentials& GetCredentials() const { return Credentials; }
	const FOstraNoteMarkerStyle& GetNoteMarkerStyle() const { return NoteMarkerStyle; }
	float GetCaptureMarkerScale() const { return CaptureMarkerScale; }
	float GetCaptureMarkerThickness() const { return CaptureMarkerThickness; }
	/** Clamps the capture-marker size multiplier to 0.5..10, stores it and applies it to the level's markers. */
	void SetCaptureMarkerScale(float Value);
	/** Clamps the capture-marker line-thickness multiplier to 0.25..5, stores it and applies it. */
	void SetCaptureMarkerThickness(float Value);
	/** Clamps a note-marker style, stores it and applies it to every note hit marker of the level. */
	void SetNoteMarkerStyle(const FOstraNoteMarkerStyle& Style);
	/** Signed in: a session id and a server URL. */
	bool IsAuthenticated() const { return !Credentials.SessionId.IsEmpty() && !Credentials.ServerUrl.IsEmpty(); }
	/** A browser sign-in is waiting for its redirect. */
	bool IsLoginInProgress() const { return LoopbackListener.IsValid(); }

	/** The user's organisations from "me", the home organisation first. */
	void FetchOrganisationsAsync(TFunction<void(bool, TArray<FOstraOrganisation>)> OnDone);
	/**
	 * Every open project of the active (or home) organisation. A list that arrives after the active
	 * organisation changed is dropped: (false, empty), and Projects keeps the list of the workspace now active.
	 */
	void FetchProjectsAsync(TFunction<void(bool, TArray<FOstraProject>)> OnDone);
	/** Creates a project under a client-made id in the active (or home) organisation. */
	void CreateProjectAsync(const FString& Name, TFunction<void(bool, FOstraProject)> OnDone);
	/** Every asset of a project. */
	void FetchAssetsAsync(const FString& ProjectId, TFunction<void(bool, TArray<FOstraAsset>)> OnDone);
	/** One asset; refreshes the active asset's latest version and thumbnail when it is that asset. */
	void FetchAssetAsync(const FString& AssetId, TFunction<void(bool, FOstraAsset)> OnDone);
	/** Creates an asset under a client-made id. */
	void CreateAssetAsync(const FString& ProjectId, const FString& Name, const FString& AssetType,
	                      TFunction<void(bool, FOstraAsset)> OnDone);
	/** The finished versions of an asset, in the service's order. */
	void FetchVersionsAsync(const FString& AssetId, TFunction<void(bool, TArray<FOstraVersion>)> OnDone);
	/**
	 * The same list with the HTTP status of the reply that ended it, so that a caller can tell an asset
	 * the service no longer has (404) from a read that failed (0 when no answer arrived).
	 */
	void FetchVersionsWithStatusAsync(const FString& AssetId,
	                                  TFunction<void(bool, int32, TArray<FOstraVersion>)> OnDone);

	/** Browser sign-in; the message is for the sign-in panel. Never called back when cancelled. */
	void LoginAsync(TFunction<void(bool, FString)> OnDone);
	/** Stops a waiting browser sign-in without calling its completion. */
	void CancelLoginAsync();
	/** Ends the session here and on the service (without waiting for it). */
	void LogoutAsync();
	/** Re-validates a loaded session with the service. */
	void ResumeSessionAsync(TFunction<void(bool)> OnDone);

	/**
	 * The notes of the active asset (its own newest first, then those of the models its latest version
	 * embeds, then those of the project's image assets) into Notes, announced with OnNotesChanged. A list
	 * that arrives after the selection moved to another asset or project is dropped: (false, empty).
	 */
	void FetchNotesAsync(const FString& AssetId, TFunction<void(bool, TArray<FOstraNote>)> OnDone);
	/** The replies of one note, in the service's order; not kept here. */
	void FetchRepliesAsync(const FString& NoteId, TFunction<void(bool, TArray<FOstraComment>)> OnDone);
	/** Posts a reply under a client-made id, then fetches the notes of the asset active when it was sent. */
	void AddReplyAsync(const FOstraNote& Note, const FString& Text, TFunction<void(bool)> OnDone);
	/** Sets an open note resolved and any other note open, then fetches the notes again as AddReplyAsync does. */
	void ToggleNoteStatusAsync(const FOstraNote& Note, TFunction<void(bool)> OnDone);
	/** Builds the level's note markers again from Notes: render locations, note markers, hit markers, badges. */
	void RebuildNoteMarkers();
	/** Places one count badge on the level actor of each commented model object; clears nothing itself. */
	void RebuildModelNoteMarkers();
	/** The level actor a model note belongs to: tagged with its model asset, else labelled as its scene object. */
	AActor* FindModelNoteActor(const FOstraNote& Note) const;
	/** Shows or hides every hit marker: all hidden without bShowMarkers, resolved ones without bShowResolved. */
	void ApplyNoteMarkerViewportFilters(bool bShowMarkers, bool bShowResolved);

	/** An asset's thumbnail from storage (its ThumbnailPath), as the raw image bytes. */
	void FetchThumbnailAsync(const FOstraAsset& Asset, TFunction<void(bool, TArray<uint8>)> OnDone);
	/** The image file of the version an image note was left on (else of the latest version). */
	void FetchNoteImageAsync(const FOstraNote& Note, TFunction<void(bool, TArray<uint8>)> OnDone);
	/** The GLB of the version a model note was left on; the model may be one the active asset embeds. */
	void FetchModelNoteGlbAsync(const FOstraNote& Note, TFunction<void(bool, TArray<uint8>)> OnDone);

	/** The panorama node a note was left on, in the active asset's version: its preview and tile folder. */
	void FetchNotePanoramaAsync(const FOstraNote& Note, TFunction<void(bool, FOstraNotePanorama)> OnDone);
	/**
	 * The node's 32 tiles into a local folder, all requested at once, each written aside and moved into
	 * place; with a tile hash, tiles already there are kept. True only when all 32 are in the folder.
	 */
	void DownloadPanoramaTilesAsync(const FOstraNotePanorama& Panorama, const FString& Folder,
	                                TFunction<void(bool)> OnDone);

	/** An emptied local folder Saved/OstraUploads/<VersionId> for a publisher to stage a version in. */
	static FString MakeVersionDir(const FString& VersionId);
	/** Publishes FilesDir as version VersionId of the asset; OnDone is called exactly once. */
	void UploadVersionAsync(const FString& AssetId, const FString& VersionId, const FString& FilesDir,
	                        const FOstraVersionFiles& Files, TFunction<void(int32, int32, FString)> OnProgress,
	                        TFunction<void(bool, FString, FOstraVersion)> OnDone);

	/**
	 * Tiles the rendered markers and publishes them as version VersionId of the active asset, with the
	 * scene graph, minimap, manifest and embeds. OnDone(bOk, Message) is called exactly once.
	 */
	void UploadMarkersAsync(const TArray<FOstraMarkerUploadData>& Markers, const FString& VersionId,
	                        const FIntPoint& Resolution, EOstraExportFormat Format,
	                        TFunction<void(int32, int32, FString)> OnProgress, TFunction<void(bool, FString)> OnDone);

	/** Removes the note markers, hit markers and model-note badges from the level. */
	void ClearNoteMarkers();
	/** Removes the render-location markers from the level. */
	void ClearRenderLocationMarkers();

private:
	using FRequestDone = TFunction<void(bool, int32, FString)>;
	using FPagesDone = TFunction<void(bool, TArray<TSharedPtr<FJsonObject>>)>;
	using FPagesStatusDone = TFunction<void(bool, int32, TArray<TSharedPtr<FJsonObject>>)>;
	using FBytesDone = TFunction<void(bool, TArray<uint8>)>;
	using FNotesDone = TFunction<void(bool, TArray<FOstraNote>)>;

	static FString BuildUrl(const FString& ServerUrl, const FString& Endpoint);
	/**
	 * Tells the status log that a request timed out; the same line again within a few seconds (a batch
	 * of downloads that timed out together) goes to the log file only.
	 */
	void ReportTimedOut(const FString& Status);
	void MakeRequest(const FString& Verb, const FString& Endpoint, const FString& Body, bool bWithAuth,
	                 FRequestDone OnDone);
	void FetchAllPagesAsync(const FString& Endpoint, FPagesDone OnDone);
	/** Every page, with the HTTP status of the reply that ended the listing. */
	void FetchAllPagesWithStatusAsync(const FString& Endpoint, FPagesStatusDone OnDone);
	void FetchNextPageAsync(const FString& Endpoint, const FString& Cursor, TArray<TSharedPtr<FJsonObject>> Items,
	                        FPagesDone OnDone);
	/** The next page of a listing; CharsSoFar counts the text of the pages read before it. */
	void FetchNextPageAsync(const FString& Endpoint, const FString& Cursor, TArray<TSharedPtr<FJsonObject>> Items,
	                        TArray<FString> SeenCursors, int64 CharsSoFar, FPagesStatusDone OnDone);
	void FinishCreateProject(bool bOk, const FString& Text, TFunction<void(bool, FOstraProject)> OnDone);
	void FinishCreateAsset(bool bOk, const FOstraAsset& Asset, const FString& AssetType,
	                       TFunction<void(bool, FOstraAsset)> OnDone);
	FString RequestOrganisationId() const;

	/** Whether the active asset and project are still the given ones. */
	bool IsSelectionUnchanged(const FString& AssetId, const FString& ProjectId) const;
	void FetchEmbeddedModelsAsync(const FString& AssetId, TFunction<void(TArray<FOstraAsset>)> OnDone);
	void FetchChildModelNotes(TArray<FOstraAsset> Models, TArray<FOstraAsset> ImageAssets, int32 Index,
	                          TArray<FOstraNote> SoFar, FNotesDone OnDone);
	void FetchChildImageNotes(TArray<FOstraAsset> ImageAssets, int32 Index, TArray<FOstraNote> SoFar,
	                          FNotesDone OnDone);
	void ParseAssetNotes(const TArray<TSharedPtr<FJsonObject>>& Items, TArray<FOstraNote>& OutNotes,
	                     TFunctionRef<void(FOstraNote&)> Adjust);
	/** Sends a reply or status change and refetches the notes of the asset active when it was sent. */
	void SendNoteChange(const FString& Verb, const FString& Endpoint, const FString& Body,
	                    TFunction<void(bool)> OnDone);

	/** The environment manifest of the asset's version with that number (else its latest), cached per version. */
	void FetchVersionManifestAsync(const FOstraAsset& Asset, int32 WantedVersion,
	                               TFunction<void(bool, TSharedPtr<FJsonObject>, FOstraVersion)> OnDone);

	/** The bytes of one storage path (at most MaxBytes), following the service's JSON redirect. */
	void FetchStorageBytesAsync(const FString& StoragePath, int64 MaxBytes, FBytesDone OnDone);
	/** The same download written to LocalFile as it arrives; true when the whole file is there. */
	void FetchStorageFileAsync(const FString& StoragePath, int64 MaxBytes, const FString& LocalFile,
	                           TFunction<void(bool)> OnDone);
	void FetchStorageAsync(const FString& StoragePath, TSharedRef<FOstraDownloadSink> Sink, FBytesDone OnDone);
	void FetchRedirectedBytes(const FString& Url, const FString& Origin, TSharedRef<FOstraDownloadSink> Sink,
	                          FBytesDone OnDone);
	/** The file of the version a note was left on, found by Resolve among the asset's versions; LogPrefix and
	 * FileKind name it in the warning when there is none. */
	void FetchNoteVersionFileAsync(const FOstraAsset& Asset, const FOstraNote& Note,
	                               FString (*Resolve)(const FOstraAsset&, const TArray<FOstraVersion>&, int32),
	                               const TCHAR* LogPrefix, const TCHAR* FileKind, int64 MaxBytes, FBytesDone OnDone);

	/** Links the level's model actors to the version's scene graph nodes; no request without tags. */
	void PutEmbedsAsync(const FString& AssetId, const FString& VersionId, const FString& SceneGraphPath,
	                    const TArray<FOstraEmbedTag>& Tags, TFunction<void(bool, FString)> OnDone);
	/** The one-node environment manifest. */
	static FString BuildEnvironmentJson(const FString& ProjectName, const FString& SceneName, const FVector& Position,
	                                    const FIntPoint& Resolution, const FString& TileHash, const FString& MapName,
	                                    double MinX, double MinY, double MaxX, double MaxY, bool bDepth,
	                                    bool bCryptomatte, EOstraExportFormat Format);
	/** The environment manifest of a node list. */
	static FString BuildEnvironmentJson(const FString& ProjectName, const FString& SceneName,
	                                    const FIntPoint& Resolution, const TArray<FOstraEnvironmentNode>& Nodes,
	                                    const FString& MapName, double MinX, double MinY, double MaxX, double MaxY,
	                                    bool bDepth, bool bCryptomatte, EOstraExportFormat Format,
	                                    const FString& SceneGraphName);

	/** The upload protocol's operations over the REST client, the HTTP module, the ticker and the clock. */
	FOstraUploadTransport MakeUploadTransport();

	static FOstraAsset JsonToAsset(const TSharedPtr<FJsonObject>& Object);
	static FOstraProject JsonToProject(const TSharedPtr<FJsonObject>& Object);
	static FOstraNote JsonToNote(const TSharedPtr<FJsonObject>& Object);

	void LoadUserAsync(TFunction<void(bool)> OnDone);
	void RedeemTicketAsync(const FString& Code, const FString& Verifier, TFunction<void(bool, FString)> OnDone);
	void LoadCredentials();
	void SaveCredentials();
	void ReadMarkerSettings();

	FOstraCredentials Credentials;
	TSharedPtr<FOstraLoopbackListener> LoopbackListener;
	FString PendingVerifier;
	FOstraNoteMarkerStyle NoteMarkerStyle;
	float CaptureMarkerScale = 1.0f;
	float CaptureMarkerThickness = 1.0f;
	TMap<FString, TSharedPtr<FJsonObject>> ManifestCache;
	/** The last time-out told to the status log, and when. */
	FString LastTimedOutStatus;
	double LastTimedOutSeconds = 0.0;
};
