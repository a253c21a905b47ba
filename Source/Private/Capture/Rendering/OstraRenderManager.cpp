#include "Capture/Rendering/OstraRenderManager.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Core/OstraLog.h"
#include "Core/OstraSafePaths.h"
#include "Misc/Paths.h"

FString FOstraRenderManager::MarkerDisplayName(const AOstraCaptureMarker& Marker)
{
	return Marker.MarkerName.Len() > 0 ? Marker.MarkerName : Marker.GetName();
}

FString FOstraRenderManager::CapturesRoot()
{
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures")));
}

FString FOstraRenderManager::MarkerOutputFolder(const FString& DisplayName)
{
	// The name comes from the level: as one plain component it can only ever name a folder below the captures.
	return FPaths::Combine(CapturesRoot(), FOstraSafePaths::SafePathComponent(DisplayName));
}

bool FOstraRenderManager::CreateGraphAsset()
{
	// The panorama render graph is not built in code yet, so there is nothing to save.
	UE_LOG(LogOstraRender, Warning,
	       TEXT("The panorama render graph cannot be built yet: MRG_OstraPanorama was not created."));
	return false;
}
