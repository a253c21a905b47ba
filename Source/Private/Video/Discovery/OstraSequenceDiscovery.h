// Finding the level sequences placed in a level and describing their camera cuts.

#pragma once

#include "CoreMinimal.h"
#include "Video/Types/OstraVideoTypes.h"

class ULevelSequence;
class UWorld;

/** Reads the level's sequences into FOstraSequenceInfo records; changes nothing. */
class FOstraSequenceDiscovery
{
public:
	FOstraSequenceDiscovery() = delete;

	/** One record per level sequence actor of the world that has a sequence, in actor order. */
	static TArray<FOstraSequenceInfo> DiscoverSequencesInLevel(UWorld* World);

	/** The record of one sequence: its length and rate, and one cut per camera it binds. */
	static FOstraSequenceInfo BuildSequenceInfo(ULevelSequence* Sequence);
};
