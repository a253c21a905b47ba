#include "OstraExr.h"

#include "OstraReadLimits.h"

#include <tinyexr.h>

namespace ostra
{
	namespace
	{
		/** Header and image of one decode, freed on every way out. */
		struct ExrParts
		{
			EXRHeader Header;
			EXRImage Image;
			bool bImageLoaded = false;

			ExrParts()
			{
				InitEXRHeader(&Header);
				InitEXRImage(&Image);
			}
			~ExrParts()
			{
				if (bImageLoaded)
				{
					FreeEXRImage(&Image);
				}
				FreeEXRHeader(&Header);
			}
			ExrParts(const ExrParts&) = delete;
			ExrParts& operator=(const ExrParts&) = delete;
		};

		std::string TakeMessage(const char* Err, const char* Fallback)
		{
			std::string Text = Err ? Err : Fallback;
			if (Err)
			{
				FreeEXRErrorMessage(Err);
			}
			return Text;
		}

		/** The channel's name in the default layer: what follows its last dot. */
		std::string ShortName(const char* Name)
		{
			const std::string Full(Name);
			const size_t Dot = Full.find_last_of('.');
			return Dot == std::string::npos ? Full : Full.substr(Dot + 1);
		}
	} // namespace

	ExrLimits PanoramaExrLimits()
	{
		ExrLimits Limits;
		Limits.MaxSide = MaxPanoramaWidth;
		Limits.MaxPixels = MaxPanoramaPixels;
		Limits.MaxDecodedBytes = MaxPanoramaDecodedBytes;
		// Nothing writes PIZ panoramas, and tinyexr's PIZ decoder trusts its input.
		Limits.bAllowPiz = false;
		return Limits;
	}

	bool DecodeExrRgba(const uint8_t* Data, size_t Size, const ExrLimits& Limits, std::vector<float>& OutRgba,
	                   int& OutWidth, int& OutHeight, std::string& Error)
	{
		// tinyexr stops the whole program on some malformed headers, reads out of bounds on some malformed offset
		// tables and allocates whatever a header declares: nothing it has not been checked for reaches it.
		if (!CheckExrForDecode(Data, Size, Limits, Error))
		{
			return false;
		}
		EXRVersion Version;
		if (!Data || ParseEXRVersionFromMemory(&Version, Data, Size) != TINYEXR_SUCCESS)
		{
			Error = "not an EXR file";
			return false;
		}
		if (Version.multipart || Version.non_image)
		{
			Error = "multi-part and deep EXR files are not supported";
			return false;
		}
		ExrParts Parts;
		const char* Err = nullptr;
		if (ParseEXRHeaderFromMemory(&Parts.Header, &Version, Data, Size, &Err) != TINYEXR_SUCCESS)
		{
			Error = TakeMessage(Err, "invalid EXR header");
			return false;
		}
		for (int C = 0; C < Parts.Header.num_channels; ++C)
		{
			if (Parts.Header.pixel_types[C] == TINYEXR_PIXELTYPE_HALF)
			{
				Parts.Header.requested_pixel_types[C] = TINYEXR_PIXELTYPE_FLOAT;
			}
		}
		// When pixel decoding fails, tinyexr frees the image using its channel count, which it has
		// not set yet at that point: set it first so that the channel buffers are freed too.
		Parts.Image.num_channels = Parts.Header.num_channels;
		if (LoadEXRImageFromMemory(&Parts.Image, &Parts.Header, Data, Size, &Err) != TINYEXR_SUCCESS)
		{
			// tinyexr has already released (but not cleared) what it allocated.
			InitEXRImage(&Parts.Image);
			Error = TakeMessage(Err, "invalid EXR pixel data");
			return false;
		}
		Parts.bImageLoaded = true;

		int Index[4] = {-1, -1, -1, -1}; // R, G, B, A
		int LayerChannels = 0;
		int FirstChannel = -1;
		for (int C = 0; C < Parts.Header.num_channels; ++C)
		{
			const std::string Name = ShortName(Parts.Header.channels[C].name);
			if (LayerChannels++ == 0)
			{
				FirstChannel = C;
			}
			if (LayerChannels > 4)
			{
				continue;
			}
			static const char* const Names[4] = {"R", "G", "B", "A"};
			for (int K = 0; K < 4; ++K)
			{
				if (Name == Names[K])
				{
					Index[K] = C;
				}
			}
		}
		if (LayerChannels == 0)
		{
			Error = "the EXR has no channels";
			return false;
		}
		if (LayerChannels == 1)
		{
			Index[0] = Index[1] = Index[2] = Index[3] = FirstChannel;
		}
		else if (Index[0] < 0 || Index[1] < 0 || Index[2] < 0)
		{
			Error = "the EXR has no R, G and B channels";
			return false;
		}

		const EXRImage& Image = Parts.Image;
		const size_t Width = static_cast<size_t>(Image.width);
		const size_t Height = static_cast<size_t>(Image.height);
		OutRgba.assign(Width * Height * 4, 1.0f);
		const auto CopyPixel = [&](unsigned char** Planes, size_t Source, size_t Target)
		{
			for (int K = 0; K < 4; ++K)
			{
				if (Index[K] >= 0)
				{
					OutRgba[Target * 4 + K] = reinterpret_cast<const float*>(Planes[Index[K]])[Source];
				}
			}
		};
		if (Parts.Header.tiled)
		{
			const size_t TileW = static_cast<size_t>(Parts.Header.tile_size_x);
			const size_t TileH = static_cast<size_t>(Parts.Header.tile_size_y);
			for (int T = 0; T < Image.num_tiles; ++T)
			{
				const EXRTile& Tile = Image.tiles[T];
				for (size_t J = 0; J < TileH && J < static_cast<size_t>(Tile.height); ++J)
				{
					for (size_t I = 0; I < TileW && I < static_cast<size_t>(Tile.width); ++I)
					{
						const size_t X = static_cast<size_t>(Tile.offset_x) * TileW + I;
						const size_t Y = static_cast<size_t>(Tile.offset_y) * TileH + J;
						if (X < Width && Y < Height)
						{
							CopyPixel(Tile.images, J * TileW + I, Y * Width + X);
						}
					}
				}
			}
		}
		else
		{
			for (size_t P = 0; P < Width * Height; ++P)
			{
				CopyPixel(Image.images, P, P);
			}
		}
		OutWidth = Image.width;
		OutHeight = Image.height;
		return true;
	}
} // namespace ostra
