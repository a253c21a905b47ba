/*
 * Implements the wrapper of one compressed format on top of the codecs. SetCompressed reads only
 * the header into Image's size and format and keeps the bytes in Compressed. DecodeKept decodes
 * them on the first call to GetCompressed, GetRaw or GetRawImage, and refuses pixels whose size or
 * format differs from that header. SetRaw instead copies the caller's pixels into Image at once.
 * Image, Compressed and bHasImage together are the wrapper's state, and both setters first clear
 * bHasImage and Compressed, so a failed set leaves no image. The static Decode, ReadInfo and
 * Encode dispatch on EImageFormat and are also used by the module's one-shot calls.
 */
#include "HostImageWrapper.h"
#include "HostImageCodecs.h"
#include <cstring>

namespace
{
	/** The raw format that holds a channel layout at a bit depth (RGBA 8 is held as BGRA8 and swapped). */
	ERawImageFormat::Type RawFormatFor(ERGBFormat Format, int32 BitDepth)
	{
		switch (Format)
		{
		case ERGBFormat::RGBA:
		case ERGBFormat::BGRA:
			// Both layouts map to the same raw formats. At 16 bits, BGRA also yields RGBA16, and
			// NeedsRedBlueSwap is false at that depth, so no bytes are reordered.
			return BitDepth == 8    ? ERawImageFormat::BGRA8
			       : BitDepth == 16 ? ERawImageFormat::RGBA16
			                        : ERawImageFormat::Invalid;
		case ERGBFormat::Gray:
			return BitDepth == 8    ? ERawImageFormat::G8
			       : BitDepth == 16 ? ERawImageFormat::G16
			                        : ERawImageFormat::Invalid;
		case ERGBFormat::RGBAF:
			return BitDepth == 16   ? ERawImageFormat::RGBA16F
			       : BitDepth == 32 ? ERawImageFormat::RGBA32F
			                        : ERawImageFormat::Invalid;
		case ERGBFormat::GrayF:
			return BitDepth == 16   ? ERawImageFormat::R16F
			       : BitDepth == 32 ? ERawImageFormat::R32F
			                        : ERawImageFormat::Invalid;
		case ERGBFormat::BGRE:
			return BitDepth == 8 ? ERawImageFormat::BGRE8 : ERawImageFormat::Invalid;
		// Any unlisted layout or bit depth gives Invalid, which SetRaw and GetRaw refuse.
		default:
			return ERawImageFormat::Invalid;
		}
	}

	/** RGBA 8 and BGRA 8 differ only in the order of the first and third bytes. */
	bool NeedsRedBlueSwap(ERGBFormat Format, int32 BitDepth)
	{
		return Format == ERGBFormat::RGBA && BitDepth == 8;
	}

	void SwapRedBlue(uint8* Data, int64 Size)
	{
		// Index + 3 < Size keeps each swap inside a whole 4-byte pixel, and any trailing 1 to 3
		// bytes stay as they are. For example, Size 10 swaps at 0 and 4 only.
		for (int64 Index = 0; Index + 3 < Size; Index += 4)
		{
			std::swap(Data[Index], Data[Index + 2]);
		}
	}

	/** What each compressed format holds, given the image's own format. */
	ERawImageFormat::Type StorageFor(EImageFormat Format, ERawImageFormat::Type Source)
	{
		// PNG and JPEG keep G8 as grey and turn every other source, 16-bit and float included,
		// into BGRA8. EXR keeps RGBA32F and turns anything else into RGBA16F. Unlisted formats
		// give Invalid, which Encode refuses.
		switch (Format)
		{
		case EImageFormat::PNG:
		case EImageFormat::JPEG:
			return Source == ERawImageFormat::G8 ? ERawImageFormat::G8 : ERawImageFormat::BGRA8;
		case EImageFormat::GrayscaleJPEG:
			return ERawImageFormat::G8;
		case EImageFormat::EXR:
			return Source == ERawImageFormat::RGBA32F ? ERawImageFormat::RGBA32F : ERawImageFormat::RGBA16F;
		default:
			return ERawImageFormat::Invalid;
		}
	}
} // namespace

