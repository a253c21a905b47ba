/*
 * Keeps a global list of every editor viewport client, added in the constructor and removed in the
 * destructor, plus a pointer to the focused level viewport that is cleared when that viewport
 * dies. FocusViewportOnBox moves the camera so that a box fills the view.
 */
#include "LevelEditorViewport.h"

#include "Editor/EditorEngine.h"

FLevelEditorViewportClient* GCurrentLevelEditingViewportClient = nullptr;

namespace
{
	/** Every viewport client alive, in creation order: the editor's list of viewports. */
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

void FEditorViewportClient::FocusViewportOnBox(const FBox& BoundingBox, bool bInstant)
{
	if (!BoundingBox.IsValid)
	{
		return;
	}
	const FVector Center = BoundingBox.GetCenter();
	// The radius is the box's half-diagonal, at least 1, so a box the size of a point still gets a
	// usable distance.
	const double Radius = FMath::Max(BoundingBox.GetExtent().Size(), 1.0);
	if (!IsPerspective())
	{
		ViewLocation = Center;
		OrthoWidth = float(Radius * 2.0);
		return;
	}
	const double HalfFov = FMath::DegreesToRadians(double(FMath::Clamp(ViewFOV, 1.0f, 170.0f)) * 0.5);
	// Backs off along the view direction by Radius / sin(half FOV) so the bounding sphere fits;
	// for example, radius 100 at a 90 degree FOV gives 100 / sin 45 ≈ 141 units.
	ViewLocation = Center - ViewRotation.Vector() * (Radius / FMath::Sin(HalfFov));
}

const TArray<FEditorViewportClient*>& UEditorEngine::GetAllViewportClients()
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
