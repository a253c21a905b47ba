#include "HostImageCodecs.h"
#include "Math/Float16.h"
#include <ExrGuard.h>
#include <cstring>
#include <libdeflate.h>
#include <limits>
#include <memory>
#include <string>
#include <tinyexr.h>
#include <vector>

namespace
{
	bool IsExr(const uint8* Data, int64 Size)
	{
		return Data && Size >= 4 && Data[0] == 0x76 && Data[1] == 0x2F && Data[2] == 0x31 && Data[3] == 0x01;
	}

	/** What a header may declare: a size no format's texture takes is refused with the header; the limits of a
	 * decode come when the pixels are asked for. */
	ostra::ExrLimits ReadableExr()
	{
		ostra::ExrLimits Limits;
		Limits.MaxSide = HostImageCodecs::MaxHeaderSide;
		Limits.MaxPixels = std::numeric_limits<uint64_t>::max();
		Limits.MaxDecodedBytes = std::numeric_limits<uint64_t>::max();
		Limits.bAllowPiz = true;
		return Limits;
	}

	/**
	 * What Host decodes: every layout tinyexr decodes (PIZ too, as the engine does), up to the codecs' limits for
	 * the RGBA float image it becomes. tinyexr's channel planes come on top of that image: at most four float
	 * channels of the largest image, with room for the padding of tiles and their bookkeeping.
	 */
	ostra::ExrLimits DecodableExr()
	{
		ostra::ExrLimits Limits;
		Limits.MaxSide = HostImageCodecs::MaxDecodedSide;
		Limits.MaxPixels = uint64(HostImageCodecs::MaxDecodedBytes) / sizeof(FLinearColor);
		Limits.MaxDecodedBytes =
		    uint64(HostImageCodecs::MaxDecodedBytes) + uint64(HostImageCodecs::MaxDecodedBytes) / 16;
		Limits.bAllowPiz = true;
		return Limits;
	}

	struct FDecompressorFree
	{
		void operator()(libdeflate_decompressor* Decompressor) const { libdeflate_free_decompressor(Decompressor); }
	};

	/**
	 * Whether every ZIP chunk inflates to exactly the pixels it holds. tinyexr takes a stream that ends early as
	 * whole and leaves the rest of its rows zero: a damaged file would read as a picture with black bands.
	 */
	bool ZipChunksInflateWhole(const ostra::ExrChunks& Listed)
	{
		if (Listed.Compression != 2 && Listed.Compression != 3)
		{
			return true;
		}
		const std::unique_ptr<libdeflate_decompressor, FDecompressorFree> Decompressor(libdeflate_alloc_decompressor());
		if (!Decompressor)
		{
			return false;
		}
		std::vector<uint8> Scratch;
		for (const ostra::ExrChunk& Chunk : Listed.Chunks)
		{
			if (Chunk.Size == Chunk.RawBytes)
			{
				continue; // stored as it is
			}
			if (Scratch.size() < Chunk.RawBytes)
			{
				Scratch.resize(size_t(Chunk.RawBytes));
			}
			// Without a place for the size it reached, the inflater answers anything but the exact size as a failure.
			if (libdeflate_zlib_decompress(Decompressor.get(), Chunk.Data, size_t(Chunk.Size), Scratch.data(),
			                               size_t(Chunk.RawBytes), nullptr) != LIBDEFLATE_SUCCESS)
			{
				return false;
			}
		}
		return true;
	}

	/** tinyexr's header and the image it decodes under it, freed on every way out. */
	struct FExrParts
	{
		EXRHeader Header;
		EXRImage Image;
		bool bImageLoaded = false;

		FExrParts()
		{
			InitEXRHeader(&Header);
			InitEXRImage(&Image);
		}
		~FExrParts()
		{
			if (bImageLoaded)
			{
				FreeEXRImage(&Image);
			}
			FreeEXRHeader(&Header);
		}
		FExrParts(const FExrParts&) = delete;
		FExrParts& operator=(const FExrParts&) = delete;

		bool ParseHeader(const uint8* Data, size_t Size)
		{
			EXRVersion Version;
			if (ParseEXRVersionFromMemory(&Version, Data, Size) != TINYEXR_SUCCESS)
			{
				return false;
			}
			const char* Error = nullptr;
			if (ParseEXRHeaderFromMemory(&Header, &Version, Data, Size, &Error) == TINYEXR_SUCCESS)
			{
				return true;
			}
			if (Error)
			{
				FreeEXRErrorMessage(Error);
			}
			return false;
		}

		bool LoadImage(const uint8* Data, size_t Size)
		{
			// When a chunk fails, tinyexr frees the image by its channel count, which it has not set by then:
			// set it first so that the channel planes go too.
			Image.num_channels = Header.num_channels;
			const char* Error = nullptr;
			if (LoadEXRImageFromMemory(&Image, &Header, Data, Size, &Error) != TINYEXR_SUCCESS)
			{
				// Released by tinyexr, but not cleared.
				InitEXRImage(&Image);
				if (Error)
				{
					FreeEXRErrorMessage(Error);
				}
				return false;
			}
			bImageLoaded = true;
			return true;
		}

		int32 Width() const { return Header.data_window.max_x - Header.data_window.min_x + 1; }
		int32 Height() const { return Header.data_window.max_y - Header.data_window.min_y + 1; }
	};

