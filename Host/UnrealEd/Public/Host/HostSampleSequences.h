#pragma once

// The level sequences of a Host level file: its optional "sequences" array, each entry
//   "name"     the sequence asset's name (its package is "/Game/<level name>/<name>")
//   "label", "folder"      the level sequence actor's outliner label and folder
//   "fps"      the display rate (tick resolution 24000)
//   "frames"   the playback range [0, frames) in display frames
//   "cameras"  spawnable cine cameras: "name", "focal_length" (mm), and "keys": [[frame, x, y, z,
//              pitch, yaw, roll], ...] placing the camera (linear between keys)
//   "cuts"     camera cuts: "camera" (a camera's name), "start", "end" (display frames, [start, end))
// Each sequence is made in memory (never saved) and placed in the level by a level sequence actor.

#include "CoreMinimal.h"

class FJsonObject;
class UWorld;

/** One level file's sequences, checked and ready to place. */
struct UNREALED_API FHostSampleSequences
{
	FHostSampleSequences();
	~FHostSampleSequences();
	FHostSampleSequences(FHostSampleSequences&&);
	FHostSampleSequences& operator=(FHostSampleSequences&&);

	/** Reads Root's "sequences" (none is fine); false with the reason when an entry is malformed. */
	bool Read(const FJsonObject& Root, const FString& LevelName, FString& OutError);
	/** Makes the sequences (or finds them, made before) and places an actor for each in World. */
	void Place(UWorld& World) const;

private:
	struct FData;
	TUniquePtr<FData> Data;
};
