// The Movie Render Queue executor class that renders the plug-in's jobs.

#pragma once

#include "CoreMinimal.h"

class UClass;

/** Which Movie Render Queue executor renders the plug-in's jobs. */
class FOstraMoviePipelineExecutorUtils
{
public:
	FOstraMoviePipelineExecutorUtils() = delete;

	/** The play-in-editor executor when its module is loaded, else the in-process executor; never null. */
	static UClass* ResolveExecutorClass();
};
