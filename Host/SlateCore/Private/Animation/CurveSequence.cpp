/*
 * Plays a set of eased curves along one timeline measured against the application clock. Position
 * is AnchorTime moved forward or backward by the elapsed time since StartTime, then wrapped when
 * looping and clamped to [0, TotalDuration]. Play, PlayReverse, Reverse and the jumps all reset
 * the anchor and start time, and Pause and Resume freeze and restore the elapsed time. Each curve
 * maps the shared time into its own window and applies its easing, and FCurveHandle reads one
 * curve by index.
 */
#include "Animation/CurveSequence.h"
#include "Application/SlateApplicationBase.h"
#include <cmath>

float FCurveHandle::GetLerp() const
{
	// A handle with no owner sequence reads 0.
	return OwnerSequence ? OwnerSequence->GetCurveLerp(CurveIndex) : 0.f;
}

FCurveSequence::FCurveSequence(float InStartTimeSeconds, float InDurationSeconds, ECurveEaseFunction InEaseFunction)
{
	AddCurve(InStartTimeSeconds, InDurationSeconds, InEaseFunction);
}

FCurveHandle FCurveSequence::AddCurve(float InStartTimeSeconds, float InDurationSeconds,
                                      ECurveEaseFunction InEaseFunction)
{
	Curves.Add({InStartTimeSeconds, InDurationSeconds, InEaseFunction});
	// The timeline stretches to the latest curve end; for example, curves ending at 1 and 2.5 give
	// a TotalDuration of 2.5.
	TotalDuration = FMath::Max(TotalDuration, InStartTimeSeconds + InDurationSeconds);
	return FCurveHandle(this, Curves.Num() - 1);
}

FCurveHandle FCurveSequence::AddCurveRelative(float InOffset, float InDurationSeconds,
                                              ECurveEaseFunction InEaseFunction)
{
	// Places the curve after the current end: after a curve spanning 0 to 1, an offset of 0.5
	// starts the new curve at 1.5.
	return AddCurve(TotalDuration + InOffset, InDurationSeconds, InEaseFunction);
}

void FCurveSequence::Play(const TSharedRef<SWidget>&, bool bPlayLooped, const float StartAtTime, bool)
{
	bInReverse = false;
	bLooping = bPlayLooped;
	bPaused = false;
	bStarted = true;
	AnchorTime = FMath::Clamp(StartAtTime, 0.f, TotalDuration);
	StartTime = FSlateApplicationBase::GetCurrentTime();
}

void FCurveSequence::PlayReverse(const TSharedRef<SWidget>&, bool bPlayLooped, const float StartAtTime, bool)
{
	bInReverse = true;
	bLooping = bPlayLooped;
	bPaused = false;
	bStarted = true;
	// StartAtTime counts from the end when playing in reverse: with a duration of 2, a StartAtTime
	// of 0.5 anchors at 1.5.
	AnchorTime = FMath::Clamp(TotalDuration - StartAtTime, 0.f, TotalDuration);
	StartTime = FSlateApplicationBase::GetCurrentTime();
}

void FCurveSequence::Reverse()
{
	// Reading the position before flipping direction keeps the sequence where it is, so it turns
	// around without a jump.
	const float Now = GetSequenceTime();
	bInReverse = !bInReverse;
	AnchorTime = Now;
	StartTime = FSlateApplicationBase::GetCurrentTime();
	PausedElapsed = 0.0;
}

void FCurveSequence::JumpToStart()
{
	// Anchoring at 0 while moving backward holds a non-looping sequence at the start, and
	// IsPlaying then reports false.
	bInReverse = true;
	bPaused = false;
	AnchorTime = 0.f;
	StartTime = FSlateApplicationBase::GetCurrentTime();
}

void FCurveSequence::JumpToEnd()
{
	bInReverse = false;
	bPaused = false;
	AnchorTime = TotalDuration;
	StartTime = FSlateApplicationBase::GetCurrentTime();
}

