#pragma once

// The configuration of one job: every setting it renders with.

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineConfigBase.h"

/** A job's configuration; it always holds an output setting. */
class MOVIERENDERPIPELINECORE_API UMoviePipelinePrimaryConfig : public UMoviePipelineConfigBase
{
	HOST_DECLARE_CLASS(UMoviePipelinePrimaryConfig, UMoviePipelineConfigBase)

public:
	UMoviePipelinePrimaryConfig() = default;
	~UMoviePipelinePrimaryConfig() override;

	/** Every setting, enabled or not. */
	TArray<UMoviePipelineSetting*> GetAllSettings(const bool bIncludeDisabledSettings = false) const;
};
