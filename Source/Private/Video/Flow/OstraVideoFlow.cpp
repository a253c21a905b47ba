/*
 * Keeps the Video tab's list of level sequences with their per-cut ticks, the selected sequence,
 * and per-sequence render settings, and answers lookups against the project's video assets. Rescan
 * rebuilds the list from the editor world through FOstraSequenceDiscovery. It carries ticks over
 * by asset path and camera name and finds the selection again from SelectedSequencePath;
 * CreateSequence relies on this by setting that path first. Settings are keyed by asset path
 * rather than list index, so they outlast rescans. The asset lookups read the Ostra editor
 * subsystem's asset list.
 */
#include "Video/Flow/OstraVideoFlow.h"

#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "LevelSequence.h"
#include "Video/Discovery/OstraSequenceCreation.h"
#include "Video/Discovery/OstraSequenceDiscovery.h"

FOstraVideoFlow::FOstraVideoFlow() = default;

FOstraVideoFlow::~FOstraVideoFlow() = default;

void FOstraVideoFlow::Rescan()
{
	// Ticks survive a rescan by (sequence, camera); both compare ignoring case.
	TMap<FString, bool> Ticks;
	for (const FOstraSequenceInfo& Sequence : Sequences)
	{
		for (const FOstraCutInfo& Cut : Sequence.Cuts)
		{
			// The newline keeps different path and camera pairs from joining into the same key. If
			// a sequence lists a camera twice, Add keeps the later tick.
			Ticks.Add(Sequence.AssetPath + TEXT("\n") + Cut.CameraActorName, Cut.bSelected);
		}
	}
	Sequences = FOstraSequenceDiscovery::DiscoverSequencesInLevel(FOstraEngineUtils::GetEditorWorld());
	for (FOstraSequenceInfo& Sequence : Sequences)
	{
		for (FOstraCutInfo& Cut : Sequence.Cuts)
		{
			// Cuts with no earlier entry keep the ticked state that discovery gave them.
			if (const bool* Ticked = Ticks.Find(Sequence.AssetPath + TEXT("\n") + Cut.CameraActorName))
			{
				Cut.bSelected = *Ticked;
			}
		}
	}

	// Positions can shift after a rescan, so the index is cleared and recovered only from the
	// stored path.
	SelectedSequenceIndex = -1;
	if (!SelectedSequencePath.IsEmpty())
	{
		SelectedSequenceIndex = FindSequenceIndex(SelectedSequencePath);
		if (SelectedSequenceIndex == INDEX_NONE)
		{
			// A selection whose sequence is gone is dropped completely, so selected-settings
			// lookups stop using its path.
			SelectedSequencePath.Empty();
		}
	}
}

bool FOstraVideoFlow::CreateSequence(const FString& SequenceName, const FString& CameraName)
{
	const ULevelSequence* Sequence =
	    FOstraSequenceCreation::CreateNewSequence(FOstraEngineUtils::GetEditorWorld(), SequenceName, CameraName);
	if (!Sequence)
	{
		return false;
	}
	// The path is set before Rescan so that Rescan selects the new sequence by it.
	SelectedSequencePath = Sequence->GetPathName();
	Rescan();
	return true;
}

int32 FOstraVideoFlow::FindSequenceIndex(const FString& SequenceAssetPath) const
{
	// Returns the first match in list order.
	return Sequences.IndexOfByPredicate(
	    [&SequenceAssetPath](const FOstraSequenceInfo& Sequence)
	    { return Sequence.AssetPath.Equals(SequenceAssetPath, ESearchCase::IgnoreCase); });
}

void FOstraVideoFlow::Select(int32 SequenceIndex)
{
	SelectedSequenceIndex = SequenceIndex;
	// An out-of-range index is stored but the path is cleared, so GetSelectedSequence returns null
	// and the next Rescan resets the index to -1.
	SelectedSequencePath = Sequences.IsValidIndex(SequenceIndex) ? Sequences[SequenceIndex].AssetPath : FString();
}

