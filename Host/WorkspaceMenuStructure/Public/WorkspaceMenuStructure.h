#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/WorkspaceItem.h"

/** The groups of the editor's workspace menus. */
class IWorkspaceMenuStructure
{
public:
	virtual ~IWorkspaceMenuStructure() {}

	/** The root of the Window menu's tab groups. */
	virtual TSharedRef<FWorkspaceItem> GetStructureRoot() const = 0;
	/** The root of the Tools menu's groups. */
	virtual TSharedRef<FWorkspaceItem> GetToolsStructureRoot() const = 0;
	/** The editor's general Tools category, where tool tabs are listed. */
	virtual TSharedRef<FWorkspaceItem> GetToolsCategory() const = 0;
	/** The level editor's category of the Window menu. */
	virtual TSharedRef<FWorkspaceItem> GetLevelEditorCategory() const = 0;
};
