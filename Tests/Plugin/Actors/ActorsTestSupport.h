// Shared fixture of the actor tests: a fresh project and settings folder per test, and a world.

#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

namespace OstraActorsTest
{
	/** A project folder with its own per-project settings, removed afterwards; no editor runs. */
	class ProjectTest : public ::testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;

		/** A new world in its own package, collected after the test. */
		UWorld* NewWorld();

		FString Root;
		TArray<UWorld*> Worlds;
	};
} // namespace OstraActorsTest
