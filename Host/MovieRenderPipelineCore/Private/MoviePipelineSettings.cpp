// Settings and configurations of the legacy (non-graph) jobs.

#include "MoviePipelineConfigBase.h"
#include "MoviePipelineOutputBase.h"
#include "MoviePipelineOutputSetting.h"
#include "MoviePipelinePrimaryConfig.h"
#include "MoviePipelineRenderPass.h"

#include "UObject/UObjectGlobals.h"

UMoviePipelineSetting::~UMoviePipelineSetting() = default;
UMoviePipelineRenderPass::~UMoviePipelineRenderPass() = default;
UMoviePipelineImagePassBase::~UMoviePipelineImagePassBase() = default;
UMoviePipelineOutputBase::~UMoviePipelineOutputBase() = default;
UMoviePipelineConfigBase::~UMoviePipelineConfigBase() = default;
UMoviePipelinePrimaryConfig::~UMoviePipelinePrimaryConfig() = default;
UMoviePipelineOutputSetting::~UMoviePipelineOutputSetting() = default;

// The braced token is stored as written and is not resolved here.
UMoviePipelineOutputSetting::UMoviePipelineOutputSetting()
{
	OutputDirectory.Path = TEXT("{project_dir}/Saved/MovieRenders/");
}

// An abstract class can still be searched for and gives the first setting of any subclass. Only
// creating a new setting needs a concrete class, and the new setting is added at the end of
// Settings.
UMoviePipelineSetting*
UMoviePipelineConfigBase::FindOrAddSettingByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
                                                  const bool bIncludeDisabledSettings)
{
	UClass* Class = InSettingClass.Get();
	if (!Class || !Class->IsChildOf(UMoviePipelineSetting::StaticClass()))
	{
		return nullptr;
	}
	if (UMoviePipelineSetting* Existing = FindSettingByClass(InSettingClass, bIncludeDisabledSettings))
	{
		return Existing;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	UMoviePipelineSetting* Setting = NewObject<UMoviePipelineSetting>(this, Class);
	Settings.Add(Setting);
	return Setting;
}

// The first match in Settings order, or null when nothing matches.
UMoviePipelineSetting* UMoviePipelineConfigBase::FindSettingByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
                                                                    const bool bIncludeDisabledSettings) const
{
	const TArray<UMoviePipelineSetting*> Found = FindSettingsByClass(InSettingClass, bIncludeDisabledSettings);
	return Found.Num() > 0 ? Found[0] : nullptr;
}

// IsA also matches subclasses, null entries are skipped, and disabled settings are left out unless
// bIncludeDisabledSettings is set.
TArray<UMoviePipelineSetting*>
UMoviePipelineConfigBase::FindSettingsByClass(TSubclassOf<UMoviePipelineSetting> InSettingClass,
                                              const bool bIncludeDisabledSettings) const
{
	TArray<UMoviePipelineSetting*> Result;
	UClass* Class = InSettingClass.Get();
	if (!Class)
	{
		return Result;
	}
	for (UMoviePipelineSetting* Setting : Settings)
	{
		if (Setting && Setting->IsA(Class) && (bIncludeDisabledSettings || Setting->IsEnabled()))
		{
			Result.Add(Setting);
		}
	}
	return Result;
}

// TArray::Remove takes out every entry equal to InSetting, not only the first.
void UMoviePipelineConfigBase::RemoveSetting(UMoviePipelineSetting* InSetting)
{
	Settings.Remove(InSetting);
}

// Returns every non-null setting, enabled or not.
TArray<UMoviePipelineSetting*> UMoviePipelineConfigBase::GetUserSettings() const
{
	TArray<UMoviePipelineSetting*> Result;
	for (UMoviePipelineSetting* Setting : Settings)
	{
		if (Setting)
		{
			Result.Add(Setting);
		}
	}
	return Result;
}

// Asking for the base setting class matches every non-null setting.
TArray<UMoviePipelineSetting*> UMoviePipelinePrimaryConfig::GetAllSettings(const bool bIncludeDisabledSettings) const
{
	return FindSettingsByClass(UMoviePipelineSetting::StaticClass(), bIncludeDisabledSettings);
}
