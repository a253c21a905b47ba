#include "panorama/ExrReader.h"

#include <ExrGuard.h>
#include <tinyexr.h>

#include <algorithm>

namespace ostra::viewer
{
	namespace
	{
		// What tinyexr may allocate for one file: sixteen float channels of a 4096 px square tile.
		constexpr uint64_t kMaxDecodedBytes = uint64_t(1) << 30;

		/** Header and image of one decode, freed on every way out. */
		struct ExrParts
		{
			EXRHeader header;
			EXRImage image;
			bool imageLoaded = false;

			ExrParts()
			{
				InitEXRHeader(&header);
				InitEXRImage(&image);
			}
			~ExrParts()
			{
				if (imageLoaded)
				{
					FreeEXRImage(&image);
				}
				FreeEXRHeader(&header);
			}
			ExrParts(const ExrParts&) = delete;
			ExrParts& operator=(const ExrParts&) = delete;
		};

		std::string TakeMessage(const char* err, const char* fallback)
		{
			std::string text = err ? err : fallback;
			if (err)
			{
				FreeEXRErrorMessage(err);
			}
			return text;
		}

		/** The channel's name in the default layer: what follows its last dot. */
		std::string ShortName(const char* name)
		{
			const std::string full(name);
			const size_t dot = full.find_last_of('.');
			return dot == std::string::npos ? full : full.substr(dot + 1);
		}
	} // namespace

	bool ReadExrRgba(const uint8_t* data, size_t size, int maxSide, std::vector<float>& rgba, int& width, int& height,
	                 std::string& error)
	{
		// tinyexr stops the whole program on some malformed headers and reads out of bounds on some malformed
		// offset tables and chunks: nothing it has not been checked for reaches it.
		ExrLimits limits;
		limits.MaxSide = maxSide;
		limits.MaxPixels = uint64_t(std::max(maxSide, 0)) * uint64_t(std::max(maxSide, 0));
		limits.MaxDecodedBytes = kMaxDecodedBytes;
		if (!CheckExrForDecode(data, size, limits, error))
		{
			return false;
		}
		EXRVersion version;
		if (ParseEXRVersionFromMemory(&version, data, size) != TINYEXR_SUCCESS)
		{
			error = "not an EXR file";
			return false;
		}
		ExrParts parts;
		const char* err = nullptr;
		if (ParseEXRHeaderFromMemory(&parts.header, &version, data, size, &err) != TINYEXR_SUCCESS)
		{
			error = TakeMessage(err, "invalid EXR header");
			return false;
		}
		for (int c = 0; c < parts.header.num_channels; ++c)
		{
			if (parts.header.pixel_types[c] == TINYEXR_PIXELTYPE_HALF)
			{
				parts.header.requested_pixel_types[c] = TINYEXR_PIXELTYPE_FLOAT;
			}
		}
		// When pixel decoding fails, tinyexr frees the image by its channel count, which it has not
		// set yet at that point: set it first so that the channel buffers are freed too.
		parts.image.num_channels = parts.header.num_channels;
		if (LoadEXRImageFromMemory(&parts.image, &parts.header, data, size, &err) != TINYEXR_SUCCESS)
		{
			// tinyexr has already released (but not cleared) what it allocated.
			InitEXRImage(&parts.image);
			error = TakeMessage(err, "invalid EXR pixel data");
			return false;
		}
		parts.imageLoaded = true;

		// R, G, B and A among the first four channels, as tinyexr's own loader picks them.
		int index[4] = {-1, -1, -1, -1};
		const int channels = parts.header.num_channels;
		for (int c = 0; c < channels && c < 4; ++c)
		{
			const std::string name = ShortName(parts.header.channels[c].name);
			static const char* const kNames[4] = {"R", "G", "B", "A"};
			for (int k = 0; k < 4; ++k)
			{
				if (name == kNames[k])
				{
					index[k] = c;
				}
			}
		}
		if (channels == 0)
		{
			error = "the EXR has no channels";
			return false;
		}
		if (channels == 1)
		{
			index[0] = index[1] = index[2] = index[3] = 0;
		}
		else if (index[0] < 0 || index[1] < 0 || index[2] < 0)
		{
			error = "the EXR has no R, G and B channels";
			return false;
		}

		const EXRImage& image = parts.image;
		const size_t w = static_cast<size_t>(image.width);
		const size_t h = static_cast<size_t>(image.height);
		rgba.assign(w * h * 4, 1.0f);
		const auto copyPixel = [&](unsigned char** planes, size_t source, size_t target)
		{
			for (int k = 0; k < 4; ++k)
			{
				if (index[k] >= 0)
				{
					rgba[target * 4 + k] = reinterpret_cast<const float*>(planes[index[k]])[source];
				}
			}
		};
		if (parts.header.tiled)
		{
			const size_t tileW = static_cast<size_t>(parts.header.tile_size_x);
			const size_t tileH = static_cast<size_t>(parts.header.tile_size_y);
			for (int t = 0; t < image.num_tiles; ++t)
			{
				const EXRTile& tile = image.tiles[t];
				for (size_t j = 0; j < tileH && j < static_cast<size_t>(tile.height); ++j)
				{
					for (size_t i = 0; i < tileW && i < static_cast<size_t>(tile.width); ++i)
					{
						const size_t x = static_cast<size_t>(tile.offset_x) * tileW + i;
						const size_t y = static_cast<size_t>(tile.offset_y) * tileH + j;
						if (x < w && y < h)
						{
							copyPixel(tile.images, j * tileW + i, y * w + x);
						}
					}
				}
			}
		}
		else
		{
			for (size_t p = 0; p < w * h; ++p)
			{
				copyPixel(image.images, p, p);
			}
		}
		width = image.width;
		height = image.height;
		return true;
	}
} // namespace ostra::viewer
