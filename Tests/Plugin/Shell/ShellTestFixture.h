// A fresh project and editor per test, with the menus started and the plug-in module loaded.

#pragma once

#include "CoreMinimal.h"
#include "SubsystemTestSupport.h"

class IModuleInterface;

namespace OstraShellTest
{
	/** The subsystem fixture's fresh project and settings, plus the mounted plug-in and started menus. */
	class ShellTest : public OstraSubsystemTest::SubsystemTest
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		/** Starts the plug-in module as the editor does when it loads the plug-in. */
		void LoadPluginModule();
		/** The loaded plug-in module (the owner of its menu entries), or null. */
		static IModuleInterface* GetPluginModule();
	};
} // namespace OstraShellTest
