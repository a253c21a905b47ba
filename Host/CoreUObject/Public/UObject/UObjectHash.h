#pragma once

// Look-ups of objects by outer and by class (declared with the other object globals).

#include "UObject/UObjectGlobals.h"