bool FHostImageWrapper::Decode(EImageFormat Format, const void* Data, int64 Size, FImage& OutImage)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// Null or empty input is refused before any codec sees the pointer.
	if (!Bytes || Size <= 0)
	{
		return false;
	}
	switch (Format)
	{
	case EImageFormat::PNG:
		return HostImageCodecs::DecodePng(Bytes, Size, OutImage);
	case EImageFormat::JPEG:
		return HostImageCodecs::DecodeJpeg(Bytes, Size, OutImage);
	case EImageFormat::GrayscaleJPEG:
		// A grey JPEG decodes as an ordinary JPEG and is then converted, so the result is G8
		// whatever the file holds.
		if (!HostImageCodecs::DecodeJpeg(Bytes, Size, OutImage))
		{
			return false;
		}
		OutImage.ChangeFormat(ERawImageFormat::G8, EGammaSpace::sRGB);
		return true;
	case EImageFormat::EXR:
		return HostImageCodecs::DecodeExr(Bytes, Size, OutImage);
	default:
		return false;
	}
}

bool FHostImageWrapper::ReadInfo(EImageFormat Format, const void* Data, int64 Size, FImageInfo& OutInfo)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// The bytes are kept in an array, which counts in int32.
	if (!Bytes || Size <= 0 || Size > MAX_int32)
	{
		return false;
	}
	switch (Format)
	{
	case EImageFormat::PNG:
		return HostImageCodecs::ReadPngInfo(Bytes, Size, OutInfo);
	case EImageFormat::JPEG:
		return HostImageCodecs::ReadJpegInfo(Bytes, Size, OutInfo);
	case EImageFormat::GrayscaleJPEG:
		if (!HostImageCodecs::ReadJpegInfo(Bytes, Size, OutInfo))
		{
			return false;
		}
		// This matches Decode's conversion, so DecodeKept's format check also passes for a colour
		// file read as a grey JPEG.
		OutInfo.Format = ERawImageFormat::G8;
		return true;
	case EImageFormat::EXR:
		return HostImageCodecs::ReadExrInfo(Bytes, Size, OutInfo);
	default:
		return false;
	}
}

bool FHostImageWrapper::Encode(EImageFormat Format, const FImageView& InImage, int32 Quality, TArray64<uint8>& OutData)
{
	const ERawImageFormat::Type Storage = StorageFor(Format, InImage.Format);
	// Invalid storage means Format is one of the enum's formats with no codec here.
	if (Storage == ERawImageFormat::Invalid || !InImage.RawData)
	{
		return false;
	}
	// Pixels already in the stored layout are encoded where they are: a copy of a large image costs more
	// than its encoding.
	const EGammaSpace StorageGamma = ERawImageFormat::GetDefaultGammaSpace(Storage);
	FImage Copy;
	FImageView Converted = InImage;
	// A copy is made when the format differs, when there is more than one slice, or when the gamma
	// differs from the storage's default. Gamma is ignored for HDR storage, so a float image is
	// not copied for its gamma alone.
	if (InImage.Format != Storage || InImage.NumSlices != 1 ||
	    (InImage.GammaSpace != StorageGamma && !ERawImageFormat::IsHDR(Storage)))
	{
		InImage.CopyTo(Copy, Storage, StorageGamma);
		// Converted now views Copy, which lives until Encode returns.
		Converted = FImageView(Copy);
	}
	switch (Format)
	{
	case EImageFormat::PNG:
		return HostImageCodecs::EncodePng(Converted, OutData);
	// Other Quality values pass on as given; EncodeJpeg clamps them to 1..100. For example, 250
	// becomes 100, and 4:4:4 subsampling is kept.
	case EImageFormat::JPEG:
	case EImageFormat::GrayscaleJPEG:
		// Quality 0 asks for the format's default.
		return HostImageCodecs::EncodeJpeg(Converted, Quality <= 0 ? 85 : Quality, OutData);
	case EImageFormat::EXR:
		// EXR takes no quality.
		return HostImageCodecs::EncodeExr(Converted, OutData);
	default:
		return false;
	}
}

