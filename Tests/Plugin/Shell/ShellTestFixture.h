// A fresh project and editor per test, with the menus started and the plug-in module loaded.

#pragma once

#include "CoreMinimal.h"

#include <gtest/gtest.h>

class IModuleInterface;

namespace OstraShellTest
{
	class ShellTest : public ::testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		/** Starts the plug-in module as the editor does when it loads the plug-in. */
		void LoadPluginModule();
		/** The loaded plug-in module (the owner of its menu entries), or null. */
		static IModuleInterface* GetPluginModule();

		/** A folder of this test's own, removed afterwards. */
		FString Root;
	};
} // namespace OstraShellTest
