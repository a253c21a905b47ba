#include "Capture/Rendering/OstraRenderManager.h"

#include "Core/OstraLog.h"

bool FOstraRenderManager::CreateGraphAsset()
{
	// The panorama render graph is not built in code yet, so there is nothing to save.
	UE_LOG(LogOstraRender, Warning,
	       TEXT("The panorama render graph cannot be built yet: MRG_OstraPanorama was not created."));
	return false;
}
