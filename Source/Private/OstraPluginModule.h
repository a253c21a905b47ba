// The plug-in's editor module: what the editor loads and unloads.

#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

/** Wires the plug-in into the editor at start-up (style, tabs, menu entry, toolbar button, console command) and unwires
 * it at shut-down. */
class FOstraPluginModule : public IModuleInterface
{
public:
	/** Registers the style set, the two tabs, the menu extensions and the console command. */
	virtual void StartupModule() override;
	/** Removes what StartupModule registered, in reverse order, except the console command. */
	virtual void ShutdownModule() override;

private:
	void RegisterMainTabSpawner();
	void RegisterWindowMenuEntry();
	void RegisterToolbarButton();
	void RegisterConsoleCommands();
};
