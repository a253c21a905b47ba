// The plug-in's own log categories; everything else logs to LogTemp with an area prefix.

#pragma once

#include "CoreMinimal.h"
#include "Logging/LogMacros.h"

OSTRAPLUGIN_API DECLARE_LOG_CATEGORY_EXTERN(LogOstraSinglePhoto, Log, All);
OSTRAPLUGIN_API DECLARE_LOG_CATEGORY_EXTERN(LogOstraRender, Log, All);
OSTRAPLUGIN_API DECLARE_LOG_CATEGORY_EXTERN(LogOstraExposure, Log, All);
OSTRAPLUGIN_API DECLARE_LOG_CATEGORY_EXTERN(LogOstraVideoDiscovery, Log, All);
