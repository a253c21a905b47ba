#pragma once

#include "Math/Color.h"
#include "Math/Float16.h"

/** A colour of four half floats, as in RGBA16F images. */
struct CORE_API FFloat16Color
{
	FFloat16 R;
	FFloat16 G;
	FFloat16 B;
	FFloat16 A;

	FFloat16Color() = default;

	/** Narrows every channel with round-to-nearest-even. */
	explicit FFloat16Color(const FLinearColor& Color) : R(Color.R), G(Color.G), B(Color.B), A(Color.A) {}

	/** Widens every channel. */
	FLinearColor GetFloats() const { return FLinearColor(R.GetFloat(), G.GetFloat(), B.GetFloat(), A.GetFloat()); }
};