const FOstraSequenceInfo* FOstraVideoFlow::GetSelectedSequence() const
{
	return Sequences.IsValidIndex(SelectedSequenceIndex) ? &Sequences[SelectedSequenceIndex] : nullptr;
}

void FOstraVideoFlow::SetSequenceTicked(int32 SequenceIndex, bool bTicked)
{
	if (!Sequences.IsValidIndex(SequenceIndex))
	{
		return;
	}
	for (FOstraCutInfo& Cut : Sequences[SequenceIndex].Cuts)
	{
		Cut.bSelected = bTicked;
	}
}

void FOstraVideoFlow::SetCutTicked(int32 SequenceIndex, int32 CutIndex, bool bTicked)
{
	if (Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex))
	{
		Sequences[SequenceIndex].Cuts[CutIndex].bSelected = bTicked;
	}
}

bool FOstraVideoFlow::IsCutTicked(int32 SequenceIndex, int32 CutIndex) const
{
	return Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex) &&
	       Sequences[SequenceIndex].Cuts[CutIndex].bSelected;
}

int32 FOstraVideoFlow::CountTickedCuts(int32 SequenceIndex) const
{
	int32 Count = 0;
	if (Sequences.IsValidIndex(SequenceIndex))
	{
		for (const FOstraCutInfo& Cut : Sequences[SequenceIndex].Cuts)
		{
			Count += Cut.bSelected ? 1 : 0;
		}
	}
	return Count;
}

int32 FOstraVideoFlow::CountTickedCuts() const
{
	int32 Count = 0;
	for (int32 Index = 0; Index < Sequences.Num(); ++Index)
	{
		// Sums the per-sequence counts, which already check their index.
		Count += CountTickedCuts(Index);
	}
	return Count;
}

FOstraVideoSettings& FOstraVideoFlow::GetSelectedSettings()
{
	// FindOrAdd stores a default record under the selected path the first time, so reading the
	// settings also creates them.
	return SettingsBySequence.FindOrAdd(SelectedSequencePath);
}

const FOstraVideoSettings* FOstraVideoFlow::FindSelectedSettings() const
{
	// Unlike GetSelectedSettings, this never adds a record.
	return SettingsBySequence.Find(SelectedSequencePath);
}

FOstraVideoSettings& FOstraVideoFlow::FindOrAddSettings(const FString& SequenceAssetPath)
{
	return SettingsBySequence.FindOrAdd(SequenceAssetPath);
}

FString FOstraVideoFlow::FindExistingVideoAssetId(const FString& AssetName) const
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
			// The first matching asset in the subsystem's list order wins.
			return Asset.Id;
		}
	}
	return FString();
}

FString FOstraVideoFlow::MakeCutAssetName(const FOstraSequenceInfo& Sequence, const FString& CameraActorName)
{
	// E.g. sequence "Lobby" and camera "Cam1" give "Lobby-Cam1"; StartRun uses the same name to
	// find or create each cut's asset.
	return FString::Printf(TEXT("%s-%s"), *Sequence.DisplayName, *CameraActorName);
}

int32 FOstraVideoFlow::GetMaxVideoVersion(const FOstraSequenceInfo& Sequence) const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return 0;
	}
	// Only the sequence's own per-cut assets: a name prefix would also count the cuts of a sequence
	// whose name merely begins the same way ("Lobby-B" for "Lobby").
	TSet<FString> CutAssetNames;
	for (const FOstraCutInfo& Cut : Sequence.Cuts)
	{
		CutAssetNames.Add(MakeCutAssetName(Sequence, Cut.CameraActorName));
	}
	int32 Version = 0;
	for (const FOstraAsset& Asset : Subsystem->Assets)
	{
		// Only the names of the sequence's current cuts match, so assets of cameras no longer in
		// the sequence are not counted.
		if (Asset.AssetType.Equals(TEXT("video"), ESearchCase::IgnoreCase) && CutAssetNames.Contains(Asset.Name))
		{
			// Takes the highest LatestVersion among matches; with no match, 0 remains.
			Version = FMath::Max(Version, Asset.LatestVersion);
		}
	}
	return Version;
}
