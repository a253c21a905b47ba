// The Video tab's workflow outside Slate: the level's sequences and their ticks, each sequence's render
// settings, the camera-cut render run, its resume file, the cut thumbnails and the upload of the
// rendered clips as versions of their cuts' video assets.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Video/Types/OstraVideoClipJob.h"
#include "Video/Types/OstraVideoTypes.h"

class UMoviePipelineExecutorBase;

/**
 * Renders the ticked camera cuts of the selected sequence, stages each rendered clip, renders a still of
 * each, and publishes every staged clip as a new version of its cut's video asset; lists what is left to
 * upload in the sequence's resume file and resumes it. Made with MakeShared: everything it schedules
 * holds it weakly, so a flow destroyed mid-run does nothing when its renders complete (an upload still
 * removes its staged folder and updates the resume file, but says nothing).
 */
class FOstraVideoFlow : public TSharedFromThis<FOstraVideoFlow>
{
public:
	/** A still of a rendered cut was saved (cut index, PNG path). */
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnCutThumbnail, int32, const FString&);

	FOstraVideoFlow();
	~FOstraVideoFlow();

	// Sequences, ticks and the selection (OstraVideoFlow.cpp).
	/** Lists the level's sequences again; ticks (by sequence and camera) and the selection survive by path. */
	void Rescan();
	/** Creates a sequence with one camera in the level, selects it and lists it; false when it was not made. */
	bool CreateSequence(const FString& SequenceName, const FString& CameraName);
	const TArray<FOstraSequenceInfo>& GetSequences() const { return Sequences; }
	/** The listed sequence with that asset path (ignoring case), or INDEX_NONE. */
	int32 FindSequenceIndex(const FString& SequenceAssetPath) const;
	void Select(int32 SequenceIndex);
	int32 GetSelectedIndex() const { return SelectedSequenceIndex; }
	const FOstraSequenceInfo* GetSelectedSequence() const;
	/** Ticks or unticks every cut of a sequence. */
	void SetSequenceTicked(int32 SequenceIndex, bool bTicked);
	void SetCutTicked(int32 SequenceIndex, int32 CutIndex, bool bTicked);
	bool IsCutTicked(int32 SequenceIndex, int32 CutIndex) const;
	/** Ticked cuts of one sequence. */
	int32 CountTickedCuts(int32 SequenceIndex) const;
	/** Ticked cuts of every listed sequence. */
	int32 CountTickedCuts() const;

	// Render settings, kept per sequence path (ignoring case).
	/** The selected sequence's settings, made with their defaults when it has none yet. */
	FOstraVideoSettings& GetSelectedSettings();
	/** The selected sequence's settings, when it has a record. */
	const FOstraVideoSettings* FindSelectedSettings() const;
	FOstraVideoSettings& FindOrAddSettings(const FString& SequenceAssetPath);

	// The service's side of the cuts.
	/** The id of the project's video asset of that name (ignoring case), or empty. */
	FString FindExistingVideoAssetId(const FString& AssetName) const;
	/** The name of a cut's video asset: "<sequence>-<camera>". */
	static FString MakeCutAssetName(const FOstraSequenceInfo& Sequence, const FString& CameraActorName);
	/** The highest version of the sequence's own cut assets; 0 when none was published. */
	int32 GetMaxVideoVersion(const FOstraSequenceInfo& Sequence) const;

	// The run (OstraVideoFlowRun.cpp).
	/** Renders the selected sequence's ticked cuts with its settings as they are now; uploads follow. */
	void StartRun();
	/** Stops the run: the running cut is cancelled, and nothing of the run is published or left to resume. */
	void Stop();
	bool IsRendering() const { return bIsRendering; }

	// Resume (OstraVideoFlowUpload.cpp).
	/** Looks for listed sequences whose resume file still names clips to upload. */
	void CheckForResumableUpload();
	bool HasResumableUpload() const { return bHasResumableUpload; }
	/** Publishes the clips the resume files list, each sequence once; does nothing when none was found. */
	void ResumeUpload();

	/** Raised for each still of the run's cuts, before it is stored beside its clip. */
	FOnCutThumbnail OnCutThumbnail;
	/** Raised when a run starts: the stills of the run before are no longer current. */
	FSimpleMulticastDelegate OnRunStarted;

private:
	/** Lets the tab's tests set a run's state as a finished render leaves it. */
	friend struct FOstraVideoTabTestAccess;

	/** What one StartRun set out to do; callbacks of a stopped or replaced run see it is no longer ActiveRun. */
	struct FVideoRun;

	// The run (OstraVideoFlowRun.cpp).
	void StartRender(const TSharedRef<FVideoRun>& Run);
	void OnClipFinished(const TSharedRef<FVideoRun>& Run, const FOstraVideoClipJob& Job);
	void EndRenderPhase(const TSharedRef<FVideoRun>& Run);
	int32 FindJobIndex(const FString& SequenceAssetPath, int32 CutIndex) const;

	// Staging and upload (OstraVideoFlowUpload.cpp).
	void StageFinishedClip(const FOstraVideoClipJob& Job);
	void FinalizeSequenceVersion(int32 SequenceIndex);

	// Cut stills (OstraVideoFlowThumbnails.cpp).
	/** Renders a still of each rendered cut of the sequence, one per tick, then uploads its clips. */
	void StartThumbnailRenders(int32 SequenceIndex);
	void ProcessNextThumbnail(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices, int32 Position);
	void RenderThumbnailAt(int32 SequenceIndex, const TSharedRef<TArray<int32>>& CutIndices, int32 Position);
	void StageThumbnail(const FOstraVideoClipJob& Job, const FString& PngPath);

	TArray<FOstraSequenceInfo> Sequences;
	int32 SelectedSequenceIndex = -1;
	FString SelectedSequencePath;
	/** Keys compare ignoring case. */
	TMap<FString, FOstraVideoSettings> SettingsBySequence;
	TArray<FOstraVideoClipJob> ClipJobs;
	/** The video asset of each cut of the run, by cut index. */
	TMap<int32, FString> CutAssetIds;
	bool bIsRendering = false;
	bool bHasResumableUpload = false;
	TWeakObjectPtr<UMoviePipelineExecutorBase> ActiveExecutor;
	/** The run that renders now; reset by Stop, replaced by the next StartRun. */
	TSharedPtr<FVideoRun> ActiveRun;
};
