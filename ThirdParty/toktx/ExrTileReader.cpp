#include "ExrTileReader.h"

#include <libdeflate.h>
#include <tinyexr.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
	constexpr uint16_t HalfOne = 0x3C00;

	struct FHeaderFree
	{
		void operator()(EXRHeader* Header) const
		{
			FreeEXRHeader(Header);
			delete Header;
		}
	};

	struct FDecompressorFree
	{
		void operator()(libdeflate_decompressor* Decompressor) const { libdeflate_free_decompressor(Decompressor); }
	};

	template <typename T> T Load(const uint8_t* At)
	{
		T Value;
		std::memcpy(&Value, At, sizeof(T));
		return Value;
	}

	/** Undoes the ZIP predictor in place (each byte was stored as the difference from the one before it, plus 128)
	 * and interleaves the two halves back: the bytes at even places of the rows came first, then those at odd
	 * places. */
	void UnpredictAndInterleave(uint8_t* Coded, size_t Size, uint8_t* Out)
	{
		for (size_t i = 1; i < Size; ++i)
		{
			Coded[i] = static_cast<uint8_t>(Coded[i - 1] + Coded[i] - 128);
		}
		const uint8_t* Even = Coded;
		const uint8_t* Odd = Coded + (Size + 1) / 2;
		for (size_t i = 0; i + 1 < Size; i += 2)
		{
			Out[i] = *Even++;
			Out[i + 1] = *Odd++;
		}
		if (Size % 2 != 0)
		{
			Out[Size - 1] = *Even;
		}
	}
} // namespace

ostra::ExrLimits KtxTileExrLimits()
{
	constexpr uint64_t Pixels = uint64_t(KtxMaxTileSide) * KtxMaxTileSide;
	ostra::ExrLimits Limits;
	Limits.MaxSide = KtxMaxTileSide;
	Limits.MaxPixels = Pixels;
	// What the general reader lets tinyexr allocate: eight 32-bit channels of the largest tile (the tiler writes
	// four), and room for the check's count of each allocation. With the file and the RGBA copy beside them, a
	// tile stays under 1 GiB.
	Limits.MaxDecodedBytes = Pixels * 4 * 8 + (uint64_t(1) << 20);
	return Limits;
}

