#include "Math/Float16.h"

#include <cstring>

void FFloat16::Set(float Value)
{
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	const uint32 Sign = (Bits >> 16) & 0x8000;
	const int32 Exponent = (int32)((Bits >> 23) & 0xFF);
	uint32 Mantissa = Bits & 0x7FFFFF;

	if (Exponent == 0xFF)
	{
		// Infinity keeps its sign; NaN keeps a quiet-NaN payload bit so it stays NaN.
		Encoded = (uint16)(Sign | 0x7C00 | (Mantissa ? 0x200 | (Mantissa >> 13) : 0));
		return;
	}

	const int32 HalfExponent = Exponent - 127 + 15;
	if (HalfExponent >= 0x1F)
	{
		Encoded = (uint16)(Sign | 0x7C00);
		return;
	}

	uint32 Shift;
	uint32 Base;
	if (HalfExponent <= 0)
	{
		// Subnormal half (or zero): shift the full mantissa, implicit bit included, into place.
		if (HalfExponent < -10)
		{
			Encoded = (uint16)Sign;
			return;
		}
		Mantissa |= 0x800000;
		Shift = (uint32)(14 - HalfExponent);
		Base = 0;
	}
	else
	{
		Shift = 13;
		Base = (uint32)HalfExponent << 10;
	}

	uint32 Half = Base | (Mantissa >> Shift);
	const uint32 Remainder = Mantissa & ((1u << Shift) - 1);
	const uint32 Halfway = 1u << (Shift - 1);
	// Round to nearest, ties to even; a carry out of the mantissa correctly bumps the exponent
	// (and past the largest finite value it lands on infinity).
	if (Remainder > Halfway || (Remainder == Halfway && (Half & 1)))
	{
		++Half;
	}
	Encoded = (uint16)(Sign | Half);
}

float FFloat16::GetFloat() const
{
	const uint32 Sign = (uint32)(Encoded & 0x8000) << 16;
	const uint32 Exponent = (Encoded >> 10) & 0x1F;
	uint32 Mantissa = Encoded & 0x3FF;
	uint32 Bits;
	if (Exponent == 0x1F)
	{
		Bits = Sign | 0x7F800000 | (Mantissa << 13);
	}
	else if (Exponent != 0)
	{
		Bits = Sign | ((Exponent + 127 - 15) << 23) | (Mantissa << 13);
	}
	else if (Mantissa == 0)
	{
		Bits = Sign;
	}
	else
	{
		// Subnormal half: normalise into a single-precision normal number.
		int32 E = 1;
		while ((Mantissa & 0x400) == 0)
		{
			Mantissa <<= 1;
			--E;
		}
		Bits = Sign | ((uint32)(E + 127 - 15) << 23) | ((Mantissa & 0x3FF) << 13);
	}
	float Value;
	std::memcpy(&Value, &Bits, sizeof(Value));
	return Value;
}
