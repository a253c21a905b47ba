/*
 * Implements the static editor helpers and the checkout-folder lookup. Each lookup gives null, 0
 * or empty strings instead of failing when the editor, a viewport or its view state is absent. The
 * subsystem-facing calls reach the plug-in's editor subsystem through GEditor, so they work only
 * while an editor exists. The exposure lookup logs every step to its own category, so a returned 0
 * can be traced to its cause.
 */
#include "Core/OstraEngineUtils.h"

#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "LevelEditorViewport.h"
#include "Misc/Paths.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraLog.h"
#include "Core/OstraSafePaths.h"

const FString FOstraEngineUtils::ModelAssetTagPrefix(TEXT("OstraModel_"));
const FString FOstraEngineUtils::ModelHashTagPrefix(TEXT("OstraModelHash_"));
const FString FOstraEngineUtils::ModelVersionTagPrefix(TEXT("OstraModelVersion_"));
const FName FOstraEngineUtils::ModelMarkedTag(TEXT("OstraModelMarked"));

UWorld* FOstraEngineUtils::GetEditorWorld()
{
	return GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
}

UOstraEditorSubsystem* FOstraEngineUtils::GetOstraSubsystem()
{
	return GEditor ? GEditor->GetEditorSubsystem<UOstraEditorSubsystem>() : nullptr;
}

void FOstraEngineUtils::BroadcastStatus(const FString& Status)
{
	BroadcastStatus(GetOstraSubsystem(), Status);
}

void FOstraEngineUtils::BroadcastStatus(UOstraEditorSubsystem* Subsystem, const FString& Status)
{
	if (Subsystem)
	{
		Subsystem->BroadcastStatus(Status);
	}
}

const TCHAR* FOstraEngineUtils::GetShortMonthName(int32 Month)
{
	static const TCHAR* const Names[] = {TEXT("Jan"), TEXT("Feb"), TEXT("Mar"), TEXT("Apr"), TEXT("May"), TEXT("Jun"),
	                                     TEXT("Jul"), TEXT("Aug"), TEXT("Sep"), TEXT("Oct"), TEXT("Nov"), TEXT("Dec")};
	// Out-of-range months clamp to an end: Month 0 gives index -1, clamped to 0, "Jan"; Month 13
	// gives 12, clamped to 11, "Dec".
	return Names[FMath::Clamp(Month - 1, 0, 11)];
}

FEditorViewportClient* FOstraEngineUtils::FindPerspectiveViewportClient()
{
	if (!GEditor)
	{
		return nullptr;
	}
	// Orthographic clients are skipped; the first perspective one in the editor's list order wins.
	for (FEditorViewportClient* Client : GEditor->GetAllViewportClients())
	{
		if (Client && Client->IsPerspective())
		{
			return Client;
		}
	}
	return nullptr;
}

float FOstraEngineUtils::GetViewportExposure()
{
	// This is the level viewport that last had focus, which may be orthographic; its perspective
	// flag is logged for that reason.
	FLevelEditorViewportClient* Client = GCurrentLevelEditingViewportClient;
	if (!Client)
	{
		UE_LOG(
		    LogOstraExposure, Warning,
		    TEXT("Ostra exposure diag: GCurrentLevelEditingViewportClient is null (no viewport has had focus yet)."));
		return 0.0f;
	}
	const TCHAR* Perspective = Client->IsPerspective() ? TEXT("true") : TEXT("false");
	UE_LOG(LogOstraExposure, Log, TEXT("Ostra exposure diag: resolved viewport %p, IsPerspective=%s"), Client,
	       Perspective);
	FSceneViewStateInterface* ViewState = Client->GetViewState();
	if (!ViewState)
	{
		UE_LOG(LogOstraExposure, Warning,
		       TEXT("Ostra exposure diag: resolved viewport %p has no ViewState (has it rendered a frame yet?)."),
		       Client);
		return 0.0f;
	}
	// The value comes from the last frame the view state rendered, so a viewport that has not
	// drawn recently reports an older exposure.
	const float Exposure = ViewState->GetLastEyeAdaptationExposure();
	UE_LOG(LogOstraExposure, Log,
	       TEXT("Ostra exposure diag: viewport %p (Perspective=%s) GetLastEyeAdaptationExposure=%.5f"), Client,
	       Perspective, Exposure);
	return Exposure;
}

void FOstraEngineUtils::ParseModelTags(const AActor* Actor, FString& OutAssetId, FString& OutVersion, FString& OutHash)
{
	// Cleared first, so a null actor or a missing tag leaves empty strings rather than the
	// caller's earlier values.
	OutAssetId.Empty();
	OutVersion.Empty();
	OutHash.Empty();
	if (!Actor)
	{
		return;
	}
	// A later tag of the same kind overwrites an earlier one, so the last match wins.
	for (const FName& Tag : Actor->Tags)
	{
		const FString Text = Tag.ToString();
		// The asset prefix is not a prefix of the other two, so a tag matches at most one kind.
		if (Text.StartsWith(ModelAssetTagPrefix, ESearchCase::IgnoreCase))
		{
			OutAssetId = Text.Mid(ModelAssetTagPrefix.Len());
		}
		else if (Text.StartsWith(ModelVersionTagPrefix, ESearchCase::IgnoreCase))
		{
			OutVersion = Text.Mid(ModelVersionTagPrefix.Len());
		}
		else if (Text.StartsWith(ModelHashTagPrefix, ESearchCase::IgnoreCase))
		{
			OutHash = Text.Mid(ModelHashTagPrefix.Len());
		}
	}
}

namespace
{
	/** The folder's final path with links followed; the folder unchanged when it cannot be resolved. */
	FString ResolveFinalPath(const FString& BaseDir)
	{
		const FString Absolute = FPaths::ConvertRelativePathToFull(BaseDir);
		FString Final = FOstraSafePaths::FinalPath(Absolute);
		// An unresolvable folder falls back to BaseDir as given, which may still be relative.
		if (Final.IsEmpty())
		{
			return BaseDir;
		}
		FPaths::NormalizeDirectoryName(Final);
		return Final;
	}
} // namespace

FString OstraPaths::FindRepoDir(const FString& BaseDir, const FString& SubDir)
{
	FString Path = ResolveFinalPath(BaseDir);
	Path = Path / TEXT("..");
	Path = Path / TEXT("..");
	Path = Path / SubDir;
	// For example, a resolved folder C:/Repo/Plugins/Ostra with SubDir "docs" becomes
	// C:/Repo/Plugins/Ostra/../../docs, which collapses to C:/Repo/docs.
	FPaths::CollapseRelativeDirectories(Path);
	return Path;
}
