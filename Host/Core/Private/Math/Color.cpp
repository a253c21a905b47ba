#include "Math/Color.h"

#include "Math/UnrealMathUtility.h"

#include <array>
#include <cmath>

namespace
{
	std::array<float, 256> BuildSRGBToLinearTable()
	{
		std::array<float, 256> Table{};
		for (int32 Index = 0; Index < 256; ++Index)
		{
			const double C = Index / 255.0;
			const double Linear = C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
			Table[Index] = (float)Linear;
		}
		return Table;
	}

	double LinearToSRGB(double C)
	{
		return C <= 0.0031308 ? C * 12.92 : 1.055 * std::pow(C, 1.0 / 2.4) - 0.055;
	}

	uint8 FloorToByte(double V)
	{
		return (uint8)FMath::Clamp(FMath::FloorToInt(V * 255.999), 0, 255);
	}

	uint8 RoundToByte(double V)
	{
		return (uint8)FMath::Clamp(FMath::FloorToInt(FMath::Clamp(V, 0.0, 1.0) * 255.0 + 0.5), 0, 255);
	}
} // namespace

namespace
{
	// Built once from the formula, on first use, so that static colours in other libraries can use it.
	const std::array<float, 256>& SRGBTable()
	{
		static const std::array<float, 256> Table = BuildSRGBToLinearTable();
		return Table;
	}
} // namespace

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);
const FColor FColor::Cyan(0, 255, 255);
const FColor FColor::Magenta(255, 0, 255);
const FColor FColor::Orange(243, 156, 18);
const FColor FColor::Purple(169, 7, 228);
const FColor FColor::Turquoise(26, 188, 156);
const FColor FColor::Silver(189, 195, 199);
const FColor FColor::Emerald(46, 204, 113);

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
const FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
const FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

FLinearColor FColor::ReinterpretAsLinear() const
{
	return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f);
}

FLinearColor::FLinearColor(const FColor& Color)
    : R(SRGBTable()[Color.R]), G(SRGBTable()[Color.G]), B(SRGBTable()[Color.B]), A(Color.A / 255.f)
{
}

FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	return FLinearColor(std::pow(Color.R / 255.f, 2.2f), std::pow(Color.G / 255.f, 2.2f),
	                    std::pow(Color.B / 255.f, 2.2f), Color.A / 255.f);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	const double CR = FMath::Clamp((double)R, 0.0, 1.0);
	const double CG = FMath::Clamp((double)G, 0.0, 1.0);
	const double CB = FMath::Clamp((double)B, 0.0, 1.0);
	const double CA = FMath::Clamp((double)A, 0.0, 1.0);
	if (bSRGB)
	{
		return FColor(FloorToByte(LinearToSRGB(CR)), FloorToByte(LinearToSRGB(CG)), FloorToByte(LinearToSRGB(CB)),
		              FloorToByte(CA));
	}
	return FColor(FloorToByte(CR), FloorToByte(CG), FloorToByte(CB), FloorToByte(CA));
}

FColor FLinearColor::ToFColorSRGB() const
{
	auto Encode = [](float C) { return RoundToByte(LinearToSRGB(FMath::Clamp((double)C, 0.0, 1.0))); };
	return FColor(Encode(R), Encode(G), Encode(B), RoundToByte(A));
}

FColor FLinearColor::QuantizeRound() const
{
	return FColor(RoundToByte(R), RoundToByte(G), RoundToByte(B), RoundToByte(A));
}

FLinearColor FLinearColor::GetClamped(float InMin, float InMax) const
{
	return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
	                    FMath::Clamp(A, InMin, InMax));
}

bool FLinearColor::Equals(const FLinearColor& C, float Tolerance) const
{
	return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
	       FMath::Abs(A - C.A) < Tolerance;
}

float FLinearColor::GetMax() const
{
	return FMath::Max(FMath::Max(R, G), B);
}