	/**
	 * The channel behind each of R, G, B and A, as tinyexr's RGBA loader picks them: a single channel is all four,
	 * else R, G and B must be there by those names and a missing A reads as 1 (-1). False for any other file.
	 */
	bool PickChannels(const EXRHeader& Header, int32 (&OutPick)[4])
	{
		if (Header.num_channels == 1)
		{
			OutPick[0] = OutPick[1] = OutPick[2] = OutPick[3] = 0;
			return true;
		}
		static const char* const Names[4] = {"R", "G", "B", "A"};
		OutPick[0] = OutPick[1] = OutPick[2] = OutPick[3] = -1;
		for (int32 Channel = 0; Channel < Header.num_channels; ++Channel)
		{
			for (int32 Component = 0; Component < 4; ++Component)
			{
				if (std::strcmp(Header.channels[Channel].name, Names[Component]) == 0)
				{
					OutPick[Component] = Channel;
				}
			}
		}
		return OutPick[0] >= 0 && OutPick[1] >= 0 && OutPick[2] >= 0;
	}

	/**
	 * Count values of one channel plane from First on, into one component of Count RGBA pixels. Half channels
	 * stay half in tinyexr's planes, which then take half the memory; 32-bit values are taken as floats, as
	 * tinyexr's RGBA loader takes them.
	 */
	void CopyComponent(const unsigned char* Plane, int PixelType, size_t First, size_t Count, float* Out)
	{
		if (PixelType == TINYEXR_PIXELTYPE_HALF)
		{
			const unsigned char* From = Plane + First * 2;
			for (size_t Index = 0; Index < Count; ++Index)
			{
				uint16 Bits;
				std::memcpy(&Bits, From + Index * 2, 2);
				Out[Index * 4] = FFloat16::FromBits(Bits).GetFloat();
			}
			return;
		}
		const unsigned char* From = Plane + First * 4;
		for (size_t Index = 0; Index < Count; ++Index)
		{
			std::memcpy(&Out[Index * 4], From + Index * 4, 4);
		}
	}

	/** Count pixels of the planes from First on, as RGBA. */
	void CopyPixels(unsigned char* const* Planes, const EXRHeader& Header, const int32 (&Pick)[4], size_t First,
	                size_t Count, float* Out)
	{
		for (int32 Component = 0; Component < 4; ++Component)
		{
			const int32 Channel = Pick[Component];
			if (Channel < 0)
			{
				for (size_t Index = 0; Index < Count; ++Index)
				{
					Out[Index * 4 + Component] = 1.0f;
				}
				continue;
			}
			CopyComponent(Planes[Channel], Header.requested_pixel_types[Channel], First, Count, Out + Component);
		}
	}
} // namespace

bool HostImageCodecs::ReadExrInfo(const uint8* Data, int64 Size, FImageInfo& OutInfo)
{
	// Thumbnails and note images come from the service: tinyexr would stop the editor on some malformed
	// headers, where the engine's reader refuses them.
	std::string Reason;
	if (!IsExr(Data, Size) || !ostra::CheckExrForDecode(Data, size_t(Size), ReadableExr(), Reason))
	{
		return false;
	}
	FExrParts Parts;
	int32 Pick[4];
	if (!Parts.ParseHeader(Data, size_t(Size)) || !PickChannels(Parts.Header, Pick))
	{
		return false;
	}
	OutInfo = FImageInfo(Parts.Width(), Parts.Height(), 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
	return true;
}

bool HostImageCodecs::DecodeExr(const uint8* Data, int64 Size, FImage& OutImage)
{
	std::string Reason;
	ostra::ExrChunks Listed;
	if (!IsExr(Data, Size) || !ostra::CheckExrForDecode(Data, size_t(Size), DecodableExr(), Reason, &Listed) ||
	    !ZipChunksInflateWhole(Listed))
	{
		return false;
	}
	FExrParts Parts;
	int32 Pick[4];
	// A file whose channels are refused is refused before tinyexr decodes any of them.
	if (!Parts.ParseHeader(Data, size_t(Size)) || !PickChannels(Parts.Header, Pick) ||
	    !Parts.LoadImage(Data, size_t(Size)))
	{
		return false;
	}
	const EXRImage& Image = Parts.Image;
	const int32 Width = Image.width;
	const int32 Height = Image.height;
	OutImage.Init(Width, Height, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
	float* Out = reinterpret_cast<float*>(OutImage.RawData.GetData());
	if (!Parts.Header.tiled)
	{
		CopyPixels(Image.images, Parts.Header, Pick, 0, size_t(Width) * size_t(Height), Out);
		return true;
	}
	// The top level's tiles; a tile at the right or bottom edge holds fewer pixels than its plane.
	const int32 TileWidth = Parts.Header.tile_size_x;
	const int32 TileHeight = Parts.Header.tile_size_y;
	for (int32 TileIndex = 0; TileIndex < Image.num_tiles; ++TileIndex)
	{
		const EXRTile& Tile = Image.tiles[TileIndex];
		const int64 Left = int64(Tile.offset_x) * TileWidth;
		const int64 Top = int64(Tile.offset_y) * TileHeight;
		if (Left >= Width || Top >= Height)
		{
			continue;
		}
		const int64 Columns = FMath::Min<int64>(TileWidth, Width - Left);
		const int64 Rows = FMath::Min<int64>(TileHeight, Height - Top);
		for (int64 Row = 0; Row < Rows; ++Row)
		{
			CopyPixels(Tile.images, Parts.Header, Pick, size_t(Row * TileWidth), size_t(Columns),
			           Out + ((Top + Row) * Width + Left) * 4);
		}
	}
	return true;
}
