// The Capture tab's workflow outside Slate: the render queue and its selection, the markers it places,
// and the render -> export-state file -> upload -> resume chain.

#pragma once

#include "Capture/Types/OstraExportState.h"
#include "Capture/Types/OstraRenderResolution.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AActor;
class AOstraCaptureMarker;
class AOstraGridMarker;
class AOstraSplineMarker;
class UOstraEditorSubsystem;

/** What one row of the render queue lists. */
enum class EOstraRenderListKind : uint8
{
	Camera,
	Grid,
	Spline,
};

/** One row of the render queue: the actor of its kind, read as gone once it was destroyed or collected. */
struct FOstraRenderListItem
{
	EOstraRenderListKind Kind = EOstraRenderListKind::Camera;
	TWeakObjectPtr<AOstraCaptureMarker> Marker;
	TWeakObjectPtr<AOstraGridMarker> Grid;
	TWeakObjectPtr<AOstraSplineMarker> Spline;

	/** The row's grid, spline or camera, whatever its kind. */
	TWeakObjectPtr<AActor> GetActor() const;
	/** The cameras of a grid or spline row whose owner is still valid; null otherwise. */
	const TArray<TObjectPtr<AOstraCaptureMarker>>* GetChildren() const;
};

/** The last render state of a queue row. */
enum class EOstraQueueRowStatus : uint8
{
	None = 0,
	Rendering = 1,
	Rendered = 2,
};

/**
 * Places capture markers, renders the selected ones and publishes the renders as versions of the
 * active asset, keeping an export-state file so that an interrupted upload can be resumed. Owned by
 * the Capture tab; the completions it schedules hold it weakly. Game thread only.
 */
class FOstraCaptureFlow : public TSharedFromThis<FOstraCaptureFlow>
{
public:
	FOstraCaptureFlow();
	~FOstraCaptureFlow();

	/** Runs after the queue's rows were rescanned. */
	FSimpleMulticastDelegate OnQueueChanged;

	// Render queue and selection.

	/** Rescans the level's markers into the render queue. */
	void RefreshMarkerList();
	/** Fetches the active asset again so that its current version shows. */
	void RefreshActiveAssetVersion();
	bool IsRowSelected(const TSharedPtr<FOstraRenderListItem>& Item) const;
	void SetRowSelected(const TSharedPtr<FOstraRenderListItem>& Item, bool bSelected);
	/** Selected rows (not cameras). */
	int32 GetSelectedRowCount() const;
	/** Selects every row, or clears them all when all are selected. */
	void ToggleSelectAll();
	/** Adds a camera to the selection or takes it out. */
	void SetMarkerSelected(AOstraCaptureMarker* Marker, bool bSelected);
	void ClearSelection();
	EOstraQueueRowStatus GetRowStatus(const TWeakObjectPtr<AActor>& Actor) const;
	/** When the row's actor last rendered; null when it has not. */
	const FDateTime* GetRowRenderDate(const TWeakObjectPtr<AActor>& Actor) const;

	// Marker creation and editing.

	void CreateMarkerAtViewport();
	void CreateMarkerAtSelection();
	void CreateGrid();
	void CreateSpline();
	void DeleteActiveGrid();
	void DeleteActiveSpline();
	AOstraCaptureMarker* SpawnMarker(const FTransform& Transform, const FString& Name);
	FString GetNextMarkerName() const;
	FString GetNextGridName() const;
	FString GetNextSplineName() const;
	void RebuildActiveGrid();
	void RebuildActiveSpline();
	void DeleteGridActor(AOstraGridMarker* Grid);
	void DeleteSplineActor(AOstraSplineMarker* Spline);
	void DeleteMarker(AOstraCaptureMarker* Marker);
	/** Shows the camera preview of Marker, or hides it when it shows already; one preview at a time. */
	void ToggleCameraPreview(AOstraCaptureMarker* Marker);
	/** The counts and spacing of the next grid; the active grid keeps its own until it is rebuilt. */
	void SetGridCounts(int32 X, int32 Y, int32 Z, float SpacingCm);
	void SetSplineCameraCount(int32 Count) { SplineCameraCount = Count; }
	/** Sets one axis count (0 X, 1 Y, 2 Z) of the next grid and rebuilds the active one with it. */
	void EditGridCount(int32 Axis, int32 Count);
	void EditGridSpacing(float SpacingCm);
	void EditSplineCameraCount(int32 Count);
	int32 GetGridCount(int32 Axis) const;
	float GetGridSpacing() const { return GridSpacingCm; }
	int32 GetSplineCameraCount() const { return SplineCameraCount; }

	// Render settings and the texts that follow the state.

