#include "Core/OstraNoteVersion.h"

#include <cmath>
#include <limits>

namespace
{
	/** At least 1 and at most the largest int32, so an absurd value cannot overflow. */
	int32 ToVersionNumber(double Value)
	{
		const double Truncated = std::trunc(Value);
		if (!(Truncated >= 1.0))
		{
			return 1;
		}
		if (Truncated >= double(std::numeric_limits<int32>::max()))
		{
			return std::numeric_limits<int32>::max();
		}
		return int32(Truncated);
	}
} // namespace

const FOstraVersion* FOstraNoteVersion::FindVersion(const TArray<FOstraVersion>& Versions, int32 Number)
{
	const FOstraVersion* Latest = nullptr;
	for (const FOstraVersion& Version : Versions)
	{
		if (Version.Number == Number)
		{
			return &Version;
		}
		if (Latest == nullptr || Version.Number > Latest->Number)
		{
			Latest = &Version;
		}
	}
	return Latest;
}

FString FOstraNoteVersion::GetShortVersionLabel(const FOstraNote& Note)
{
	return FString::Printf(TEXT("v%d"), Note.AssetVersion);
}

FString FOstraNoteVersion::GetVersionLabel(const FOstraNote& Note)
{
	if (Note.AssetLatestVersion > 0 && Note.AssetLatestVersion != Note.AssetVersion)
	{
		return FString::Printf(TEXT("v%d of %d"), Note.AssetVersion, Note.AssetLatestVersion);
	}
	return GetShortVersionLabel(Note);
}

int32 FOstraNoteVersion::ParseAssetVersion(const TSharedPtr<FJsonObject>& MetaData)
{
	if (!MetaData.IsValid())
	{
		return 1;
	}
	const TSharedPtr<FJsonValue> Value = MetaData->TryGetField(TEXT("version"));
	if (!Value.IsValid())
	{
		return 1;
	}
	double Number = 0.0;
	if (Value->Type == EJson::Number && Value->TryGetNumber(Number))
	{
		return ToVersionNumber(Number);
	}
	FString Text;
	if (Value->Type == EJson::String && Value->TryGetString(Text))
	{
		Text.TrimStartAndEndInline();
		if (Text.IsNumeric())
		{
			return ToVersionNumber(FCString::Atod(*Text));
		}
	}
	return 1;
}
