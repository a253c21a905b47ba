#pragma once

// Helpers over frame ranges: the first and last frames of a range, whatever its bound types.

#include "CoreMinimal.h"
#include "Math/Range.h"
#include "Misc/FrameNumber.h"

namespace UE::MovieScene
{
	/** The first frame inside a range with a lower bound. */
	inline FFrameNumber DiscreteInclusiveLower(const TRange<FFrameNumber>& Range)
	{
		const TRangeBound<FFrameNumber> Bound = Range.GetLowerBound();
		return Bound.IsInclusive() ? Bound.GetValue() : Bound.GetValue() + 1;
	}
	/** The first frame after a range with an upper bound. */
	inline FFrameNumber DiscreteExclusiveUpper(const TRange<FFrameNumber>& Range)
	{
		const TRangeBound<FFrameNumber> Bound = Range.GetUpperBound();
		return Bound.IsInclusive() ? Bound.GetValue() + 1 : Bound.GetValue();
	}
	/** The number of frames in a closed range (0 when it is empty). */
	inline int32 DiscreteSize(const TRange<FFrameNumber>& Range)
	{
		const int64 Size = int64(DiscreteExclusiveUpper(Range).Value) - int64(DiscreteInclusiveLower(Range).Value);
		return Size > 0 ? int32(Size) : 0;
	}
	/** Whether the range has both bounds. */
	inline bool IsClosed(const TRange<FFrameNumber>& Range)
	{
		return Range.HasLowerBound() && Range.HasUpperBound();
	}
} // namespace UE::MovieScene
