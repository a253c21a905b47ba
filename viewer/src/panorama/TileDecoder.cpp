/*
 * Names tile files and decodes one tile of a panorama grid, in KTX2, OpenEXR or JPEG form, into
 * RGB half floats. DecodeTile picks the decoder for the format and wraps any failure in a
 * runtime_error that names the path. KTX2 tiles go through the caller's Ktx2Decoder when one is
 * given, so its contexts and buffers carry over from tile to tile. EXR and JPEG tiles are read
 * whole, checked against kMaxTileSize and narrowed from RGBA floats or 8-bit RGB.
 */
#include "panorama/TileDecoder.h"

#include "app/ViewerErrors.h"
#include "io/WholeFile.h"
#include "panorama/ExrReader.h"
#include "panorama/HalfFloat.h"
#include "panorama/Ktx2Decoder.h"

#include <stb_image.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ostra::viewer
{
	namespace
	{
		/** The half float of each 8-bit value v, v / 255 narrowed. */
		const std::array<uint16_t, 256>& ByteHalves()
		{
			// The table is built once, on first use.
			static const std::array<uint16_t, 256> halves = []
			{
				std::array<uint16_t, 256> table{};
				for (size_t v = 0; v < table.size(); ++v)
				{
					// For example, v = 255 gives 1.0, which narrows to the half 0x3c00.
					table[v] = FloatToHalf(static_cast<float>(v) / 255.0f);
				}
				return table;
			}();
			return halves;
		}
	} // namespace

	std::optional<TileFormat> ParseTileFormat(const std::string& text)
	{
		// "ktx" is also accepted for the same format.
		if (text == "ktx2" || text == "ktx")
		{
			return TileFormat::Ktx2;
		}
		if (text == "exr")
		{
			return TileFormat::Exr;
		}
		if (text == "jpg")
		{
			return TileFormat::Jpg;
		}
		return std::nullopt;
	}

	const char* TileExtension(TileFormat format)
	{
		switch (format)
		{
		case TileFormat::Ktx2:
			return "ktx2";
		case TileFormat::Exr:
			return "exr";
		case TileFormat::Jpg:
			return "jpg";
		}
		// Reached only for a value outside the enumerators.
		return "";
	}

	std::string TileFileName(const std::string& folder, const std::string& hash, int column, int row, TileFormat format)
	{
		// Folder "t", hash "ab", column 3, row 5 and Jpg give "t/ab_3_5.jpg"; with no hash it is
		// "t/3_5.jpg".
		std::string name = folder + "/";
		if (!hash.empty())
		{
			name += hash + "_";
		}
		return name + std::to_string(column) + "_" + std::to_string(row) + "." + TileExtension(format);
	}

	capture::HalfRgbImage DecodeExr(const std::string& path)
	{
		std::error_code ec;
		// The path is read as UTF-8, and a filesystem error counts as not found instead of
		// throwing.
		if (!std::filesystem::exists(std::filesystem::u8path(path), ec))
		{
			throw common::FileNotFoundError("File not found: " + path);
		}
		// fail builds the exception without throwing it, and each call site throws it.
		const auto fail = [&path](const std::string& reason)
		{ return capture::InvalidImageError("Failed to read EXR '" + path + "': " + reason); };
		std::vector<uint8_t> file;
		try
		{
			file = ReadWholeFile(path);
		}
		catch (const std::runtime_error& e)
		{
			throw fail(e.what());
		}
		std::vector<float> rgba;
		int width = 0;
		int height = 0;
		std::string reason;
		// ReadExrRgba applies the kMaxTileSize cap and returns RGBA floats, which are narrowed to
		// RGB halves below.
		if (!ReadExrRgba(file.data(), file.size(), kMaxTileSize, rgba, width, height, reason))
		{
			throw fail(reason);
		}
		capture::HalfRgbImage image;
		image.width = width;
		image.height = height;
		const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
		image.pixels.resize(count * 3);
		RgbaFloatsToRgbHalves(rgba.data(), count, image.pixels.data());
		return image;
	}

	capture::HalfRgbImage DecodeJpg(const std::string& path)
	{
		const std::vector<uint8_t> file = ReadWholeFile(path);
		// The stb_image functions take the length as an int.
		if (file.size() > static_cast<size_t>(INT32_MAX))
		{
			throw std::runtime_error("image file too large");
		}
		const int length = static_cast<int>(file.size());
		int width = 0;
		int height = 0;
		int channels = 0;
		// Check the declared size first so a small file cannot make the decoder allocate gigabytes.
		if (stbi_info_from_memory(file.data(), length, &width, &height, &channels) &&
		    (width > kMaxTileSize || height > kMaxTileSize))
		{
			throw std::runtime_error("image is " + std::to_string(width) + " x " + std::to_string(height) +
			                         " px, larger than a panorama tile can be");
		}
		// The 3 forces RGB output whatever the file holds, and channels gets the file's own
		// channel count.
		stbi_uc* pixels = stbi_load_from_memory(file.data(), length, &width, &height, &channels, 3);
		if (!pixels)
		{
			const char* reason = stbi_failure_reason();
			throw std::runtime_error(reason ? reason : "unknown image decoding error");
		}
		// The stb buffer is freed on every exit, including when resizing the image throws.
		std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> owned(pixels, &stbi_image_free);
		capture::HalfRgbImage image;
		image.width = width;
		image.height = height;
		const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
		image.pixels.resize(count);
		const std::array<uint16_t, 256>& halves = ByteHalves();
		for (size_t i = 0; i < count; ++i)
		{
			// Each byte becomes the half of its value divided by 255, through the table.
			image.pixels[i] = halves[pixels[i]];
		}
		return image;
	}

	capture::HalfRgbImage DecodeTile(const std::string& path, TileFormat format, Ktx2Decoder* ktx2)
	{
		try
		{
			switch (format)
			{
			case TileFormat::Ktx2:
				// Without a decoder from the caller, a one-off decoder is used, so nothing carries
				// over to the next tile.
				return ktx2 ? ktx2->DecodeFile(path) : DecodeKtx2(ReadWholeFile(path));
			case TileFormat::Exr:
				return DecodeExr(path);
			case TileFormat::Jpg:
				return DecodeJpg(path);
			}
		}
		catch (const std::exception& e)
		{
			throw std::runtime_error("Could not load panorama tile " + path + ": " + e.what());
		}
		// Reached only when the format is none of the enumerators.
		throw std::runtime_error("Unknown panorama tile format for " + path);
	}
} // namespace ostra::viewer