bool ReadHalfRgbExr(const uint8_t* Data, size_t Size, std::vector<uint16_t>& OutRgba, int& OutWidth, int& OutHeight)
{
	// The header is parsed only once the whole file's structure is known to be sound: every chunk's place and
	// size below lie inside the file.
	std::string Reason;
	if (!ostra::CheckExrForDecode(Data, Size, KtxTileExrLimits(), Reason))
	{
		return false;
	}
	EXRVersion Version;
	if (ParseEXRVersionFromMemory(&Version, Data, Size) != TINYEXR_SUCCESS || Version.tiled || Version.multipart ||
	    Version.non_image)
	{
		return false;
	}
	std::unique_ptr<EXRHeader, FHeaderFree> Header(new EXRHeader);
	InitEXRHeader(Header.get());
	const char* Error = nullptr;
	if (ParseEXRHeaderFromMemory(Header.get(), &Version, Data, Size, &Error) != TINYEXR_SUCCESS)
	{
		if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		return false;
	}

	int Rows = 0;
	switch (Header->compression_type)
	{
	case TINYEXR_COMPRESSIONTYPE_NONE:
	case TINYEXR_COMPRESSIONTYPE_ZIPS:
		Rows = 1;
		break;
	case TINYEXR_COMPRESSIONTYPE_ZIP:
		Rows = 16;
		break;
	default:
		return false;
	}
	// Where each of R, G, B goes in a pixel; every channel must be a half float.
	const int Channels = Header->num_channels;
	int Place[3] = {-1, -1, -1};
	for (int Channel = 0; Channel < Channels; ++Channel)
	{
		const EXRChannelInfo& Info = Header->channels[Channel];
		if (Header->pixel_types[Channel] != TINYEXR_PIXELTYPE_HALF || Info.x_sampling != 1 || Info.y_sampling != 1)
		{
			return false;
		}
		for (int Rgb = 0; Rgb < 3; ++Rgb)
		{
			static const char* const Names[3] = {"R", "G", "B"};
			if (std::strcmp(Info.name, Names[Rgb]) == 0)
			{
				Place[Rgb] = Channel;
			}
		}
	}
	if (Place[0] < 0 || Place[1] < 0 || Place[2] < 0)
	{
		return false;
	}

	const EXRBox2i Window = Header->data_window;
	const int64_t Width = int64_t(Window.max_x) - Window.min_x + 1;
	const int64_t Height = int64_t(Window.max_y) - Window.min_y + 1;
	const int64_t Chunks = (Height + Rows - 1) / Rows;
	const size_t TableAt = 8 + size_t(Header->header_len);
	if (Width <= 0 || Height <= 0 || TableAt + size_t(Chunks) * 8 > Size)
	{
		return false;
	}
	const size_t RowBytes = size_t(Width) * size_t(Channels) * 2;
	std::vector<uint8_t> Coded(RowBytes * Rows);
	std::vector<uint8_t> Raw(RowBytes * Rows);
	thread_local std::unique_ptr<libdeflate_decompressor, FDecompressorFree> Decompressor(
	    libdeflate_alloc_decompressor());
	if (!Decompressor)
	{
		return false;
	}
	OutRgba.resize(size_t(Width) * size_t(Height) * 4);
	for (int64_t Chunk = 0; Chunk < Chunks; ++Chunk)
	{
		const uint64_t Offset = Load<uint64_t>(Data + TableAt + size_t(Chunk) * 8);
		if (Offset > Size || Size - Offset < 8)
		{
			return false;
		}
		const int32_t FirstY = Load<int32_t>(Data + Offset);
		const int32_t Stored = Load<int32_t>(Data + Offset + 4);
		const int64_t First = int64_t(FirstY) - Window.min_y;
		if (First != Chunk * Rows || Stored < 0 || uint64_t(Stored) > Size - Offset - 8)
		{
			return false;
		}
		const int64_t ChunkRows = std::min<int64_t>(Rows, Height - First);
		const size_t Expected = RowBytes * size_t(ChunkRows);
		const uint8_t* Bytes = Data + Offset + 8;
		const uint8_t* Rows16 = nullptr;
		if (Header->compression_type == TINYEXR_COMPRESSIONTYPE_NONE || size_t(Stored) == Expected)
		{
			// A deflated chunk that would not have shrunk is stored as it is.
			if (size_t(Stored) != Expected)
			{
				return false;
			}
			Rows16 = Bytes;
		}
		else
		{
			size_t Inflated = 0;
			if (libdeflate_zlib_decompress(Decompressor.get(), Bytes, size_t(Stored), Coded.data(), Expected,
			                               &Inflated) != LIBDEFLATE_SUCCESS ||
			    Inflated != Expected)
			{
				return false;
			}
			UnpredictAndInterleave(Coded.data(), Expected, Raw.data());
			Rows16 = Raw.data();
		}
		for (int64_t Row = 0; Row < ChunkRows; ++Row)
		{
			const uint8_t* Line = Rows16 + size_t(Row) * RowBytes;
			uint16_t* To = OutRgba.data() + size_t(First + Row) * size_t(Width) * 4;
			for (int Rgb = 0; Rgb < 3; ++Rgb)
			{
				const uint8_t* From = Line + size_t(Place[Rgb]) * size_t(Width) * 2;
				for (int64_t X = 0; X < Width; ++X)
				{
					To[X * 4 + Rgb] = Load<uint16_t>(From + X * 2);
				}
			}
			for (int64_t X = 0; X < Width; ++X)
			{
				To[X * 4 + 3] = HalfOne;
			}
		}
	}
	OutWidth = int(Width);
	OutHeight = int(Height);
	return true;
}
