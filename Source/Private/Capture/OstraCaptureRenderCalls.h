// The render and model-export entries the Capture tab starts its work through.

#pragma once

#include "Capture/Types/OstraRenderTypes.h"
#include "CoreMinimal.h"
#include "Templates/Function.h"

class AOstraCaptureMarker;
class UOstraEditorSubsystem;
class UWorld;

/**
 * The engine-side entries of a capture: the panorama render manager, the single-photo capture and
 * the model exporter. Bound to those by default; a test binds its own to drive outcomes that a real
 * render cannot be asked for (a refused start, a failed batch, a cancel) and calls ResetToDefaults after.
 */
struct FOstraCaptureRenderCalls
{
	using FPanoramaDone = TFunction<void(bool)>;
	using FPhotosDone = TFunction<void(const TMap<FString, FString>&, bool)>;

	/** Starts the panorama render of Markers; false with OutError when it cannot start. */
	TFunction<bool(const TArray<AOstraCaptureMarker*>&, EOstraExportFormat, FString&, FPanoramaDone)> RenderPanoramas;
	/** Cancels the running panorama render; its completion follows. */
	TFunction<void()> CancelPanoramas;
	/** Starts the photo render of Markers into OutputRoot; false with OutError when it cannot start. */
	TFunction<bool(const TArray<AOstraCaptureMarker*>&, const FString&, const FIntPoint&, FString&, FPhotosDone)>
	    RenderPhotos;
	/** Whether the world holds actors marked for model export. */
	TFunction<bool(UWorld*)> HasMarkedModels;
	/** Exports the marked models; the completion may run before the call returns. */
	TFunction<void(UOstraEditorSubsystem*, TFunction<void(bool, FString)>)> ExportMarkedModels;

	/** The calls the capture flow uses now. */
	static FOstraCaptureRenderCalls& Get();
	/** Binds the engine's entries again. */
	static void ResetToDefaults();
};
