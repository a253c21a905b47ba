#include "Core/OstraPluginRelease.h"

#include "Interfaces/IPluginManager.h"

const TCHAR* const FOstraPluginRelease::HeaderName = TEXT("X-Ostra-Plugin");
const int32 FOstraPluginRelease::UpgradeRequiredStatusCode = 426;

FString FOstraPluginRelease::FormatHeaderValue(const FString& VersionText)
{
	TArray<FString> Parts;
	VersionText.TrimStartAndEnd().ParseIntoArray(Parts, TEXT("."), /*InCullEmpty=*/false);

	int32 Numbers[3] = {0, 0, 0};
	for (int32 Index = 0; Index < 3 && Index < Parts.Num(); ++Index)
	{
		// Only the leading digits count, so "2-beta" reads as 2 and "beta" as 0.
		const FString& Part = Parts[Index];
		// An absurdly long run saturates instead of overflowing.
		int64 Value = 0;
		int32 Pos = 0;
		while (Pos < Part.Len() && Part[Pos] >= TEXT('0') && Part[Pos] <= TEXT('9'))
		{
			Value = FMath::Min<int64>(Value * 10 + (Part[Pos] - TEXT('0')), MAX_int32);
			++Pos;
		}
		if (Pos > 0)
		{
			Numbers[Index] = static_cast<int32>(Value);
		}
	}
	return FString::Printf(TEXT("%s/%d.%d.%d"), TEXT("unreal"), Numbers[0], Numbers[1], Numbers[2]);
}

FString FOstraPluginRelease::HeaderValue()
{
	static const FString Value = []()
	{
		const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
		return FormatHeaderValue(Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString());
	}();
	return Value;
}

FString FOstraPluginRelease::UpgradeRequiredMessage()
{
	return TEXT("This version of the Ostra plugin is no longer supported. Please update the plugin.");
}
