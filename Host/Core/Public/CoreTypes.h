#pragma once

// The fundamental types, macros and assertions every module needs.

#include "HAL/Platform.h"
#include "Misc/CoreMiscDefines.h"
#include "Misc/AssertionMacros.h"
#include "Misc/EnumClassFlags.h"
#include "Math/NumericLimits.h"
