// One still photo per capture marker through the Movie Render Queue.

#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

class AOstraCaptureMarker;
class ULevelSequence;

/** Renders a JPEG photo of each marker's camera view; a class of static functions. */
class FOstraSinglePhotoCapture
{
public:
	FOstraSinglePhotoCapture() = delete;

	/**
	 * Queues one one-frame job per marker into OutputFolder/<marker name> at Resolution and starts the queue;
	 * OnComplete gets display name -> photo path (empty when a marker has none) once the executor finishes.
	 * False with OutError set when nothing was started.
	 */
	static bool RenderMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers, const FString& OutputFolder,
	                               FIntPoint Resolution, FString& OutError,
	                               TFunction<void(const TMap<FString, FString>&, bool)> OnComplete);

private:
	/** The marker's one-frame sequence with a spawned copy of its camera; null on failure. */
	static ULevelSequence* BuildTransientSequenceForMarker(AOstraCaptureMarker* Marker);
};
