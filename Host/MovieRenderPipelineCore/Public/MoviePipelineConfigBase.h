#pragma once

// A set of settings, one object per setting class (several for render passes and outputs).

#include "CoreMinimal.h"

#ifndef MOVIERENDERPIPELINECORE_API
#define MOVIERENDERPIPELINECORE_API
#endif
#include "MoviePipelineSetting.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"

/** The settings a job renders with. */
class MOVIERENDERPIPELINECORE_API UMoviePipelineConfigBase : public UObject
{
	HOST_DECLARE_CLASS(UMoviePipelineConfigBase, UObject)

public:
	UMoviePipelineConfigBase() = default;
	~UMoviePipelineConfigBase() override;

	/** The setting of that class (or derived from it), made with its defaults when there is none. */
	UMoviePipelineSetting* FindOrAddSettingByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
	                                               const bool bIncludeDisabledSettings = false);
	/** The first setting of that class (or derived from it), or null. */
	UMoviePipelineSetting* FindSettingByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
	                                          const bool bIncludeDisabledSettings = false) const;
	/** Every setting of that class (or derived from it), in the order they were added. */
	TArray<UMoviePipelineSetting*> FindSettingsByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
	                                                   const bool bIncludeDisabledSettings = false) const;
	template <class T> T* FindSetting(const bool bIncludeDisabledSettings = false) const
	{
		return static_cast<T*>(FindSettingByClass(T::StaticClass(), bIncludeDisabledSettings));
	}
	template <class T> TArray<T*> FindSettings(const bool bIncludeDisabledSettings = false) const
	{
		TArray<T*> Result;
		for (UMoviePipelineSetting* Setting : FindSettingsByClass(T::StaticClass(), bIncludeDisabledSettings))
		{
			Result.Add(static_cast<T*>(Setting));
		}
		return Result;
	}
	/** Removes a setting. */
	void RemoveSetting(UMoviePipelineSetting* InSetting);
	/** Every setting, enabled or not. */
	TArray<UMoviePipelineSetting*> GetUserSettings() const;

	/** The settings (instanced inside this configuration). */
	TArray<TObjectPtr<UMoviePipelineSetting>> Settings;
};
