#pragma once

#include "CoreMinimal.h"

class SWidget;
class FCurveSequence;

/** How a curve's value moves from 0 to 1 over its span. */
enum class ECurveEaseFunction : uint8
{
	Linear,
	QuadIn,
	QuadOut,
	QuadInOut,
	CubicIn,
	CubicOut,
	CubicInOut,
};

/** One curve of a sequence, read through its sequence. */
struct SLATECORE_API FCurveHandle
{
	FCurveHandle() = default;
	FCurveHandle(const FCurveSequence* InOwnerSequence, int32 InCurveIndex)
	    : OwnerSequence(InOwnerSequence), CurveIndex(InCurveIndex)
	{
	}
	/** The eased value, 0..1, at the sequence's current time (0 without a sequence). */
	float GetLerp() const;
	bool IsInitialized() const { return OwnerSequence != nullptr; }

private:
	const FCurveSequence* OwnerSequence = nullptr;
	int32 CurveIndex = INDEX_NONE;
};

/**
 * Curves played on Host's clock (the application's current time, which a test controls through the
 * manual clock). Forward play runs from the start; reverse play from the end back to the start.
 */
class SLATECORE_API FCurveSequence
{
public:
	/** One eased span of the sequence. */
	struct FSlateCurve
	{
		float StartTime = 0.f;
		float DurationSeconds = 0.f;
		ECurveEaseFunction EaseFunction = ECurveEaseFunction::Linear;
	};

	FCurveSequence() = default;
	/** A sequence of one curve. */
	FCurveSequence(float InStartTimeSeconds, float InDurationSeconds,
	               ECurveEaseFunction InEaseFunction = ECurveEaseFunction::Linear);

	/** Adds a curve spanning [StartTime, StartTime + Duration]; the sequence lasts until its last curve ends. */
	FCurveHandle AddCurve(float InStartTimeSeconds, float InDurationSeconds,
	                      ECurveEaseFunction InEaseFunction = ECurveEaseFunction::Linear);
	/** Adds a curve starting Offset seconds after the end of the sequence so far. */
	FCurveHandle AddCurveRelative(float InOffset, float InDurationSeconds,
	                              ECurveEaseFunction InEaseFunction = ECurveEaseFunction::Linear);

	/** Plays forward from StartAtTime seconds into the sequence. */
	void Play(const TSharedRef<SWidget>& InOwnerWidget, bool bPlayLooped = false, const float StartAtTime = 0.f,
	          bool bRequiresActiveTimer = true);
	/** Plays backward from StartAtTime seconds before the end. */
	void PlayReverse(const TSharedRef<SWidget>& InOwnerWidget, bool bPlayLooped = false, const float StartAtTime = 0.f,
	                 bool bRequiresActiveTimer = true);
	/** Turns the direction around where the sequence is now. */
	void Reverse();
	void JumpToStart();
	void JumpToEnd();
	void Pause();
	void Resume();

	/** Whether the sequence is moving (started, not paused, not yet at its end, or looping). */
	bool IsPlaying() const;
	bool IsInReverse() const { return bInReverse; }
	bool IsForward() const { return !bInReverse; }
	bool IsLooping() const { return bLooping; }
	bool IsAtStart() const { return GetSequenceTime() <= 0.f; }
	bool IsAtEnd() const { return GetSequenceTime() >= TotalDuration; }
	/** Seconds into the sequence now, 0..duration. */
	float GetSequenceTime() const;
	float GetSequenceLength() const { return TotalDuration; }
	/** The first curve's eased value now (the whole sequence's linear progress when it has no curves). */
	float GetLerp() const;
	/** Curve CurveIndex's eased value now. */
	float GetCurveLerp(int32 CurveIndex) const;
	const FSlateCurve& GetCurve(int32 CurveIndex) const { return Curves[CurveIndex]; }

	/** The eased value of Function at linear progress Alpha (clamped to 0..1). */
	static float ApplyEasing(float Alpha, ECurveEaseFunction Function);

private:
	/** Seconds played since the play started (the paused value while paused). */
	double GetElapsed() const;

	TArray<FSlateCurve> Curves;
	float TotalDuration = 0.f;
	double StartTime = 0.0;
	/** The sequence time at StartTime; time then moves from it in the direction of play. */
	float AnchorTime = 0.f;
	double PausedElapsed = 0.0;
	bool bInReverse = true;
	bool bLooping = false;
	bool bPaused = false;
	bool bStarted = false;
};
