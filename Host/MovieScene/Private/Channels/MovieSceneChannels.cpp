#include "Channels/MovieSceneBoolChannel.h"
#include "Channels/MovieSceneDoubleChannel.h"

namespace
{
	/** Index of the last key at or before Time, or -1 when Time is before every key. */
	int32 KeyAtOrBefore(const TArray<FFrameNumber>& Times, FFrameTime Time)
	{
		int32 Found = -1;
		for (int32 Index = 0; Index < Times.Num(); ++Index)
		{
			if (FFrameTime(Times[Index]) <= Time)
			{
				Found = Index;
			}
			else
			{
				break;
			}
		}
		return Found;
	}

	/** The automatic tangent (value per frame) at a key: flat at the ends, else through its neighbours. */
	double AutoTangent(const TArray<FFrameNumber>& Times, const TArray<FMovieSceneDoubleValue>& Values, int32 Index)
	{
		if (Index <= 0 || Index >= Times.Num() - 1)
		{
			return 0.0;
		}
		const double Span = double(Times[Index + 1].Value) - double(Times[Index - 1].Value);
		return Span > 0.0 ? (Values[Index + 1].Value - Values[Index - 1].Value) / Span : 0.0;
	}
} // namespace

bool FMovieSceneDoubleChannel::Evaluate(FFrameTime Time, double& OutValue) const
{
	if (Times.Num() == 0)
	{
		if (bHasDefaultValue)
		{
			OutValue = DefaultValue;
			return true;
		}
		return false;
	}
	const int32 Index = KeyAtOrBefore(Times, Time);
	if (Index < 0)
	{
		OutValue = Values[0].Value;
		return true;
	}
	if (Index == Times.Num() - 1)
	{
		OutValue = Values[Index].Value;
		return true;
	}
	const FMovieSceneDoubleValue& Key = Values[Index];
	const FMovieSceneDoubleValue& Next = Values[Index + 1];
	const double Span = double(Times[Index + 1].Value) - double(Times[Index].Value);
	const double Alpha = Span > 0.0 ? (Time.AsDecimal() - double(Times[Index].Value)) / Span : 0.0;
	switch (Key.InterpMode)
	{
	case RCIM_Constant:
	case RCIM_None:
		OutValue = Key.Value;
		break;
	case RCIM_Linear:
		OutValue = Key.Value + (Next.Value - Key.Value) * Alpha;
		break;
	default:
	{
		// Cubic Hermite between the two keys with automatic tangents scaled to the segment.
		const double T0 = AutoTangent(Times, Values, Index) * Span;
		const double T1 = AutoTangent(Times, Values, Index + 1) * Span;
		const double A2 = Alpha * Alpha;
		const double A3 = A2 * Alpha;
		OutValue = (2 * A3 - 3 * A2 + 1) * Key.Value + (A3 - 2 * A2 + Alpha) * T0 + (-2 * A3 + 3 * A2) * Next.Value +
		           (A3 - A2) * T1;
		break;
	}
	}
	return true;
}

bool FMovieSceneBoolChannel::Evaluate(FFrameTime Time, bool& OutValue) const
{
	if (Times.Num() == 0)
	{
		if (bHasDefaultValue)
		{
			OutValue = DefaultValue;
			return true;
		}
		return false;
	}
	const int32 Index = KeyAtOrBefore(Times, Time);
	OutValue = Values[Index < 0 ? 0 : Index];
	return true;
}
