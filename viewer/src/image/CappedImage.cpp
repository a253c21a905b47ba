#include "image/CappedImage.h"

#include "io/WholeFile.h"

#include <stb_image.h>

#include <climits>
#include <stdexcept>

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
		// Only a regular file of a size the decoder can index is read: a device or a pipe must not hang.
		std::vector<uint8_t> bytes;
		try
		{
			bytes = ReadWholeFile(path);
		}
		catch (const std::runtime_error&)
		{
			reason = "cannot read " + path;
			return {};
		}
		return DecodeCappedImage(bytes.data(), bytes.size(), channels, maxSide, reason);
	}
} // namespace ostra::viewer
