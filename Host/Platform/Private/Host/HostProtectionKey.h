#pragma once

// The per-user key file behind FHostProtectedData.

#include "CoreMinimal.h"

#include <array>

/** The user's 256-bit protection key, kept in a file only the user can read. */
struct FHostProtectionKey
{
	using FKey = std::array<uint8, 32>;

	/**
	 * Reads the key; when there is none and bCreate is set, makes a random one first (folder 0700,
	 * file 0600). False when there is no key, the file or its folder is not the user's alone, or the
	 * file is damaged. bOutExposed (when given) is set when the key was refused because others could read
	 * or replace it.
	 */
	static bool Load(bool bCreate, FKey& OutKey, bool* bOutExposed = nullptr);
};
