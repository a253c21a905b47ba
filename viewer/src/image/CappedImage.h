#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ostra::viewer
{
	/** Largest side of a picture shown by the image view or as the panorama's asset image. */
	constexpr int kMaxPictureSide = 16384;
	/** Largest side of an image embedded in a GLB. */
	constexpr int kMaxEmbeddedImageSide = 8192;
	/** Largest side of a marker's avatar image. */
	constexpr int kMaxAvatarSide = 1024;

	/** 8-bit pixels decoded by stb_image, freed with it. */
	struct DecodedPixels
	{
		std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, nullptr};
		int width = 0;
		int height = 0;
	};

	/**
	 * Decodes image bytes to 8-bit pixels of the given channel count. The size declared in the image's
	 * header is checked against maxSide before decoding, so a small file cannot make the decoder
	 * allocate gigabytes. On failure the pixels are null and reason says why.
	 */
	DecodedPixels DecodeCappedImage(const uint8_t* bytes, size_t size, int channels, int maxSide, std::string& reason);

	/** DecodeCappedImage of a whole file (path in UTF-8). */
	DecodedPixels DecodeCappedImageFile(const std::string& path, int channels, int maxSide, std::string& reason);
} // namespace ostra::viewer
