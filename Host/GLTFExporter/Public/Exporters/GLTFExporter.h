#pragma once

// UGLTFExporter: writes a world's actors to a glTF binary (GLB) file.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Options/GLTFExportOptions.h"

class AActor;

/** What an export had to say: suggestions, warnings and errors, each a sentence. */
struct GLTFEXPORTER_API FGLTFExportMessages
{
	TArray<FString> Suggestions;
	TArray<FString> Warnings;
	TArray<FString> Errors;
};

/** The glTF exporter. Host writes the static mesh components of a world's actors as one GLB file. */
class GLTFEXPORTER_API UGLTFExporter : public UObject
{
	HOST_DECLARE_CLASS(UGLTFExporter, UObject)

public:
	UGLTFExporter() = default;
	explicit UGLTFExporter(const FObjectInitializer& ObjectInitializer) : UGLTFExporter() {}
	~UGLTFExporter() override;

	/**
	 * Exports a world (Object) to FilePath, which must name a ".glb" file: each actor of the world's
	 * levels in SelectedActors (every actor when the set is empty) becomes a root node named after its
	 * label, with a child node per attached component on the way to its visible static mesh
	 * components. Options defaults to a new options object. True when the file was written; false with
	 * the reasons in OutMessages.Errors.
	 */
	static bool ExportToGLTF(UObject* Object, const FString& FilePath, const UGLTFExportOptions* Options,
	                         const TSet<AActor*>& SelectedActors, FGLTFExportMessages& OutMessages);

	/** The same export, its messages logged instead of returned. */
	static bool ExportToGLTF(UObject* Object, const FString& FilePath, const UGLTFExportOptions* Options = nullptr,
	                         const TSet<AActor*>& SelectedActors = TSet<AActor*>());
};