bool FHostImageWrapper::SetCompressed(const void* InCompressedData, int64 InCompressedSize)
{
	// State is cleared first, so a failed header read leaves an empty wrapper whose size reads as
	// zero.
	bHasImage = false;
	Compressed.Empty();
	Image = FImage();
	FImageInfo Info;
	if (!ReadInfo(Format, InCompressedData, InCompressedSize, Info))
	{
		return false;
	}
	// Size and format are known from here on, as the engine's wrappers know them from the header alone: a caller
	// can refuse an image by its size before anything that size is allocated.
	static_cast<FImageInfo&>(Image) = Info;
	// The bytes are copied, so the caller's buffer is not needed after the call; the int32 cast is
	// bounded by ReadInfo's check against MAX_int32.
	Compressed.Append(static_cast<const uint8*>(InCompressedData), int32(InCompressedSize));
	bHasImage = true;
	return true;
}

bool FHostImageWrapper::DecodeKept()
{
	// When Compressed is empty, the pixels were already decoded, were set by SetRaw, or are
	// absent, and bHasImage tells which.
	if (Compressed.IsEmpty())
	{
		return bHasImage;
	}
	FImage Decoded;
	// The decode must agree with the header SetCompressed stored, so any GetWidth or GetFormat
	// answers given before decoding stay true. For example, a header of 640 x 480 G8 whose pixels
	// decode as 640 x 480 BGRA8 is refused.
	const bool bDecoded = Decode(Format, Compressed.GetData(), Compressed.Num(), Decoded) &&
	                      Decoded.SizeX == Image.SizeX && Decoded.SizeY == Image.SizeY &&
	                      Decoded.Format == Image.Format;
	// The bytes are dropped whether or not decoding worked, so a failure is final. Later calls
	// find Compressed empty and return bHasImage, which is now false.
	Compressed.Empty();
	if (!bDecoded)
	{
		bHasImage = false;
		return false;
	}
	Image = MoveTemp(Decoded);
	return true;
}

bool FHostImageWrapper::SetRaw(const void* InRawData, int64 InRawSize, const int32 InWidth, const int32 InHeight,
                               const ERGBFormat InFormat, const int32 InBitDepth, const int32 InBytesPerRow)
{
	bHasImage = false;
	Compressed.Empty();
	const ERawImageFormat::Type Raw = RawFormatFor(InFormat, InBitDepth);
	if (Raw == ERawImageFormat::Invalid || !InRawData || InWidth <= 0 || InHeight <= 0)
	{
		return false;
	}
	// PackedRow is the unpadded row size, and Stride is the caller's, defaulting to packed. For
	// example, 100 BGRA8 pixels make 400 bytes; with InBytesPerRow 512 and 10 rows, the buffer
	// needs 512 * 9 + 400 = 5008 bytes, because the last row needs no padding.
	const int64 PackedRow = int64(InWidth) * ERawImageFormat::GetBytesPerPixel(Raw);
	const int64 Stride = InBytesPerRow > 0 ? InBytesPerRow : PackedRow;
	// A stride below the packed size would make rows overlap.
	if (Stride < PackedRow || InRawSize < Stride * (InHeight - 1) + PackedRow)
	{
		return false;
	}
	Image.Init(InWidth, InHeight, Raw, ERawImageFormat::GetDefaultGammaSpace(Raw));
	for (int32 Row = 0; Row < InHeight; ++Row)
	{
		std::memcpy(Image.RawData.GetData() + Row * PackedRow, static_cast<const uint8*>(InRawData) + Row * Stride,
		            size_t(PackedRow));
	}
	// RGBA 8 pixels are stored as BGRA8, so they are reordered after the copy.
	if (NeedsRedBlueSwap(InFormat, InBitDepth))
	{
		SwapRedBlue(Image.RawData.GetData(), Image.RawData.Num());
	}
	bHasImage = true;
	return true;
}

