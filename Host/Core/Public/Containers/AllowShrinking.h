#pragma once

#include "HAL/Platform.h"

/** Whether a container may release storage when it gets smaller. Storage is managed by the standard library here. */
enum class EAllowShrinking : uint8
{
	No,
	Yes,
	Default = Yes,
};
