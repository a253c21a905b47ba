#pragma once

// TRangeBound: one end of a range: a value that is inside the range (inclusive), just outside it
// (exclusive), or no end at all (open).

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"

/** The kinds of range bound. */
namespace ERangeBoundTypes
{
	enum Type : uint8
	{
		Exclusive = 0,
		Inclusive = 1,
		Open = 2,
	};
} // namespace ERangeBoundTypes

/** One end of a TRange. */
template <typename ElementType> class TRangeBound
{
public:
	/** An open bound. */
	TRangeBound() = default;
	/** An inclusive bound at Value. */
	TRangeBound(const ElementType& InValue) : Type(ERangeBoundTypes::Inclusive), Value(InValue) {}

	static TRangeBound Exclusive(const ElementType& InValue)
	{
		return TRangeBound(ERangeBoundTypes::Exclusive, InValue);
	}
	static TRangeBound Inclusive(const ElementType& InValue)
	{
		return TRangeBound(ERangeBoundTypes::Inclusive, InValue);
	}
	static TRangeBound Open() { return TRangeBound(); }

	/** The bound's value; only closed bounds have one. */
	const ElementType& GetValue() const
	{
		check(Type != ERangeBoundTypes::Open);
		return Value;
	}
	void SetValue(const ElementType& InValue)
	{
		check(Type != ERangeBoundTypes::Open);
		Value = InValue;
	}

	bool IsClosed() const { return Type != ERangeBoundTypes::Open; }
	bool IsExclusive() const { return Type == ERangeBoundTypes::Exclusive; }
	bool IsInclusive() const { return Type == ERangeBoundTypes::Inclusive; }
	bool IsOpen() const { return Type == ERangeBoundTypes::Open; }

	friend bool operator==(const TRangeBound& A, const TRangeBound& B)
	{
		return A.Type == B.Type && (A.IsOpen() || A.Value == B.Value);
	}
	friend bool operator!=(const TRangeBound& A, const TRangeBound& B) { return !(A == B); }

private:
	friend struct FHostRangeReflection;

	TRangeBound(ERangeBoundTypes::Type InType, const ElementType& InValue) : Type(InType), Value(InValue) {}

	/** An ERangeBoundTypes value, kept as a byte. */
	uint8 Type = ERangeBoundTypes::Open;
	ElementType Value{};
};
