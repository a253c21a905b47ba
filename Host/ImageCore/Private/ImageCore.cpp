/*
 * Converts images between raw pixel formats and gamma spaces by decoding each pixel to a
 * linear-light FLinearColor and encoding it again for the destination. ReadPixel and WritePixel
 * hold the byte layout of each format, ConvertPixels runs them over every row in parallel, and
 * FImageView::CopyTo chooses between a plain byte copy and that conversion. FImage owns
 * zero-filled storage sized from its info, and its CopyTo and ChangeFormat go through a view of
 * itself. FImage::Init and the sized view constructors force float formats to linear gamma through
 * EffectiveGamma.
 */
#include "ImageCore.h"
#include "Async/ParallelFor.h"
#include <cmath>
#include <cstring>

namespace
{
	float SRGBToLinear(float C)
	{
		// The sRGB curve: a straight segment up to 0.04045, a 2.4 power above it. For example, 0.5
		// decodes to about 0.214.
		return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
	}

	float LinearToSRGB(float L)
	{
		// The inverse of SRGBToLinear, so 0.214 encodes back to about 0.5.
		return L <= 0.0031308f ? L * 12.92f : 1.055f * std::pow(L, 1.f / 2.4f) - 0.055f;
	}

	/** Byte to linear value for each gamma space, computed once. */
	struct FDecodeTables
	{
		float Linear[256];
		float Pow22[256];
		float SRGB[256];
		// Each entry is the byte over 255, decoded by one curve; byte 128 gives 0.502 linear,
		// about 0.216 sRGB.
		FDecodeTables()
		{
			for (int32 Index = 0; Index < 256; ++Index)
			{
				const float C = Index / 255.f;
				Linear[Index] = C;
				Pow22[Index] = std::pow(C, 2.2f);
				SRGB[Index] = SRGBToLinear(C);
			}
		}
		const float* For(EGammaSpace Gamma) const
		{
			// Invalid falls through to the linear table along with Linear.
			return Gamma == EGammaSpace::sRGB ? SRGB : Gamma == EGammaSpace::Pow22 ? Pow22 : Linear;
		}
	};

	const FDecodeTables& Tables()
	{
		// The language constructs a function-local static once, even when ParallelFor workers
		// reach it first at the same time.
		static const FDecodeTables Instance;
		return Instance;
	}

	float DecodeUnit(float C, EGammaSpace Gamma)
	{
		// Decodes without a table, for the 16-bit codes that the byte tables cannot index.
		return Gamma == EGammaSpace::sRGB ? SRGBToLinear(C) : Gamma == EGammaSpace::Pow22 ? std::pow(C, 2.2f) : C;
	}

	/** A linear value to an integer code of MaxCode steps: clamped to 0..1, curved, rounded. */
	uint32 EncodeUnit(float L, EGammaSpace Gamma, float MaxCode)
	{
		// NaN becomes 0 before the clamp, so it encodes as code 0.
		L = FMath::Clamp(std::isnan(L) ? 0.f : L, 0.f, 1.f);
		const float C = Gamma == EGammaSpace::sRGB    ? LinearToSRGB(L)
		                : Gamma == EGammaSpace::Pow22 ? std::pow(L, 1.f / 2.2f)
		                                              : L;
		// Adding 0.5 and then truncating rounds to the nearest code; linear 0.5 in sRGB gives
		// 0.735 * 255 + 0.5 = 188.03, so code 188.
		return uint32(FMath::Clamp(C, 0.f, 1.f) * MaxCode + 0.5f);
	}

	/** The luminance of a linear colour, for grey formats. */
	float Luminance(const FLinearColor& C)
	{
		// Rec. 709 luminance weights; they sum to 1, so white stays 1.
		return 0.2126f * C.R + 0.7152f * C.G + 0.0722f * C.B;
	}

