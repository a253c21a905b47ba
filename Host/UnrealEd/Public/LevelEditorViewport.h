#pragma once

// The level editor's viewports and the one that had focus last.

#include "CoreMinimal.h"
#include "EditorViewportClient.h"

/** A viewport of the level editor. */
class UNREALED_API FLevelEditorViewportClient : public FEditorViewportClient
{
public:
	explicit FLevelEditorViewportClient(ELevelViewportType InViewportType = LVT_Perspective)
	    : FEditorViewportClient(InViewportType)
	{
	}
	~FLevelEditorViewportClient() override;
};

/** The level viewport that had focus last; null until one has had focus. */
extern UNREALED_API FLevelEditorViewportClient* GCurrentLevelEditingViewportClient;
