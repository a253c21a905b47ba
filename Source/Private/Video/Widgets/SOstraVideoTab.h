// The dashboard's Video tab: the level's sequences with their camera cuts, and the selected
// sequence's render settings.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/Input/SCheckBox.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Video/Types/OstraVideoClipJob.h"
#include "Video/Types/OstraVideoTypes.h"
#include "Widgets/SCompoundWidget.h"

class FDeferredCleanupSlateBrush;
class FOstraAssetThumbnailCache;
class SBox;
class SVerticalBox;
class UMoviePipelineExecutorBase;
struct FSlateBrush;

/** Renders the level's camera cuts and publishes them as video versions. */
class SOstraVideoTab : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraVideoTab) {}
	SLATE_END_ARGS()

	~SOstraVideoTab() override;

	/** Builds the tab: the option lists, the frame, both panes, and the first discovery. */
	void Construct(const FArguments& InArgs);

private:
	/** Lets Host's tests and demo pick render settings smaller than the pane offers, to keep their renders short. */
	friend struct FOstraVideoTabTestAccess;

	// Left pane and list (SOstraVideoTab.cpp).
	TSharedRef<SWidget> BuildLeftPane();
	TSharedRef<SWidget> BuildSequenceRow(int32 Index);
	TSharedRef<SWidget> BuildCutRow(int32 SequenceIndex, int32 CutIndex);
	void RefreshSequenceList();
	void RefreshRightPane();
	FReply OnRescanClicked();
	FReply OnAddSequenceClicked();
	FReply OnSequenceRowClicked(int32 Index);
	void OnSequenceCheckChanged(ECheckBoxState NewState, int32 SequenceIndex);
	void OnCutCheckChanged(ECheckBoxState NewState, int32 SequenceIndex, int32 CutIndex);
	ECheckBoxState GetSequenceCheckState(int32 SequenceIndex) const;
	float GetLeftPaneWidth() const;
	FMargin GetSequenceRowPadding() const;
	bool IsSequenceSelected(int32 Index) const { return Index == SelectedSequenceIndex; }
	bool IsCutTicked(int32 SequenceIndex, int32 CutIndex) const;

	// Right pane (SOstraVideoTabSettings.cpp).
	TSharedRef<SWidget> BuildRightPane();
	FOstraVideoSettings& GetSelectedSettings();
	const FSlateBrush* GetPreviewThumbnailBrush() const;
	FText GetFooterText() const;
	FText GetRenderButtonText() const;
	int32 GetMaxVideoVersionForSequence(const FOstraSequenceInfo& Sequence) const;
	void OnResolutionChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnFrameRateChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnCodecChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnQualityChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnSplitModeChanged(TSharedPtr<FString> Item, ESelectInfo::Type SelectInfo);
	void OnOutputNameChanged(const FText& Text);
	void OnUploadToggleChanged(ECheckBoxState NewState);
	const FOstraSequenceInfo* GetSelectedSequence() const;

	// The run (SOstraVideoTabRun.cpp).
	int32 CountTickedCuts() const;
	bool IsAnyClipTicked() const;
	FString FindExistingVideoAssetId(const FString& AssetName) const;

	// Render and upload pipeline (SOstraVideoTabPipeline.cpp).
	/** What one render click set out to do; callbacks of a stopped or replaced run see it is no longer ActiveRun. */
	struct FVideoRun;
	FReply OnRenderAndUploadClicked();
	FReply OnStopClicked();
	void StartRenderForSequence(const TSharedRef<FVideoRun>& Run);
	void OnClipFinished(const TSharedRef<FVideoRun>& Run, const FOstraVideoClipJob& Job);
	void EndRenderPhase(const TSharedRef<FVideoRun>& Run);
	int32 FindSequenceIndex(const FString& SequenceAssetPath) const;
	int32 FindJobIndex(const FString& SequenceAssetPath, int32 CutIndex) const;
	void StageFinishedClip(const FOstraVideoClipJob& Job);
	void FinalizeSequenceVersion(int32 SequenceIndex);

	// Resume (SOstraVideoTabResume.cpp).
	void CheckForResumableUpload();
	FReply OnResumeUploadClicked();

	// Cut thumbnails (SOstraVideoTabThumbnails.cpp).
	/** Renders a thumbnail of each rendered cut of the sequence, one per tick, then uploads its clips. */
	void StartThumbnailRenders(int32 SequenceIndex);
	void ProcessNextThumbnail(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices, int32 Position);
	void RenderThumbnailAt(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices, int32 Position);
	void ShowThumbnail(int32 CutIndex, const FString& PngPath);
	void StageThumbnail(const FOstraVideoClipJob& Job, const FString& PngPath);
	/** Asks the thumbnail cache for the service's thumbnails of the selected sequence's cut assets. */
	void EnsureThumbnailsFetchedForSelectedSequence();

	TArray<FOstraSequenceInfo> Sequences;
	int32 SelectedSequenceIndex = -1;
	FString SelectedSequencePath;
	/** Keys compare ignoring case. */
	TMap<FString, FOstraVideoSettings> SettingsBySequence;
	TSharedPtr<SVerticalBox> SequenceListBox;
	TSharedPtr<SBox> RightPaneContainer;
	TArray<TSharedPtr<FString>> ResolutionOptions;
	TArray<TSharedPtr<FString>> FrameRateOptions;
	TArray<TSharedPtr<FString>> CodecOptions;
	TArray<TSharedPtr<FString>> QualityOptions;
	TArray<TSharedPtr<FString>> SplitModeOptions;
	TArray<FOstraVideoClipJob> ClipJobs;
	bool bIsRendering = false;
	bool bHasResumableUpload = false;
	TWeakObjectPtr<UMoviePipelineExecutorBase> ActiveExecutor;
	TMap<int32, FString> CutAssetIds;
	TMap<int32, TSharedPtr<FDeferredCleanupSlateBrush>> CutThumbnailBrushes;
	TSharedPtr<FOstraAssetThumbnailCache> ThumbnailCache;
	/** The run that renders now; reset by Stop, replaced by the next click. */
	TSharedPtr<FVideoRun> ActiveRun;
};
