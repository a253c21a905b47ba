#pragma once

// UGLTFExportOptions: the settings of a glTF export. Host writes static meshes with their transforms
// and flat base colours; the scene options it has no content for (lights, cameras, sequences,
// animations, variant sets) are kept so that callers set them as they would in the editor.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#ifndef GLTFEXPORTER_API
#define GLTFEXPORTER_API
#endif

/** What a glTF export writes. A new object holds the defaults. */
class GLTFEXPORTER_API UGLTFExportOptions : public UObject
{
	HOST_DECLARE_CLASS(UGLTFExportOptions, UObject)

public:
	UGLTFExportOptions() = default;
	explicit UGLTFExportOptions(const FObjectInitializer& ObjectInitializer) : UGLTFExportOptions() {}
	~UGLTFExportOptions() override;

	/** Factor from the level's centimetres to the file's units (0.01: metres). */
	float ExportUniformScale = 0.01f;
	/** Also writes actors and components that are hidden in game. */
	bool bExportHiddenInGame = false;
	/** Writes light components. */
	bool bExportLights = true;
	/** Writes camera components. */
	bool bExportCameras = true;
	/** Writes level sequences. */
	bool bExportLevelSequences = false;
	/** Writes the animation sequences of skeletal meshes. */
	bool bExportAnimationSequences = true;
	/** Writes level variant sets. */
	bool bExportVariantSets = false;
};
