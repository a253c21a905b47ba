// Panorama rendering of the capture markers through the movie render pipeline: the render batch, its
// graph, the depth and cryptomatte passes that run before it and the output pass that names its files.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "Math/Float16Color.h"
#include "Templates/Function.h"
#include "UObject/ObjectMacros.h"

class AActor;
class AOstraCaptureMarker;
class ULevelSequence;
class UMovieGraphConfig;
class UMoviePipelineQueueEngineSubsystem;
class UWorld;
struct FHitResult;

/** Renders the capture markers' panoramas and owns the shipped render graph preset. */
class FOstraRenderManager
{
public:
	FOstraRenderManager() = delete;

	/** Width and height of the depth and cryptomatte panoramas. */
	static constexpr int32 PassWidth = 4096;
	static constexpr int32 PassHeight = 2048;
	/** Edge of one cube face of the depth pass. */
	static constexpr int32 DepthFaceSize = 1024;

	/**
	 * Runs the depth and cryptomatte passes of every marker, then queues one render job per marker and starts
	 * the queue; OnComplete is called once with the executor's success when it returns true.
	 */
	static bool RenderMarkersAsync(const TArray<AOstraCaptureMarker*>& Markers, EOstraExportFormat ExportFormat,
	                               FString& OutError, TFunction<void(bool)> OnComplete);

	/** Asks the queue's active executor to cancel its jobs; the batch's completion then runs as usual. */
	static void CancelRender();

	/** Whether the Movie Render Queue is rendering (a batch runs from its start until its completion). */
	static bool IsRendering();

	/** The soft object path of the render graph preset in the plug-in's content. */
	static constexpr const TCHAR* GraphPresetPath = TEXT("/OstraPlugin/MRG_OstraPanorama.MRG_OstraPanorama");
	/** The flags of every render graph made here: visible outside its package, kept without references, undoable. */
	static constexpr EObjectFlags GraphFlags = RF_Public | RF_Standalone | RF_Transactional;

	/** The panorama render graph built in code under the temporary folder; null when it cannot be made. */
	static UMovieGraphConfig* BuildTransientGraph(FIntPoint Size, const FString& OutputToken, bool bIs8K,
	                                              EOstraExportFormat ExportFormat);

	/** Creates and saves the panorama render graph preset in the plug-in's content; true when it exists afterwards. */
	static bool CreateGraphAsset();

	/**
	 * The checks before a render empties the queue: an editor with its world saved to a file, the queue subsystem
	 * idle and holding no jobs but the plug-in's own. False with the sentence for the user otherwise.
	 */
	static bool CheckQueueAvailable(FString& OutError, UMoviePipelineQueueEngineSubsystem*& OutSubsystem,
	                                UWorld*& OutWorld);

	/**
	 * Whether every marker stands at a finite location (a level file or a typed value can hold NaN or infinity,
	 * which no render can start from). False with the sentence for the user, naming the first such marker.
	 */
	static bool CheckMarkerLocations(const TArray<AOstraCaptureMarker*>& Markers, FString& OutError);

	/** The shipped preset, else a graph built in code; OutLabel says which for the log. */
	static UMovieGraphConfig* ResolveGraphPreset(FString& OutLabel, FIntPoint Size, const FString& OutputToken,
	                                             bool bIs8K, EOstraExportFormat ExportFormat);
	/** A per-marker copy of a preset outside the temporary folder, writing into OutputToken; else Graph itself. */
	static UMovieGraphConfig* DuplicateShippedGraph(UMovieGraphConfig* Graph, const FString& OutputToken,
	                                                const FString& MarkerName, TArray<UObject*>& TransientPackages);

	// The passes of one marker. The batch calls them; they are reachable here for the benchmark and tests.

	/** The name a marker renders under: MarkerName, or the actor's object name when that is empty. */
	static FString MarkerDisplayName(const AOstraCaptureMarker& Marker);
	/** The marker's output folder below the project's Saved/OstraCaptures, its name made one safe component. */
	static FString MarkerOutputFolder(const FString& DisplayName);
	/** The folder every marker folder lies below. */
	static FString CapturesRoot();

	/** World direction of a pixel of an equirectangular panorama Height rows high (twice as wide). */
	static FVector3f PanoramaDirection(int32 Column, int32 Row, int32 Height = PassHeight);

	/** Six depth captures around the marker, resampled and stored as OutputFolder/"depth_tmp.jpg". */
	static void RenderDepthPass(UWorld* World, AOstraCaptureMarker* Marker, const FString& OutputFolder);
	/** Resamples six cube-face depth readbacks (face order +X -X +Y -Y -Z +Z) into an equirectangular image. */
	static void ResampleDepthFaces(const TArray<FFloat16Color> (&Faces)[6], int32 Width, int32 Height,
	                               TArray<float>& OutDepth);
	/** Grey bytes of a depth image: the largest finite depth maps to 255, non-finite depths are drawn as 255. */
	static void DepthToGrey(const TArray<float>& Depth, TArray<uint8>& OutGrey);

	/** One trace per pixel from the marker, written as OutputFolder/"cryptomatte_tmp.exr" and "manifest.json". */
	static void RenderCryptomattePass(UWorld* World, AOstraCaptureMarker* Marker, const FString& OutputFolder);
	/**
	 * The id and coverage of every pixel of a Width x (Width / 2) panorama seen from Origin and the id-to-name
	 * manifest; false when node ids cannot be made at all (then nothing is filled).
	 */
	static bool TraceCryptomattePixels(UWorld* World, const FVector& Origin, const AActor* IgnoredActor, int32 Width,
	                                   TArray<float>& OutIds, TArray<float>& OutCoverage,
	                                   TMap<FString, FString>& OutManifest);
	/** The object name a hit stands for: the actor's label, or "Actor.Mesh[Index]" for an instance. */
	static FString GetHitObjectName(const FHitResult& Hit);
	/** Writes the id and coverage images as an uncompressed scan-line EXR with the manifest in its header. */
	static bool WriteCryptomatteExr(const FString& Path, int32 Width, int32 Height, const TArray<float>& Ids,
	                                const TArray<float>& Coverage, const TMap<FString, FString>& Manifest);
	/** The EXR bytes WriteCryptomatteExr saves. */
	static TArray64<uint8> BuildCryptomatteExr(int32 Width, int32 Height, const TArray<float>& Ids,
	                                           const TArray<float>& Coverage, const TMap<FString, FString>& Manifest);
	/** The manifest as one line of JSON: {"id":"name",...}. */
	static FString BuildCryptomatteManifestJson(const TMap<FString, FString>& Manifest);
	/** The eight-digit cryptomatte layer key of "CryptoObject". */
	static FString CryptomatteLayerKey();

	/** Gives the beauty EXR, the depth JPEG and the cryptomatte EXR of a rendered folder their hash names. */
	static void RenameRenderOutputs(const FString& OutputFolder, const FString& MarkerName,
	                                EOstraExportFormat ExportFormat);

	/** The transient level sequence of one marker's panorama job; null on failure. */
	static ULevelSequence* BuildMarkerSequence(AOstraCaptureMarker* Marker, EOstraExportFormat ExportFormat);
};
