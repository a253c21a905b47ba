#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "WorkspaceMenuStructure.h"

/** The module that owns the workspace menu structure. */
class IWorkspaceMenuStructureModule : public IModuleInterface
{
public:
	/** The menu structure, built when the module starts. */
	virtual const IWorkspaceMenuStructure& GetWorkspaceMenuStructure() const = 0;
};

namespace WorkspaceMenu
{
	/** The editor's workspace menu structure; loads its module by name when needed. */
	inline const IWorkspaceMenuStructure& GetMenuStructure()
	{
		return FModuleManager::LoadModuleChecked<IWorkspaceMenuStructureModule>(TEXT("WorkspaceMenuStructure"))
		    .GetWorkspaceMenuStructure();
	}
} // namespace WorkspaceMenu
