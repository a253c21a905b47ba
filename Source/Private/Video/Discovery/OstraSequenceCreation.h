// Creating a ready-to-render level sequence with one camera from the Video tab.

#pragma once

#include "CoreMinimal.h"

class ULevelSequence;
class UWorld;

/** Makes new level sequences in the open level. */
class FOstraSequenceCreation
{
public:
	FOstraSequenceCreation() = delete;

	/**
	 * Creates the sequence asset SequenceName in "/Game/OstraVideo" (unsaved) at 24 fps for 150 frames,
	 * with a cine camera CameraName in the level bound to it and one camera cut over the whole sequence,
	 * and a level sequence actor that plays it. Null, with nothing left behind, when the world is null,
	 * a name is empty, the asset cannot be created or an actor cannot be spawned.
	 */
	static ULevelSequence* CreateNewSequence(UWorld* World, const FString& SequenceName, const FString& CameraName);
};