	FLinearColor ReadPixel(const uint8* P, ERawImageFormat::Type Format, EGammaSpace Gamma)
	{
		const float* Table = Tables().For(Gamma);
		switch (Format)
		{
		case ERawImageFormat::G8:
			return FLinearColor(Table[P[0]], Table[P[0]], Table[P[0]], 1.f);
		case ERawImageFormat::BGRA8:
			// Bytes are stored blue first. Alpha is divided by 255 and never curved.
			return FLinearColor(Table[P[2]], Table[P[1]], Table[P[0]], P[3] / 255.f);
		case ERawImageFormat::BGRE8:
		{
			// Shared exponent: a channel is its byte times 2^(E - 136). With E = 129, byte 128
			// gives 1.0. An exponent byte of 0 means black.
			const float Scale = P[3] == 0 ? 0.f : std::ldexp(1.f, int32(P[3]) - 128 - 8);
			return FLinearColor(P[2] * Scale, P[1] * Scale, P[0] * Scale, 1.f);
		}
		case ERawImageFormat::RGBA16:
		{
			uint16 V[4];
			// memcpy, because P need not be aligned for uint16.
			std::memcpy(V, P, sizeof(V));
			return FLinearColor(DecodeUnit(V[0] / 65535.f, Gamma), DecodeUnit(V[1] / 65535.f, Gamma),
			                    DecodeUnit(V[2] / 65535.f, Gamma), V[3] / 65535.f);
		}
		case ERawImageFormat::G16:
		{
			uint16 V;
			std::memcpy(&V, P, sizeof(V));
			const float L = DecodeUnit(V / 65535.f, Gamma);
			return FLinearColor(L, L, L, 1.f);
		}
		case ERawImageFormat::RGBA16F:
		{
			FFloat16Color C;
			std::memcpy(&C, P, sizeof(C));
			// Half-float pixels ignore Gamma and are returned as stored.
			return C.GetFloats();
		}
		case ERawImageFormat::RGBA32F:
		{
			FLinearColor C;
			std::memcpy(&C, P, sizeof(C));
			return C;
		}
		case ERawImageFormat::R16F:
		{
			FFloat16 H;
			std::memcpy(&H, P, sizeof(H));
			// Single-channel float formats fill red only, with green and blue 0.
			return FLinearColor(H.GetFloat(), 0.f, 0.f, 1.f);
		}
		case ERawImageFormat::R32F:
		{
			float F;
			std::memcpy(&F, P, sizeof(F));
			return FLinearColor(F, 0.f, 0.f, 1.f);
		}
		default:
			return FLinearColor::Black;
		}
	}

	void WritePixel(uint8* P, const FLinearColor& C, ERawImageFormat::Type Format, EGammaSpace Gamma)
	{
		switch (Format)
		{
		case ERawImageFormat::G8:
			// Grey formats store the luminance of the colour and drop alpha.
			P[0] = uint8(EncodeUnit(Luminance(C), Gamma, 255.f));
			break;
		case ERawImageFormat::BGRA8:
			P[0] = uint8(EncodeUnit(C.B, Gamma, 255.f));
			P[1] = uint8(EncodeUnit(C.G, Gamma, 255.f));
			P[2] = uint8(EncodeUnit(C.R, Gamma, 255.f));
			// Alpha is always encoded linear, whatever Gamma says.
			P[3] = uint8(EncodeUnit(C.A, EGammaSpace::Linear, 255.f));
			break;
		case ERawImageFormat::BGRE8:
		{
			// Shared-exponent colour: the largest channel sets the exponent.
			const float Max = FMath::Max(C.R, FMath::Max(C.G, C.B));
			// The negated test also catches NaN and negative maxima, which are written as an
			// all-zero pixel.
			if (!(Max > 1e-32f))
			{
				P[0] = P[1] = P[2] = P[3] = 0;
				break;
			}
			int32 Exponent = 0;
			// frexp splits Max into m * 2^Exponent with m in [0.5, 1), so the largest channel
			// lands in [128, 256). Max 1.0 gives m 0.5, Exponent 1, factor 128: byte 128 with
			// exponent byte 129, which ReadPixel turns back into 1.0.
			const float Mantissa = std::frexp(Max, &Exponent) * 256.f / Max;
			// Truncated, not rounded.
			P[0] = uint8(FMath::Clamp(C.B * Mantissa, 0.f, 255.f));
			P[1] = uint8(FMath::Clamp(C.G * Mantissa, 0.f, 255.f));
			P[2] = uint8(FMath::Clamp(C.R * Mantissa, 0.f, 255.f));
			P[3] = uint8(FMath::Clamp(Exponent + 128, 0, 255));
			break;
		}
		case ERawImageFormat::RGBA16:
		{
			const uint16 V[4] = {uint16(EncodeUnit(C.R, Gamma, 65535.f)), uint16(EncodeUnit(C.G, Gamma, 65535.f)),
			                     uint16(EncodeUnit(C.B, Gamma, 65535.f)),
			                     uint16(EncodeUnit(C.A, EGammaSpace::Linear, 65535.f))};
			std::memcpy(P, V, sizeof(V));
			break;
		}
		case ERawImageFormat::G16:
		{
			const uint16 V = uint16(EncodeUnit(Luminance(C), Gamma, 65535.f));
			std::memcpy(P, &V, sizeof(V));
			break;
		}
		case ERawImageFormat::RGBA16F:
		{
			const FFloat16Color H(C);
			std::memcpy(P, &H, sizeof(H));
			break;
		}
		case ERawImageFormat::RGBA32F:
			std::memcpy(P, &C, sizeof(C));
			break;
		case ERawImageFormat::R16F:
		{
			const FFloat16 H(C.R);
			std::memcpy(P, &H, sizeof(H));
			break;
		}
		case ERawImageFormat::R32F:
			std::memcpy(P, &C.R, sizeof(float));
			break;
		// Unknown formats leave the destination bytes untouched.
		default:
			break;
		}
	}

