// Render folders as the render manager leaves them (an equirectangular EXR, depth and cryptomatte
// images, the cryptomatte manifest), and a stand-in for the level's minimap until its capture is in this build.

#pragma once

#include "Core/OstraMarkerUploadData.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "CoreMinimal.h"

namespace OstraPublishingTest
{
	/** Writes a render folder for one marker: "<Hash>_equirect.exr" (64 x 32), depth, cryptomatte, manifest. */
	void WriteRenderFolder(const FString& Folder, const FString& Hash, const TMap<FString, FString>& Objects);

	/** A minimap "mm_minimap.jpg" over a 20 m square from the origin. */
	FOstraPanoramaMinimap FixtureMinimap(const FString& ExportDir);
} // namespace OstraPublishingTest
