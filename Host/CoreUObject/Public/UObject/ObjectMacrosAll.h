#pragma once

// Included by every generated header: the macros and types its bodies refer to.

#include "UObject/ObjectMacros.h"
#include "UObject/ScriptMacros.h"
#include "UObject/Class.h"
#include "UObject/Interface.h"
