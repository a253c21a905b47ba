#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

/** An 8-bit sRGB colour; the bytes are stored B, G, R, A like the engine's. */
struct CORE_API FColor
{
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	constexpr FColor() = default;
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}

	/** A colour from packed 0xAARRGGBB. */
	explicit constexpr FColor(uint32 InColor)
	    : B((uint8)(InColor & 0xFF)), G((uint8)((InColor >> 8) & 0xFF)), R((uint8)((InColor >> 16) & 0xFF)),
	      A((uint8)(InColor >> 24))
	{
	}

	/** The colour packed as 0xAARRGGBB. */
	constexpr uint32 DWColor() const { return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | (uint32)B; }

	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }

	/** The bytes divided by 255, with no sRGB decoding. */
	FLinearColor ReinterpretAsLinear() const;

	/** A copy with another alpha. */
	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
};

/** A linear-light colour with float channels. */
struct CORE_API FLinearColor
{
	float R = 0;
	float G = 0;
	float B = 0;
	float A = 0;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}

	/** Decodes an sRGB colour: channels through the sRGB table, alpha divided by 255. */
	FLinearColor(const FColor& Color);

	/** Same as the constructor from FColor. */
	static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

	/** The bytes divided by 255, with no sRGB decoding. */
	static FLinearColor FromPow22Color(const FColor& Color);

	/** To bytes: with bSRGB the channels get the sRGB curve; values are clamped and floored (x 255.999). */
	FColor ToFColor(bool bSRGB) const;

	/** To sRGB bytes rounded to the nearest step, so bytes survive a round trip. */
	FColor ToFColorSRGB() const;

	/** Quantised without curve: each channel clamped and rounded to a byte. */
	FColor QuantizeRound() const;

	/** A copy with every channel in [0, 1]. */
	FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const;

	/** A copy with another alpha. */
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }

	constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
	constexpr FLinearColor operator*(float S) const { return {R * S, G * S, B * S, A * S}; }
	constexpr FLinearColor operator/(float S) const { return {R / S, G / S, B / S, A / S}; }
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator*=(float S) { return *this = *this * S; }
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

	/** Equal channels within Tolerance. */
	bool Equals(const FLinearColor& C, float Tolerance = 1.e-4f) const;

	/** The largest of R, G and B. */
	float GetMax() const;
};

inline constexpr FLinearColor operator*(float S, const FLinearColor& C)
{
	return C * S;
}