void FCurveSequence::Pause()
{
	if (!bPaused)
	{
		PausedElapsed = GetElapsed();
		bPaused = true;
	}
}

void FCurveSequence::Resume()
{
	if (bPaused)
	{
		// Moving the start time back by the frozen elapsed time makes GetElapsed continue from
		// where Pause stopped it.
		StartTime = FSlateApplicationBase::GetCurrentTime() - PausedElapsed;
		bPaused = false;
	}
}

double FCurveSequence::GetElapsed() const
{
	if (!bStarted)
	{
		return 0.0;
	}
	// Clamping at 0 keeps a start time later than the current clock from running the time
	// backward.
	return bPaused ? PausedElapsed : FMath::Max(0.0, FSlateApplicationBase::GetCurrentTime() - StartTime);
}

float FCurveSequence::GetSequenceTime() const
{
	// A timeline with no length always sits at 0, which also keeps fmod away from a zero divisor.
	if (TotalDuration <= 0.f)
	{
		return 0.f;
	}
	const double Elapsed = GetElapsed();
	double Time = bInReverse ? AnchorTime - Elapsed : AnchorTime + Elapsed;
	if (bLooping)
	{
		Time = std::fmod(Time, double(TotalDuration));
		if (Time < 0.0)
		{
			// fmod keeps the sign of its input, so a reverse loop needs this shift; with a
			// duration of 2, a time of -0.5 becomes 1.5.
			Time += TotalDuration;
		}
	}
	return float(FMath::Clamp(Time, 0.0, double(TotalDuration)));
}

bool FCurveSequence::IsPlaying() const
{
	if (!bStarted || bPaused)
	{
		return false;
	}
	if (bLooping)
	{
		return true;
	}
	const float Time = GetSequenceTime();
	return bInReverse ? Time > 0.f : Time < TotalDuration;
}

float FCurveSequence::GetLerp() const
{
	if (Curves.IsEmpty())
	{
		// With no curves, the lerp is the plain fraction of the timeline that has elapsed.
		return TotalDuration > 0.f ? GetSequenceTime() / TotalDuration : 0.f;
	}
	return GetCurveLerp(0);
}

float FCurveSequence::GetCurveLerp(int32 CurveIndex) const
{
	if (!Curves.IsValidIndex(CurveIndex))
	{
		return 0.f;
	}
	const FSlateCurve& Curve = Curves[CurveIndex];
	const float Time = GetSequenceTime() - Curve.StartTime;
	// For example, a curve starting at 1 and lasting 2 gives 0.5 at sequence time 2; a zero-length
	// curve steps from 0 to 1 at its start.
	const float Alpha = Curve.DurationSeconds > 0.f ? Time / Curve.DurationSeconds : (Time >= 0.f ? 1.f : 0.f);
	return ApplyEasing(Alpha, Curve.EaseFunction);
}

float FCurveSequence::ApplyEasing(float Alpha, ECurveEaseFunction Function)
{
	// The clamp holds the curve at 0 before its window and at 1 after it, so every easing gets an
	// input in [0, 1].
	const float T = FMath::Clamp(Alpha, 0.f, 1.f);
	switch (Function)
	{
	case ECurveEaseFunction::QuadIn:
		return T * T;
	case ECurveEaseFunction::QuadOut:
		return T * (2.f - T);
	case ECurveEaseFunction::QuadInOut:
		// Each half is a quadratic, and the halves meet at 0.5; T = 0.25 gives 0.125.
		return T < 0.5f ? 2.f * T * T : 1.f - 2.f * (1.f - T) * (1.f - T);
	case ECurveEaseFunction::CubicIn:
		return T * T * T;
	case ECurveEaseFunction::CubicOut:
	{
		const float U = 1.f - T;
		return 1.f - U * U * U;
	}
	case ECurveEaseFunction::CubicInOut:
	{
		if (T < 0.5f)
		{
			return 4.f * T * T * T;
		}
		const float U = 1.f - T;
		return 1.f - 4.f * U * U * U;
	}
	default:
		return T;
	}
}
