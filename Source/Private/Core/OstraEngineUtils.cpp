#include "OstraEngineUtils.h"

const FString FOstraEngineUtils::ModelAssetTagPrefix(TEXT("OstraModel_"));
const FString FOstraEngineUtils::ModelHashTagPrefix(TEXT("OstraModelHash_"));
const FString FOstraEngineUtils::ModelVersionTagPrefix(TEXT("OstraModelVersion_"));
const FName FOstraEngineUtils::ModelMarkedTag(TEXT("OstraModelMarked"));
