// The state of one model export run and the values one actor's steps hand on to each other.

#pragma once

#include "CoreMinimal.h"
#include "Model/OstraModelExporter.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UOstraEditorSubsystem;

/** One export run, shared by its steps and kept alive by the completions that hold it. */
struct FOstraModelExporter::FModelExportState
{
	TWeakObjectPtr<UOstraEditorSubsystem> Subsystem;
	/** The marked actors when the run started, in label order. */
	TArray<TWeakObjectPtr<AActor>> Actors;
	TFunction<void(bool, FString)> OnDone;
	FString FirstError;
	bool bAnyFailed = false;
	/** A tag of some actor changed, so the level is saved at the end. */
	bool bLevelModified = false;
};

/** What one actor's steps carry from one to the next. */
struct FOstraModelExporter::FActorStep
{
	int32 Index = 0;
	TWeakObjectPtr<AActor> Actor;
	/** The label when the actor's turn began; names the asset and the messages. */
	FString Label;
	/** The normalised GLB. */
	FString GlbPath;
	/** The normalised GLB's content hash. */
	FString Hash;
	FString AssetId;
	FString VersionDir;
};

namespace OstraModelExport
{
	/** Whether a tag is one of the three that link an actor to its model asset (prefixes, ignoring case). */
	bool IsModelTag(const FName& Tag);
} // namespace OstraModelExport
