#pragma once

// TRange: an interval of ordered values between two bounds, each inclusive, exclusive or open.
// The usual range of frames is half-open: [start, end).

#include "CoreTypes.h"
#include "Math/RangeBound.h"

/** An interval of values. */
template <typename ElementType> class TRange
{
public:
	using BoundsType = TRangeBound<ElementType>;

	/** The empty range. */
	TRange() : LowerBound(BoundsType::Exclusive(ElementType())), UpperBound(BoundsType::Exclusive(ElementType())) {}
	/** The single value A: [A, A]. */
	explicit TRange(const ElementType& A) : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Inclusive(A))
	{
	}
	/** The half-open range [A, B). */
	TRange(const ElementType& A, const ElementType& B)
	    : LowerBound(BoundsType::Inclusive(A)), UpperBound(BoundsType::Exclusive(B))
	{
	}
	TRange(const BoundsType& InLower, const BoundsType& InUpper) : LowerBound(InLower), UpperBound(InUpper) {}

	static TRange All() { return TRange(BoundsType::Open(), BoundsType::Open()); }
	static TRange Empty() { return TRange(); }
	static TRange Inclusive(const ElementType& Min, const ElementType& Max)
	{
		return TRange(BoundsType::Inclusive(Min), BoundsType::Inclusive(Max));
	}
	static TRange Exclusive(const ElementType& Min, const ElementType& Max)
	{
		return TRange(BoundsType::Exclusive(Min), BoundsType::Exclusive(Max));
	}
	static TRange AtLeast(const ElementType& Value) { return TRange(BoundsType::Inclusive(Value), BoundsType::Open()); }
	static TRange AtMost(const ElementType& Value) { return TRange(BoundsType::Open(), BoundsType::Inclusive(Value)); }
	static TRange GreaterThan(const ElementType& Value)
	{
		return TRange(BoundsType::Exclusive(Value), BoundsType::Open());
	}
	static TRange LessThan(const ElementType& Value)
	{
		return TRange(BoundsType::Open(), BoundsType::Exclusive(Value));
	}

	BoundsType GetLowerBound() const { return LowerBound; }
	BoundsType GetUpperBound() const { return UpperBound; }
	/** The lower bound's value; the bound must be closed. */
	ElementType GetLowerBoundValue() const { return LowerBound.GetValue(); }
	/** The upper bound's value; the bound must be closed. */
	ElementType GetUpperBoundValue() const { return UpperBound.GetValue(); }
	bool HasLowerBound() const { return LowerBound.IsClosed(); }
	bool HasUpperBound() const { return UpperBound.IsClosed(); }

	void SetLowerBound(const BoundsType& Bound) { LowerBound = Bound; }
	void SetUpperBound(const BoundsType& Bound) { UpperBound = Bound; }
	void SetLowerBoundValue(const ElementType& Value) { LowerBound.SetValue(Value); }
	void SetUpperBoundValue(const ElementType& Value) { UpperBound.SetValue(Value); }

	/** Whether Element lies in the range. */
	bool Contains(const ElementType& Element) const { return IsAboveLower(Element) && IsBelowUpper(Element); }
	/** Whether every element of Other lies in this range. */
	bool Contains(const TRange& Other) const
	{
		if (Other.IsEmpty())
		{
			return true;
		}
		return LowerCovers(LowerBound, Other.LowerBound) && UpperCovers(UpperBound, Other.UpperBound);
	}
	/** Whether the two ranges share an element. */
	bool Overlaps(const TRange& Other) const { return !Intersection(*this, Other).IsEmpty(); }

	/** Whether no value can lie in the range. */
	bool IsEmpty() const
	{
		if (LowerBound.IsOpen() || UpperBound.IsOpen())
		{
			return false;
		}
		const ElementType& Low = LowerBound.GetValue();
		const ElementType& High = UpperBound.GetValue();
		if (High < Low)
		{
			return true;
		}
		return Low == High && (LowerBound.IsExclusive() || UpperBound.IsExclusive());
	}
	/** Whether the range holds exactly one value: [A, A]. */
	bool IsDegenerate() const
	{
		return LowerBound.IsInclusive() && UpperBound.IsInclusive() && LowerBound.GetValue() == UpperBound.GetValue();
	}
	/** Upper minus lower value; both bounds must be closed. */
	template <typename DifferenceType = ElementType> DifferenceType Size() const
	{
		return UpperBound.GetValue() - LowerBound.GetValue();
	}

	/** The values in both ranges (empty when they do not overlap). */
	static TRange Intersection(const TRange& A, const TRange& B)
	{
		const TRange Result(TighterLower(A.LowerBound, B.LowerBound), TighterUpper(A.UpperBound, B.UpperBound));
		return Result.IsEmpty() ? Empty() : Result;
	}
	/** The smallest range holding both. */
	static TRange Hull(const TRange& A, const TRange& B)
	{
		if (A.IsEmpty())
		{
			return B;
		}
		if (B.IsEmpty())
		{
			return A;
		}
		return TRange(LowerCovers(A.LowerBound, B.LowerBound) ? A.LowerBound : B.LowerBound,
		              UpperCovers(A.UpperBound, B.UpperBound) ? A.UpperBound : B.UpperBound);
	}

	friend bool operator==(const TRange& A, const TRange& B)
	{
		if (A.IsEmpty() && B.IsEmpty())
		{
			return true;
		}
		return A.LowerBound == B.LowerBound && A.UpperBound == B.UpperBound;
	}
	friend bool operator!=(const TRange& A, const TRange& B) { return !(A == B); }

private:
	friend struct FHostRangeReflection;

	bool IsAboveLower(const ElementType& Element) const
	{
		return LowerBound.IsOpen() ||
		       (LowerBound.IsInclusive() ? !(Element < LowerBound.GetValue()) : LowerBound.GetValue() < Element);
	}
	bool IsBelowUpper(const ElementType& Element) const
	{
		return UpperBound.IsOpen() ||
		       (UpperBound.IsInclusive() ? !(UpperBound.GetValue() < Element) : Element < UpperBound.GetValue());
	}
	/** Whether lower bound A admits everything lower bound B admits. */
	static bool LowerCovers(const BoundsType& A, const BoundsType& B)
	{
		if (A.IsOpen())
		{
			return true;
		}
		if (B.IsOpen())
		{
			return false;
		}
		if (A.GetValue() < B.GetValue())
		{
			return true;
		}
		return A.GetValue() == B.GetValue() && (A.IsInclusive() || B.IsExclusive());
	}
	static bool UpperCovers(const BoundsType& A, const BoundsType& B)
	{
		if (A.IsOpen())
		{
			return true;
		}
		if (B.IsOpen())
		{
			return false;
		}
		if (B.GetValue() < A.GetValue())
		{
			return true;
		}
		return A.GetValue() == B.GetValue() && (A.IsInclusive() || B.IsExclusive());
	}
	static BoundsType TighterLower(const BoundsType& A, const BoundsType& B) { return LowerCovers(A, B) ? B : A; }
	static BoundsType TighterUpper(const BoundsType& A, const BoundsType& B) { return UpperCovers(A, B) ? B : A; }

	BoundsType LowerBound;
	BoundsType UpperBound;
};
