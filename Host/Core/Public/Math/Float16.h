#pragma once

#include "CoreTypes.h"

/** An IEEE 754 half-precision float (1 sign, 5 exponent and 10 mantissa bits). */
class CORE_API FFloat16
{
public:
	/** The raw bits. */
	uint16 Encoded = 0;

	constexpr FFloat16() = default;

	/** Narrows with round-to-nearest-even; too large values become infinity and NaN stays NaN. */
	FFloat16(float Value) { Set(Value); }

	FFloat16& operator=(float Value)
	{
		Set(Value);
		return *this;
	}

	/** Narrows with round-to-nearest-even; too large values become infinity and NaN stays NaN. */
	void Set(float Value);

	/** Widens exactly to single precision. */
	float GetFloat() const;

	operator float() const { return GetFloat(); }

	/** A half from its raw bits. */
	static constexpr FFloat16 FromBits(uint16 Bits)
	{
		FFloat16 Half;
		Half.Encoded = Bits;
		return Half;
	}
};
