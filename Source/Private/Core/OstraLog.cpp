/*
 * Defines the storage of four log categories for the plug-in.
 */
#include "Core/OstraLog.h"

DEFINE_LOG_CATEGORY(LogOstraSinglePhoto);
DEFINE_LOG_CATEGORY(LogOstraRender);
DEFINE_LOG_CATEGORY(LogOstraExposure);
DEFINE_LOG_CATEGORY(LogOstraVideoDiscovery);
