// The dashboard's Capture tab: capture markers, the render queue, render and publish, recovery.

#pragma once

#include "Capture/Types/OstraExportState.h"
#include "Capture/Types/OstraRenderResolution.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Input/Reply.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"
#include "Types/SlateEnums.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/SCompoundWidget.h"

class AActor;
class AOstraCaptureMarker;
class AOstraGridMarker;
class AOstraSplineMarker;
class FEditorViewportClient;
class SUniformGridPanel;
class SVerticalBox;
class UOstraEditorSubsystem;
class UWorld;
struct FSlateBrush;
template <typename OptionType> class SComboBox;

/** One row of the render queue: exactly one of the three is set. */
struct FOstraRenderListItem
{
	AOstraCaptureMarker* Marker = nullptr;
	AOstraGridMarker* Grid = nullptr;
	AOstraSplineMarker* Spline = nullptr;
	/** Weak twins of the three, so that a row whose actor was collected reads as gone. */
	TWeakObjectPtr<AOstraCaptureMarker> WeakMarker;
	TWeakObjectPtr<AOstraGridMarker> WeakGrid;
	TWeakObjectPtr<AOstraSplineMarker> WeakSpline;
};

/** The last render state of a queue row. */
enum class EOstraQueueRowStatus : uint8
{
	None = 0,
	Rendering = 1,
	Rendered = 2,
};

/** Whether A orders before B with runs of digits compared by their value. */
bool NaturalNameLess(const FString& A, const FString& B);
/** "4K (4096 x 2048)" and its siblings. */
FText GetResolutionLabel(EOstraRenderResolution Resolution);
/** Why the active asset, project and workspace do not belong together; empty when they do. */
FString GetSelectionMismatchReason(UOstraEditorSubsystem& Subsystem);
/** "<map>_<prefix>_<n+1>" with n the number of actors of Class in World; Fallback without a world. */
FString MakeNextActorName(UWorld* World, UClass* Class, const FString& Fallback, const FString& Prefix);
/** The first perspective viewport of the editor; null when there is none. */
FEditorViewportClient* FindPerspectiveViewportClient();
/** 15 units in front of (or behind) the client's viewpoint. */
FVector GetViewportSpawnLocation(const FEditorViewportClient* Client, bool bBehind);

/** Places capture markers, renders them and publishes the renders as versions of the active asset. */
class SOstraCaptureTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureTab) {}
	SLATE_END_ARGS()

	SOstraCaptureTab();
	~SOstraCaptureTab() override;

	/** Builds the tab. */
	void Construct(const FArguments& InArgs);
	/** Re-flows the CREATE tiles to the tab's width. */
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	// Render queue and selection.

	/** Rescans the level's markers into the render queue. */
	void RefreshMarkerList();
	/** Fetches the active asset again so that its current version shows. */
	void RefreshActiveAssetVersion();
	TSharedRef<SWidget> GenerateQueueRow(TSharedPtr<FOstraRenderListItem> Item);
	bool IsRowSelected(TSharedPtr<FOstraRenderListItem> Item) const;
	void SetRowSelected(TSharedPtr<FOstraRenderListItem> Item, bool bSelected);
	/** Selected rows (not cameras). */
	int32 GetSelectedRowCount() const;
	FReply OnSelectAllClicked();
	EOstraQueueRowStatus GetRowStatus(TWeakObjectPtr<AActor> Actor) const;

	// Render settings and status texts.

	FText GetSelectedResolutionText() const;
	FText GetSelectedExportFormatText() const;
	void HandleResolutionSelectionChanged(TSharedPtr<EOstraRenderResolution> Item, ESelectInfo::Type SelectInfo);
	void HandleExportFormatSelectionChanged(TSharedPtr<EOstraExportFormat> Item, ESelectInfo::Type SelectInfo);
	FText GetContextStatusText() const;
	FText GetVersionLabelText() const;
	FText GetRenderButtonText() const;
	FText GetQueueSelectedCountText() const;

	// Marker creation and editing.

	FReply OnCreateAtViewport();
	FReply OnCreateAtSelected();
	FReply OnCreateGrid();
	FReply OnCreateSpline();
	FReply OnDeleteGrid();
	FReply OnDeleteSpline();
	AOstraCaptureMarker* SpawnMarker(const FTransform& Transform, const FString& Name);
	FString GetNextMarkerName() const;
	FString GetNextGridName() const;
	FString GetNextSplineName() const;
	void RebuildActiveGrid();
	void RebuildActiveSpline();
	void DeleteGridActor(AOstraGridMarker* Grid);
	void DeleteSplineActor(AOstraSplineMarker* Spline);
	void DeleteMarker(AOstraCaptureMarker* Marker);
	void ToggleCameraPreview(AOstraCaptureMarker* Marker);

	// Export-state file and recovery.

	/** Offers the active asset's interrupted export when its renders are still there. */
	void CheckForResumableExport();
	FReply OnResumeUploadClicked();
	FReply OnDiscardProgressClicked();
	/** The recovery section's text. */
	FText GetRecoveryText() const;

	// Render and publish.

	FReply OnRenderClicked();
	FReply RenderSelectedMarkers();
	FReply OnCancelRenderClicked();

	// Single photos.

	/** Renders standalone markers as photos; OnRenderDone runs once the photo render is over (or refused). */
	void RenderStandaloneMarkersAsync(TArray<AOstraCaptureMarker*> Markers, TFunction<void()> OnRenderDone = nullptr);
	void UploadRenderedPhoto(const FString& ProjectId, const FString& Name, const FString& PhotoPath,
	                         const TWeakObjectPtr<AActor>& Marker);
	/** A cached image asset of that name in the project; empty when there is none. */
	FString FindExistingImageAssetId(const FString& Name, const FString& ProjectId) const;

	// Read by tests and the bindings.

	const TSet<AOstraCaptureMarker*>& GetSelectedMarkers() const { return SelectedMarkers; }
	const TArray<TSharedPtr<FOstraRenderListItem>>& GetQueueItems() const { return QueueItems; }
	bool IsRendering() const { return bIsRendering; }
	bool IsExportingModels() const { return bIsExportingModels; }
	bool CanResume() const { return bCanResume; }
	bool IsResumingUpload() const { return bIsResumingUpload; }
	const FOstraExportState& GetSavedExport() const { return SavedExport; }
	int32 GetCreateTileColumns() const { return CreateTileColumns; }
	AOstraGridMarker* GetActiveGrid() const { return ActiveGrid.Get(); }
	AOstraSplineMarker* GetActiveSpline() const { return ActiveSpline.Get(); }
	AOstraCaptureMarker* GetPreviewedMarker() const { return PreviewedMarker.Get(); }
	EOstraRenderResolution GetSelectedResolution() const { return SelectedResolution; }
	EOstraExportFormat GetSelectedExportFormat() const { return SelectedExportFormat; }
	void SetGridCounts(int32 X, int32 Y, int32 Z, float SpacingCm);
	void SetSplineCameraCount(int32 Count) { SplineCameraCount = Count; }

