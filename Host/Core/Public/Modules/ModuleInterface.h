#pragma once

#include "CoreTypes.h"

/**
 * A code module the module manager loads: StartupModule runs once after the module object is
 * created, ShutdownModule once before it is deleted. Modules override what they need.
 */
class IModuleInterface
{
public:
	virtual ~IModuleInterface() {}

	/** Called once, right after the module is loaded. */
	virtual void StartupModule() {}
	/** Called before the module's library may be unloaded. */
	virtual void PreUnloadCallback() {}
	/** Called after the module's library was reloaded. */
	virtual void PostLoadCallback() {}
	/** Called once, before the module is unloaded. */
	virtual void ShutdownModule() {}
	/** Whether the module may be unloaded and loaded again while the editor runs. */
	virtual bool SupportsDynamicReloading() { return true; }
	/** Whether the module manager shuts the module down when the application exits. */
	virtual bool SupportsAutomaticShutdown() { return true; }
	/** Whether this is the game's own module. */
	virtual bool IsGameModule() const { return false; }
};
