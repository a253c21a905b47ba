// Small helpers over the editor and engine shared by the plug-in's panels and services: the editor
// world and subsystem, month names, the viewport's exposure, model tags and the source folder of a
// linked plug-in.

#pragma once

#include "CoreMinimal.h"

class AActor;
class FEditorViewportClient;
class UOstraEditorSubsystem;
class UWorld;

/** Static engine helpers and the actor tags that tie level actors to model assets. */
class FOstraEngineUtils
{
public:
	FOstraEngineUtils() = delete;

	/** Tag prefix; the rest is the id of the model asset the actor was published as. */
	static const FString ModelAssetTagPrefix;
	/** Tag prefix; the rest is the content hash of the published model file. */
	static const FString ModelHashTagPrefix;
	/** Tag prefix; the rest is the published version number. */
	static const FString ModelVersionTagPrefix;
	/** A whole tag: the actor is marked for model export. */
	static const FName ModelMarkedTag;

	/** The world of the editor's world context; null without an editor. */
	static UWorld* GetEditorWorld();
	/** The plug-in's editor subsystem; null without an editor. */
	static UOstraEditorSubsystem* GetOstraSubsystem();
	/** Shows a status line through the plug-in's editor subsystem; nothing happens without an editor. */
	static void BroadcastStatus(const FString& Status);
	/** Shows a status line through that subsystem; nothing happens when it is null. */
	static void BroadcastStatus(UOstraEditorSubsystem* Subsystem, const FString& Status);
	/** "Jan" .. "Dec" for months 1 .. 12; months out of range clamp to the nearer end. */
	static const TCHAR* GetShortMonthName(int32 Month);
	/** The first perspective viewport of the editor; null when there is none. */
	static FEditorViewportClient* FindPerspectiveViewportClient();
	/** The exposure eye adaptation last applied in the focused level viewport; 0 when unknown. */
	static float GetViewportExposure();
	/** Reads the model asset id, version and hash from an actor's tags (empty when absent). */
	static void ParseModelTags(const AActor* Actor, FString& OutAssetId, FString& OutVersion, FString& OutHash);
};

/** Folders of a plug-in checked out from source. */
namespace OstraPaths
{
	/** The sub-folder two levels above the plug-in's real folder (links followed); not checked to exist. */
	FString FindRepoDir(const FString& BaseDir, const FString& SubDir);
} // namespace OstraPaths
