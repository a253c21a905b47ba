// The main job's reviewer: what a colleague leaves, in the web viewer, on the version the Capture tab just
// published, played here through the local review service's control API.

#pragma once

#include "CoreMinimal.h"

class UOstraEditorSubsystem;

/** The reviewer's two notes on the lobby's newest version. */
struct FMainJobReview
{
	/** A note pinned on the Red Cube, with one reply. */
	FString NoteId;
	FString NoteName;
	/** A sketch circling the Blue Sphere. */
	FString SketchId;
	/** The version the notes were left on. */
	int32 Version = 0;
};

/**
 * Reads the lobby's newest version (its environment manifest as the service stored it in ServiceDataDir), and
 * from the grid node nearest the props leaves a note looking at the Red Cube and a sketch around the Blue Sphere
 * through the control API at ServiceUrl; the demo user answers the note. False (with the reason on stderr) when a
 * step does not come about.
 */
bool RunReviewStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceUrl, const FString& ServiceDataDir,
                   FMainJobReview& OutReview);
