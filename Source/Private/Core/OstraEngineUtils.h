// Small helpers over the editor and engine shared by the plug-in's panels and services.

#pragma once

#include "CoreMinimal.h"

/** Static engine helpers and the actor tags that tie level actors to model assets. */
class FOstraEngineUtils
{
public:
	FOstraEngineUtils() = delete;

	/** Tag prefix; the rest is the id of the model asset the actor was published as. */
	static const FString ModelAssetTagPrefix;
	/** Tag prefix; the rest is the content hash of the published model file. */
	static const FString ModelHashTagPrefix;
	/** Tag prefix; the rest is the published version number. */
	static const FString ModelVersionTagPrefix;
	/** A whole tag: the actor is marked for model export. */
	static const FName ModelMarkedTag;
};
