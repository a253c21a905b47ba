// Renders the camera cuts of a level sequence to clips through the Movie Render Queue, one job per cut,
// and single-frame thumbnails of a cut.

#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Video/Types/OstraVideoClipJob.h"
#include "Video/Types/OstraVideoTypes.h"

class ULevelSequence;
class UMoviePipelineExecutorBase;

/**
 * Lets the caller of RenderCuts end its chain. Once requested, the running cut's job is cancelled (its
 * clip still reports, failed) and no later cut starts or reports.
 */
class FOstraVideoRenderStop
{
public:
	/** Cancels the running job and keeps every later cut of the chain from starting. */
	void Request();
	/** Whether Request was called. */
	bool IsRequested() const { return bRequested; }
	/** The executor of the cut that renders now (set by the render manager). */
	void SetRunningExecutor(UMoviePipelineExecutorBase* Executor) { RunningExecutor = Executor; }

private:
	TWeakObjectPtr<UMoviePipelineExecutorBase> RunningExecutor;
	bool bRequested = false;
};

/** Renders camera cuts and cut thumbnails through the editor's Movie Render Queue; keeps no state between calls. */
class FOstraVideoRenderManager
{
public:
	FOstraVideoRenderManager() = delete;

	using FOnClip = TFunction<void(const FOstraVideoClipJob&)>;
	using FOnExecutorCreated = TFunction<void(UMoviePipelineExecutorBase*)>;
	using FOnThumbnailDone = TFunction<void(bool /*bSuccess*/, const FString& /*PngPath*/)>;

	/**
	 * Renders Cuts one after the other, each cut's frames [StartFrame, EndFrame) into its own file in
	 * OutputFolder, named from the settings' template and the cut's version in VersionByCut (keyed by the
	 * cut's Index). Settings are copied: later changes by the caller do not reach the render. Returns
	 * false with nothing started when the render cannot begin (OutError says why; it is left untouched
	 * for a null sequence or no cuts). Each cut reports once to OnClipFinished (rendered or failed);
	 * a cut whose job started first reports OnExecutorCreated and OnClipStarted. The first cut's calls
	 * come before this returns, each later cut starts one editor tick after the previous one reported.
	 * Cuts of a PNG sequence write their frames as "<name>.<frame number>.png" beside OutputFilePath.
	 * Stop, when given, ends the chain early.
	 */
	static bool RenderCuts(ULevelSequence* Sequence, const TArray<FOstraCutInfo>& Cuts,
	                       const FOstraVideoSettings& Settings, const FString& OutputFolder,
	                       const TMap<int32, int32>& VersionByCut, FString& OutError, FOnClip OnClipStarted,
	                       FOnClip OnClipFinished, FOnExecutorCreated OnExecutorCreated,
	                       TSharedPtr<FOstraVideoRenderStop> Stop = nullptr);

	/**
	 * Renders the middle frame of a cut as a PNG into OutputFolder/"thumb_<CutIndex>" (PNG files left
	 * there are deleted first). Returns false with OutError when the job cannot start; otherwise
	 * OnThumbnailDone is called once, later, with the PNG's absolute path (empty on failure).
	 */
	static bool RenderThumbnail(ULevelSequence* Sequence, int32 StartFrame, int32 EndFrame, int32 CutIndex,
	                            const FString& OutputFolder, FString& OutError, FOnThumbnailDone OnThumbnailDone);

	/** The file extension (without the dot) of a codec's output: "mp4", "mov" or "png". */
	static FString GetCodecExtension(EOstraVideoCodec Codec);

private:
	/**
	 * The checks both renders make before anything is touched: the queue subsystem, a render already
	 * running, and a level saved once. OutMapPackage receives the level's long package name.
	 */
	static bool RunStartChecks(const FString& BusyMessage, FString& OutMapPackage, FString& OutError);
};
