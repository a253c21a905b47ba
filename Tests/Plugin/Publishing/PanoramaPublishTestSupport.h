// Render folders as the render manager leaves them (an equirectangular EXR, depth and cryptomatte
// images, the cryptomatte manifest), and stand-ins for the tiler and the minimap until the capture
// subsystem's own are in this build.

#pragma once

#include "Core/OstraMarkerUploadData.h"
#include "Core/OstraPanoramaExport.h"
#include "CoreMinimal.h"

namespace OstraPublishingTest
{
	/** Writes a render folder for one marker: "<Hash>_equirect.exr" (64 x 32), depth, cryptomatte, manifest. */
	void WriteRenderFolder(const FString& Folder, const FString& Hash, const TMap<FString, FString>& Objects);

	/** A tiler that cuts nothing but writes the 32 tiles, preview and node image the real one names. */
	FOstraPanoramaTiling FixtureTile(const FString& OutputDir, const FString& ExportDir, const FString& GroupPath,
	                                 const FString& NodeFolder, EOstraExportFormat Format);

	/** A minimap "mm_minimap.jpg" over a 20 m square from the origin. */
	FOstraPanoramaMinimap FixtureMinimap(const FString& ExportDir);
} // namespace OstraPublishingTest
