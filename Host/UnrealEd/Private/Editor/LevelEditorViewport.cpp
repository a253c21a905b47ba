#include "LevelEditorViewport.h"

#include "Editor/EditorEngine.h"

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

namespace
{
	// Every live viewport client in creation order, as the editor engine lists them.
	TArray<FEditorViewportClient*>& AllViewportClients()
	{
		static TArray<FEditorViewportClient*> Clients;
		return Clients;
	}
} // namespace

FEditorViewportClient::FEditorViewportClient(ELevelViewportType InViewportType) : ViewportType(InViewportType)
{
	AllViewportClients().Add(this);
}

FEditorViewportClient::~FEditorViewportClient()
{
	AllViewportClients().Remove(this);
}

const TArray<FEditorViewportClient*>& UEditorEngine::GetAllViewportClients() const
{
	return AllViewportClients();
}

FLevelEditorViewportClient::~FLevelEditorViewportClient()
{
	// A viewport that goes away can no longer be the focused one.
	if (GCurrentLevelEditingViewportClient == this)
	{
		GCurrentLevelEditingViewportClient = nullptr;
	}
}
