#pragma once

// Shared declarations of the Json module.

#include "CoreMinimal.h"

/** Log category of the Json module (type mismatches, missing required members). */
JSON_API DECLARE_LOG_CATEGORY_EXTERN(LogJson, Log, All);
