#pragma once

// Everything a reflected header usually needs from CoreUObject.

#include "CoreUObject.h"
