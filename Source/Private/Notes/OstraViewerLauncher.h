// Hands a note's preview to the standalone viewer: its data file in the preview folder and the
// viewer started on the preview with the window anchor.

#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

/** Starts ostra_viewer on a preview; static functions only, nothing is kept between launches. */
class OSTRAPLUGIN_API FOstraViewerLauncher
{
public:
	FOstraViewerLauncher() = delete;

	/** The absolute path of the viewer program in the plug-in's folder; empty when the plug-in is not known. */
	static FString GetViewerPath();

	/** The absolute path of the preview folder (Saved/Ostra/Preview); it is not created here. */
	static FString GetPreviewDir();

	/**
	 * Writes Data as "<preview file's name>_data.json" in the preview folder and starts the viewer, detached, on
	 * AssetPath with the active window's centre as its anchor and the caller's extra arguments. True when the
	 * viewer started; otherwise OutError holds the message for the user.
	 */
	static bool Launch(const FString& Mode, const FString& AssetPath, const TSharedRef<FJsonObject>& Data,
	                   const TArray<FString>& ExtraArgs, FString& OutError);
};