	void SetSelectedResolution(EOstraRenderResolution Resolution) { SelectedResolution = Resolution; }
	void SetSelectedExportFormat(EOstraExportFormat Format) { SelectedExportFormat = Format; }
	FText GetSelectedResolutionText() const;
	FText GetSelectedExportFormatText() const;
	FText GetContextStatusText() const;
	FText GetVersionLabelText() const;
	FText GetRenderButtonText() const;
	FText GetQueueSelectedCountText() const;
	/** The recovery section's text. */
	FText GetRecoveryText() const;

	// Render and publish.

	/** Exports marked models first when panoramas are selected, then renders the selection. */
	void StartRender();
	/** Renders the selection: photos of standalone cameras, panoramas of grid and spline cameras. */
	void RenderSelectedMarkers();
	void CancelRender();

	// Export-state file and recovery.

	/** Offers the active asset's interrupted export when its renders are still there. */
	void CheckForResumableExport();
	void ResumeUpload();
	void DiscardProgress();

	// Single photos.

	/** Renders standalone markers as photos; OnRenderDone runs once the photo render is over (or refused). */
	void RenderStandaloneMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers,
	                                  TFunction<void()> OnRenderDone = nullptr);
	void UploadRenderedPhoto(const FString& ProjectId, const FString& Name, const FString& PhotoPath,
	                         const TWeakObjectPtr<AActor>& Marker);
	/** A cached image asset of that name in the project; empty when there is none. */
	FString FindExistingImageAssetId(const FString& Name, const FString& ProjectId) const;

	// State.

	const TSet<TWeakObjectPtr<AOstraCaptureMarker>>& GetSelectedMarkers() const { return SelectedMarkers; }
	const TArray<TSharedPtr<FOstraRenderListItem>>& GetQueueItems() const { return QueueItems; }
	bool IsRendering() const { return bIsRendering; }
	bool IsExportingModels() const { return bIsExportingModels; }
	bool CanResume() const { return bCanResume; }
	bool IsResumingUpload() const { return bIsResumingUpload; }
	const FOstraExportState& GetSavedExport() const { return SavedExport; }
	AOstraGridMarker* GetActiveGrid() const { return ActiveGrid.Get(); }
	AOstraSplineMarker* GetActiveSpline() const { return ActiveSpline.Get(); }
	AOstraCaptureMarker* GetPreviewedMarker() const { return PreviewedMarker.Get(); }
	EOstraRenderResolution GetSelectedResolution() const { return SelectedResolution; }
	EOstraExportFormat GetSelectedExportFormat() const { return SelectedExportFormat; }

private:
	/** The panorama part of a render click, once any photo batch of the same click has finished rendering. */
	void StartPanoramaRender(const TArray<TWeakObjectPtr<AOstraCaptureMarker>>& Panoramas);
	/** Uploads the renders that State names and ends as every panorama upload ends, fresh or resumed. */
	static void UploadPanoramas(const TWeakPtr<FOstraCaptureFlow>& WeakFlow, UOstraEditorSubsystem* Subsystem,
	                            const FOstraExportState& State, bool bResume);
	void SetGroupStatus(const TArray<TWeakObjectPtr<AActor>>& Groups, EOstraQueueRowStatus Status, bool bStampDate);
	void SetMarkerStatus(const TWeakObjectPtr<AActor>& Marker, EOstraQueueRowStatus Status);
	void StampRenderDate(const TWeakObjectPtr<AActor>& Actor);
	bool IsListedCamera(const AOstraCaptureMarker* Marker) const;
	void SelectChildren(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children);
	void DeselectChildren(const TArray<TObjectPtr<AOstraCaptureMarker>>& Children);

	TArray<TSharedPtr<FOstraRenderListItem>> QueueItems;
	TSet<TWeakObjectPtr<AOstraCaptureMarker>> SelectedMarkers;
	EOstraRenderResolution SelectedResolution = EOstraRenderResolution::Res_4K;
	EOstraExportFormat SelectedExportFormat = EOstraExportFormat::Ktx2;
	TWeakObjectPtr<AOstraGridMarker> ActiveGrid;
	int32 GridX = 3;
	int32 GridY = 3;
	int32 GridZ = 1;
	float GridSpacingCm = 800.f;
	TWeakObjectPtr<AOstraSplineMarker> ActiveSpline;
	int32 SplineCameraCount = 5;
	TWeakObjectPtr<AOstraCaptureMarker> PreviewedMarker;
	bool bCanResume = false;
	FOstraExportState SavedExport;
	TMap<TWeakObjectPtr<AActor>, EOstraQueueRowStatus> RowStatus;
	TMap<TWeakObjectPtr<AActor>, FDateTime> RowRenderDates;
	bool bIsRendering = false;
	bool bIsExportingModels = false;
	/** A resumed upload runs: "Resume Upload" stays disabled so that one click publishes once. */
	bool bIsResumingUpload = false;
};
