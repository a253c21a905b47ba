#pragma once

// Plays a job's level sequence for the render: its frame range and, at each frame, the camera that the
// camera cut track shows.

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class UMoviePipelineExecutorJob;
class UWorld;

/** The camera at one frame. */
struct FHostMoviePipelineCameraSample
{
	FVector Location = FVector::ZeroVector;
	FRotator Rotation = FRotator::ZeroRotator;
	float HorizontalFOVDegrees = 90.0f;
	/** The camera's exposure compensation in EV stops (its post-process bias, weighted by its blend weight). */
	float ExposureBiasStops = 0.0f;
	FString CameraName;
};

/** A job's sequence while the job renders. */
class FHostMoviePipelineSequenceEvaluator
{
public:
	/** Loads the job's sequence into World; null with OutError when it cannot be played. */
	static TSharedPtr<FHostMoviePipelineSequenceEvaluator> Create(UMoviePipelineExecutorJob* Job, UWorld* World,
	                                                              FString& OutError);
	virtual ~FHostMoviePipelineSequenceEvaluator() = default;

	/** The playback range [start, end) in display frames, and the display rate. */
	virtual void GetPlaybackRange(int32& OutStart, int32& OutEnd) const = 0;
	virtual void GetDisplayRate(int32& OutNumerator, int32& OutDenominator) const = 0;
	/** The sequence's name ({sequence_name}). */
	virtual FString GetSequenceName() const = 0;
	/** Evaluates the sequence at a display frame and gives the camera it shows; false with OutError when none. */
	virtual bool EvaluateCamera(int32 DisplayFrame, FHostMoviePipelineCameraSample& OutCamera, FString& OutError) = 0;
};
