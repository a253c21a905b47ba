// Small helpers of the capture workflow that the Capture tab, its flow and tests share.

#pragma once

#include "Capture/Types/OstraRenderResolution.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"

class FEditorViewportClient;
class UOstraEditorSubsystem;
class UWorld;

namespace OstraCapture
{
	/** Whether A orders before B with runs of digits compared by their value. */
	bool NaturalNameLess(const FString& A, const FString& B);
	/** "4K (4096 x 2048)" and its siblings. */
	FText GetResolutionLabel(EOstraRenderResolution Resolution);
	/** "KTX2", "EXR" or "JPG". */
	FText GetExportFormatLabel(EOstraExportFormat Format);
	/** Why the active asset, project and workspace do not belong together; empty when they do. */
	FString GetSelectionMismatchReason(UOstraEditorSubsystem& Subsystem);
	/** "<map>_<prefix>_<n+1>" with n the number of actors of Class in World; Fallback without a world. */
	FString MakeNextActorName(UWorld* World, UClass* Class, const FString& Fallback, const FString& Prefix);
	/** The first perspective viewport of the editor; null when there is none. */
	FEditorViewportClient* FindPerspectiveViewportClient();
	/** 15 units in front of (or behind) the client's viewpoint. */
	FVector GetViewportSpawnLocation(const FEditorViewportClient* Client, bool bBehind);
} // namespace OstraCapture
