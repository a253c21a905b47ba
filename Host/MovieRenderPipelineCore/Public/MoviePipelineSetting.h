#pragma once

// The base of every setting a job's configuration holds (output, render passes, file outputs).

#include "CoreMinimal.h"
#include "UObject/Object.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif

/** One setting of a job's configuration. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineSetting : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineSetting, UObject)

public:
	UMoviePipelineSetting() = default;
	~UMoviePipelineSetting() override;

	/** Whether the render uses this setting. */
	bool IsEnabled() const { return bEnabled; }
	void SetIsEnabled(bool bInEnabled) { bEnabled = bInEnabled; }

	/** Whether a configuration may hold more than one setting of this class. */
	virtual bool IsSolo() const { return true; }

	bool bEnabled = true;
};