private:
	/** Lays the CREATE tiles out in that many columns. */
	void LayoutCreateTiles(int32 Columns);
	/** The panorama part of a render click, once any photo batch of the same click has finished rendering. */
	void StartPanoramaRender(TArray<TWeakObjectPtr<AOstraCaptureMarker>> Panoramas);
	void SetGroupStatus(const TArray<TWeakObjectPtr<AActor>>& Groups, EOstraQueueRowStatus Status, bool bStampDate);
	void SetMarkerStatus(const TWeakObjectPtr<AActor>& Marker, EOstraQueueRowStatus Status);
	bool IsListedCamera(AOstraCaptureMarker* Marker) const;

	// Builders shared by the layout and the settings sections.
	TSharedRef<SWidget> MakeTabSectionHeader(const FText& Title, bool SOstraCaptureTab::*Flag,
	                                         TSharedPtr<SWidget> First = nullptr, TSharedPtr<SWidget> Second = nullptr);
	TSharedRef<SWidget> MakeSectionCard(TSharedRef<SWidget> Content, const FMargin& Padding) const;
	TSharedRef<SWidget> MakeFieldLabel(const FText& Text, float Width) const;
	TSharedRef<SWidget> MakeReadoutText(TAttribute<FText> Text) const;
	TSharedRef<SWidget> MakeCreateTile(const FSlateBrush* Icon, const FText& Title, const FText& Description,
	                                   FReply (SOstraCaptureTab::*OnClick)(), TFunction<bool()> IsEnabled);
	TSharedRef<SWidget> MakeSettingsSections();
	TSharedRef<SWidget> MakeMarkerDisplayBody();
	TSharedRef<SWidget> MakeRenderSettingsBody();
	TSharedRef<SWidget> MakeRecoverySection();
	TSharedRef<SWidget> MakeSubHeader(const FText& Caption) const;
	TSharedRef<SWidget> MakeColorRow(const FText& Label, TFunction<FLinearColor()> Getter,
	                                 TFunction<void(FLinearColor)> Setter) const;

	TSharedPtr<SUniformGridPanel> CreateTileGrid;
	TArray<TSharedRef<SWidget>> CreateTiles;
	int32 CreateTileColumns = 0;
	TArray<TSharedPtr<FOstraRenderListItem>> QueueItems;
	TSet<AOstraCaptureMarker*> SelectedMarkers;
	TSharedPtr<SVerticalBox> QueueListBox;
	TArray<TSharedPtr<EOstraRenderResolution>> ResolutionOptions;
	TSharedPtr<SComboBox<TSharedPtr<EOstraRenderResolution>>> ResolutionCombo;
	EOstraRenderResolution SelectedResolution = EOstraRenderResolution::Res_4K;
	TArray<TSharedPtr<EOstraExportFormat>> ExportFormatOptions;
	TSharedPtr<SComboBox<TSharedPtr<EOstraExportFormat>>> ExportFormatCombo;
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
	bool bCreateExpanded = true;
	bool bQueueExpanded = true;
	bool bRecoveryExpanded = true;
	bool bMarkerDisplayExpanded = false;
	bool bRenderSettingsExpanded = false;

	FSlateFontInfo SectionFont;
	FSlateFontInfo BodyFont;
	FSlateFontInfo TileTitleFont;
	FSlateFontInfo SmallFont;
};
