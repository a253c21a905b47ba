#pragma once

// Waiting for the rendering thread. Host's captures and renders complete before they return, so
// there is never anything queued to wait for.

#include "CoreMinimal.h"

/** Blocks until every queued rendering command has run (nothing is ever queued in Host). */
inline void FlushRenderingCommands() {}
