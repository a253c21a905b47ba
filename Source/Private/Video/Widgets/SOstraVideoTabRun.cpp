// The Video tab's run: counting ticked cuts, finding the cut assets, and their thumbnails.

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Video/Widgets/SOstraVideoTab.h"

int32 SOstraVideoTab::CountTickedCuts() const
{
	int32 Count = 0;
	for (const FOstraSequenceInfo& Sequence : Sequences)
	{
		for (const FOstraCutInfo& Cut : Sequence.Cuts)
		{
			Count += Cut.bSelected ? 1 : 0;
		}
	}
	return Count;
}

bool SOstraVideoTab::IsAnyClipTicked() const
{
	return CountTickedCuts() > 0;
}

FString SOstraVideoTab::FindExistingVideoAssetId(const FString& AssetName) const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FString();
	}
	for (const FOstraAsset& Asset : Subsystem->Assets)
	{
		if (Asset.AssetType.Equals(TEXT("video"), ESearchCase::IgnoreCase) &&
		    Asset.Name.Equals(AssetName, ESearchCase::IgnoreCase))
		{
			return Asset.Id;
		}
	}
	return FString();
}
