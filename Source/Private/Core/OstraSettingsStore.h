// Writing the plug-in's numbers into the per-project editor settings, shared by the subsystem parts
// that keep the marker display settings.

#pragma once

#include "CoreMinimal.h"

namespace OstraSettings
{
	/** Sets one number of the plug-in's section; the file is written by FlushStore. */
	void StoreFloat(const TCHAR* Key, float Value);

	/** Writes the per-project editor settings file now. */
	void FlushStore();
} // namespace OstraSettings
