// Publishing marked level actors as GLB models: each marked actor is exported on its own, normalised
// and published as a new version of its own model asset, linked to the actor by three tags.

#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class AActor;
class UOstraEditorSubsystem;
class UWorld;
struct FOstraVersion;

/** Marks actors for model export and runs the exports; static functions only, on the editor's main thread. */
class FOstraModelExporter
{
public:
	FOstraModelExporter() = delete;

	/** Whether an export run is going (one at a time in the whole editor). */
	static bool IsExporting();
	/** Whether the actor carries the mark tag; false for null. */
	static bool IsMarked(const AActor* Actor);
	/** Adds or removes the mark tag (with Modify); nothing when the actor already is in that state. */
	static void SetMarked(AActor* Actor, bool bMarked);
	/** The world's marked actors, sorted by label ignoring case; empty for a null world. */
	static TArray<AActor*> GetMarkedActors(UWorld* World);
	/**
	 * Exports and publishes every marked actor of the editor world, one after another. OnDone runs
	 * exactly once: (true, "") when every actor was published or skipped, else (false, the first
	 * failure); at once when a run is already going.
	 */
	static void ExportMarkedModels(UOstraEditorSubsystem* Subsystem, TFunction<void(bool, FString)> OnDone);

private:
	struct FModelExportState;
	struct FActorStep;

	static void ProcessActor(const TSharedRef<FModelExportState>& State, int32 Index);
	static bool ExportGlb(AActor& Actor, FActorStep& Step, FString& OutError);
	static void OnVersionsRead(const TSharedRef<FModelExportState>& State, FActorStep Step, bool bOk, int32 Code,
	                           const TArray<FOstraVersion>& Versions);
	static void CreateAsset(const TSharedRef<FModelExportState>& State, FActorStep Step);
	static void StageAndUpload(const TSharedRef<FModelExportState>& State, FActorStep Step);
	static void WriteModelTags(FModelExportState& State, AActor* Actor, const FString& AssetId,
	                           const FOstraVersion& Version, const FString& Hash);
	static void RecordFailure(FModelExportState& State, const FString& Message);
	static void Finish(const TSharedRef<FModelExportState>& State);
	/** Continues the run with the actor after Step's; the last one finishes it. */
	static void Next(const TSharedRef<FModelExportState>& State, const FActorStep& Step);

	static bool bExporting;
};