	/** Converts SrcInfo's pixels at Src into Dest, which already has its layout and storage. */
	void ConvertPixels(const FImageInfo& SrcInfo, const uint8* Src, FImage& Dest)
	{
		const int64 SrcBpp = SrcInfo.GetBytesPerPixel();
		const int64 DestBpp = Dest.GetBytesPerPixel();
		const int64 RowPixels = SrcInfo.SizeX;
		// Slices are stored one after another, so every slice's rows form one run of SizeY *
		// NumSlices rows. Dest must have the same size as SrcInfo.
		const int32 Rows = SrcInfo.SizeY * SrcInfo.NumSlices;
		uint8* Out = Dest.RawData.GetData();
		// Rows are independent, so they convert in parallel.
		ParallelFor(Rows,
		            [&](int32 Row)
		            {
			            // The offsets are computed in int64 so that large images do not overflow
			            // int32.
			            const uint8* In = Src + int64(Row) * RowPixels * SrcBpp;
			            uint8* To = Out + int64(Row) * RowPixels * DestBpp;
			            for (int64 X = 0; X < RowPixels; ++X)
			            {
				            WritePixel(To + X * DestBpp, ReadPixel(In + X * SrcBpp, SrcInfo.Format, SrcInfo.GammaSpace),
				                       Dest.Format, Dest.GammaSpace);
			            }
		            });
	}

	EGammaSpace EffectiveGamma(ERawImageFormat::Type Format, EGammaSpace Gamma)
	{
		// Float formats carry no curve, so their gamma is always Linear.
		return ERawImageFormat::IsHDR(Format) ? EGammaSpace::Linear : Gamma;
	}
} // namespace

int64 ERawImageFormat::GetBytesPerPixel(Type Format)
{
	switch (Format)
	{
	case G8:
		return 1;
	case BGRA8:
	case BGRE8:
		return 4;
	case RGBA16:
		return 8;
	case RGBA16F:
		return 8;
	case RGBA32F:
		return 16;
	case G16:
	case R16F:
		return 2;
	case R32F:
		return 4;
	default:
		// Invalid and MAX give 0 bytes, which makes their images empty.
		return 0;
	}
}

bool ERawImageFormat::IsHDR(Type Format)
{
	// BGRE8 counts as HDR along with the float formats, so it too stays linear.
	return Format == BGRE8 || Format == RGBA16F || Format == RGBA32F || Format == R16F || Format == R32F;
}

EGammaSpace ERawImageFormat::GetDefaultGammaSpace(Type Format)
{
	return IsHDR(Format) ? EGammaSpace::Linear : EGammaSpace::sRGB;
}

bool FImageInfo::IsImageInfoValid() const
{
	// Invalid (0xFF) lies above MAX, so the Format test rejects it.
	return SizeX >= 0 && SizeY >= 0 && NumSlices >= 0 && Format < ERawImageFormat::MAX &&
	       GammaSpace != EGammaSpace::Invalid;
}

// The view holds a writable pointer, so the const image's data is cast.
FImageView::FImageView(const FImage& Image) : FImageInfo(Image), RawData(const_cast<uint8*>(Image.RawData.GetData())) {}

