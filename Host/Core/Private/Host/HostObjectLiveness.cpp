/*
 * Stores one process-wide hook that builds liveness checks; without a hook, MakeCheck returns an
 * empty function.
 */
#include "Host/HostObjectLiveness.h"

#include <atomic>

namespace
{
	std::atomic<FHostObjectLiveness::FMakeCheck> GHook{nullptr};
}

void FHostObjectLiveness::SetHook(FMakeCheck Hook)
{
	GHook.store(Hook);
}

std::function<bool()> FHostObjectLiveness::MakeCheck(const void* Object)
{
	if (FMakeCheck Hook = GHook.load())
		return Hook(Object);
	return {};
}
