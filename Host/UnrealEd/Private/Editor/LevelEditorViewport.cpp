#include "LevelEditorViewport.h"

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

FEditorViewportClient::FEditorViewportClient(ELevelViewportType InViewportType) : ViewportType(InViewportType) {}

FEditorViewportClient::~FEditorViewportClient() = default;

FLevelEditorViewportClient::~FLevelEditorViewportClient()
{
	// A viewport that goes away can no longer be the focused one.
	if (GCurrentLevelEditingViewportClient == this)
	{
		GCurrentLevelEditingViewportClient = nullptr;
	}
}