TArray64<uint8> FHostImageWrapper::GetCompressed(int32 Quality)
{
	TArray64<uint8> Result;
	// Encode runs only once DecodeKept succeeds; otherwise Result is still empty. Emptying after a
	// failed Encode drops any bytes a codec appended before failing.
	if (bHasImage && DecodeKept() && !Encode(Format, FImageView(Image), Quality, Result))
	{
		Result.Empty();
	}
	return Result;
}

bool FHostImageWrapper::GetRaw(const ERGBFormat InFormat, int32 InBitDepth, TArray64<uint8>& OutRawData)
{
	const ERawImageFormat::Type Raw = RawFormatFor(InFormat, InBitDepth);
	if (!bHasImage || Raw == ERawImageFormat::Invalid || !DecodeKept())
	{
		return false;
	}
	// Pixels are handed over only when the requested raw format and its default gamma both match
	// Image.
	if (Raw == Image.Format && ERawImageFormat::GetDefaultGammaSpace(Raw) == Image.GammaSpace)
	{
		// Handed over rather than copied, as the engine's wrappers may consume their pixels: a decoded
		// panorama is a hundred megabytes or more. The size stays known; the pixels are gone.
		OutRawData = MoveTemp(Image.RawData);
		// After this, GetRaw, GetRawImage and GetCompressed fail, while GetWidth, GetHeight,
		// GetBitDepth and GetFormat still read Image's size and format.
		bHasImage = false;
	}
	else
	{
		FImage Converted;
		// Converting into a separate image leaves Image and bHasImage unchanged.
		Image.CopyTo(Converted, Raw, ERawImageFormat::GetDefaultGammaSpace(Raw));
		OutRawData = MoveTemp(Converted.RawData);
	}
	// The swap applies in both branches, because an RGBA 8 request is served from BGRA8 pixels.
	if (NeedsRedBlueSwap(InFormat, InBitDepth))
	{
		SwapRedBlue(OutRawData.GetData(), OutRawData.Num());
	}
	return true;
}

bool FHostImageWrapper::GetRawImage(FImage& OutImage)
{
	if (!bHasImage || !DecodeKept())
	{
		return false;
	}
	// This copies, unlike GetRaw's hand-over, so the wrapper keeps its pixels.
	OutImage = Image;
	return true;
}

int32 FHostImageWrapper::GetBitDepth() const
{
	// This reads Image.Format, which SetCompressed fills from the header, so it answers before
	// decoding. Every unlisted format, including G8, BGRA8, BGRE8 and the Invalid format of an
	// empty wrapper, reports 8.
	switch (Image.Format)
	{
	case ERawImageFormat::RGBA16:
	case ERawImageFormat::G16:
	case ERawImageFormat::RGBA16F:
	case ERawImageFormat::R16F:
		return 16;
	case ERawImageFormat::RGBA32F:
	case ERawImageFormat::R32F:
		return 32;
	default:
		return 8;
	}
}

ERGBFormat FHostImageWrapper::GetFormat() const
{
	// Each listed format maps so that RawFormatFor(GetFormat(), GetBitDepth()) gives back
	// Image.Format. The header's one-argument GetRaw therefore asks for Image's own format, and
	// BGRA8 reports BGRA so that no swap happens.
	switch (Image.Format)
	{
	case ERawImageFormat::G8:
	case ERawImageFormat::G16:
		return ERGBFormat::Gray;
	case ERawImageFormat::BGRA8:
		return ERGBFormat::BGRA;
	case ERawImageFormat::RGBA16:
		return ERGBFormat::RGBA;
	case ERawImageFormat::RGBA16F:
	case ERawImageFormat::RGBA32F:
		return ERGBFormat::RGBAF;
	case ERawImageFormat::R16F:
	case ERawImageFormat::R32F:
		return ERGBFormat::GrayF;
	case ERawImageFormat::BGRE8:
		return ERGBFormat::BGRE;
	default:
		return ERGBFormat::Invalid;
	}
}
