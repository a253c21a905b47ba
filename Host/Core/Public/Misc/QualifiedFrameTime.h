#pragma once

// FQualifiedFrameTime: a frame time together with the rate of its grid.

#include "CoreTypes.h"
#include "Misc/FrameRate.h"
#include "Misc/FrameTime.h"

/** A time and its frame rate. */
struct FQualifiedFrameTime
{
	FQualifiedFrameTime() = default;
	FQualifiedFrameTime(FFrameTime InTime, FFrameRate InRate) : Time(InTime), Rate(InRate) {}

	double AsSeconds() const { return Rate.AsSeconds(Time); }
	/** The same moment on another grid. */
	FFrameTime ConvertTo(FFrameRate DesiredRate) const { return FFrameRate::TransformTime(Time, Rate, DesiredRate); }

	FFrameTime Time;
	FFrameRate Rate;
};
