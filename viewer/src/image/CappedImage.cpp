#include "image/CappedImage.h"

#include <stb_image.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace ostra::viewer
{
	DecodedPixels DecodeCappedImage(const uint8_t* bytes, size_t size, int channels, int maxSide, std::string& reason)
	{
		DecodedPixels out;
		if (!bytes || size == 0 || size > static_cast<size_t>(INT_MAX))
		{
			reason = size == 0 ? "empty image" : "image file too large";
			return out;
		}
		const int length = static_cast<int>(size);
		int width = 0;
		int height = 0;
		int fileChannels = 0;
		if (!stbi_info_from_memory(bytes, length, &width, &height, &fileChannels))
		{
			const char* why = stbi_failure_reason();
			reason = why ? why : "unknown image format";
			return out;
		}
		if (width > maxSide || height > maxSide)
		{
			reason = "image is " + std::to_string(width) + " x " + std::to_string(height) + " px, larger than " +
			         std::to_string(maxSide) + " px a side";
			return out;
		}
		stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &fileChannels, channels);
		if (!pixels)
		{
			const char* why = stbi_failure_reason();
			reason = why ? why : "unknown image decoding error";
			return out;
		}
		out.pixels = {pixels, &stbi_image_free};
		out.width = width;
		out.height = height;
		return out;
	}

	DecodedPixels DecodeCappedImageFile(const std::string& path, int channels, int maxSide, std::string& reason)
	{
		// Only a regular file of a sane size is read: a path naming a device or a pipe must not hang.
		const std::filesystem::path fsPath = std::filesystem::u8path(path);
		std::error_code ec;
		const bool regular = std::filesystem::is_regular_file(fsPath, ec);
		const uintmax_t fileSize = regular ? std::filesystem::file_size(fsPath, ec) : 0;
		if (ec || !regular || fileSize > static_cast<uintmax_t>(INT_MAX))
		{
			reason = "cannot read " + path;
			return {};
		}
		std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
		std::ifstream in(fsPath, std::ios::binary);
		in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
		if (!in || static_cast<uintmax_t>(in.gcount()) != fileSize)
		{
			reason = "cannot read " + path;
			return {};
		}
		return DecodeCappedImage(bytes.data(), bytes.size(), channels, maxSide, reason);
	}
} // namespace ostra::viewer
