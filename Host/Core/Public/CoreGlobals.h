#pragma once

#include "CoreTypes.h"

/** Whether the calling thread is the game thread (the thread that runs the editor loop). */
CORE_API bool IsInGameThread();