FImageView::FImageView(const FImageInfo& InInfo, void* InRawData) : FImageInfo(InInfo), RawData(InRawData) {}

FImageView::FImageView(void* InData, int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGamma)
    : FImageView(InData, InSizeX, InSizeY, 1, InFormat, InGamma)
{
}

FImageView::FImageView(void* InData, int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
                       EGammaSpace InGamma)
    : FImageInfo(InSizeX, InSizeY, InNumSlices, InFormat, EffectiveGamma(InFormat, InGamma)), RawData(InData)
{
}

FImageView::FImageView(const FColor* InColors, int32 InSizeX, int32 InSizeY, EGammaSpace InGamma)
    : FImageView(const_cast<FColor*>(InColors), InSizeX, InSizeY, ERawImageFormat::BGRA8, InGamma)
{
}

FImageView::FImageView(const FFloat16Color* InColors, int32 InSizeX, int32 InSizeY)
    : FImageView(const_cast<FFloat16Color*>(InColors), InSizeX, InSizeY, ERawImageFormat::RGBA16F, EGammaSpace::Linear)
{
}

FImageView::FImageView(const FLinearColor* InColors, int32 InSizeX, int32 InSizeY)
    : FImageView(const_cast<FLinearColor*>(InColors), InSizeX, InSizeY, ERawImageFormat::RGBA32F, EGammaSpace::Linear)
{
}

void FImageView::CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const
{
	FImage Result(SizeX, SizeY, NumSlices, DestFormat, DestGammaSpace);
	const uint8* Src = static_cast<const uint8*>(RawData);
	// The bytes can be copied unchanged when the format matches and the gamma matches too, or does
	// not matter because the format is HDR. Result has the same size and format, so its byte count
	// is also the source's.
	if (Format == Result.Format && (GammaSpace == Result.GammaSpace || ERawImageFormat::IsHDR(Format)))
	{
		// Empty images skip the copy, because Src may then be null.
		if (Result.RawData.Num() > 0)
		{
			std::memcpy(Result.RawData.GetData(), Src, size_t(Result.RawData.Num()));
		}
	}
	else
	{
		ConvertPixels(*this, Src, Result);
	}
	// Built aside first: the destination may be the image being read.
	DestImage = MoveTemp(Result);
}

FImage::FImage(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace)
{
	Init(InSizeX, InSizeY, 1, InFormat, InGammaSpace);
}

FImage::FImage(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
               EGammaSpace InGammaSpace)
{
	Init(InSizeX, InSizeY, InNumSlices, InFormat, InGammaSpace);
}

void FImage::Init(int32 InSizeX, int32 InSizeY, ERawImageFormat::Type InFormat, EGammaSpace InGammaSpace)
{
	Init(InSizeX, InSizeY, 1, InFormat, InGammaSpace);
}

void FImage::Init(int32 InSizeX, int32 InSizeY, int32 InNumSlices, ERawImageFormat::Type InFormat,
                  EGammaSpace InGammaSpace)
{
	SizeX = FMath::Max(0, InSizeX);
	SizeY = FMath::Max(0, InSizeY);
	NumSlices = FMath::Max(0, InNumSlices);
	Format = InFormat;
	GammaSpace = EffectiveGamma(InFormat, InGammaSpace);
	// SetNumZeroed zeroes only the elements it adds, so the array is emptied first to make every
	// byte zero.
	RawData.Empty();
	RawData.SetNumZeroed(int32(GetImageSizeBytes()));
}

void FImage::CopyTo(FImage& DestImage, ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace) const
{
	FImageView(*this).CopyTo(DestImage, DestFormat, DestGammaSpace);
}

void FImage::ChangeFormat(ERawImageFormat::Type DestFormat, EGammaSpace DestGammaSpace)
{
	// Works in place because CopyTo builds the result aside before assigning it.
	CopyTo(*this, DestFormat, DestGammaSpace);
}

FLinearColor FImage::GetOnePixelLinear(int32 X, int32 Y) const
{
	// The check bounds X and Y but never the slice, which is always the first.
	check(X >= 0 && Y >= 0 && X < SizeX && Y < SizeY);
	return ReadPixel(RawData.GetData() + (int64(Y) * SizeX + X) * GetBytesPerPixel(), Format, GammaSpace);
}
