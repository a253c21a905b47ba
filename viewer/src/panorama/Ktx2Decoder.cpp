#include "panorama/TileDecoder.h"

#include <astcenc.h>
#include <zstd.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace ostra::viewer
{
	namespace
	{
		constexpr uint8_t kKtx2Identifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32,
		                                         0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
		constexpr uint32_t kVkFormatAstc4x4SFloat = 1000066000;
		constexpr size_t kHeaderAndFirstLevel = 104;

		uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at)
		{
			return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
		}

		uint64_t ReadU64(const std::vector<uint8_t>& b, size_t at)
		{
			return uint64_t(ReadU32(b, at)) | uint64_t(ReadU32(b, at + 4)) << 32;
		}

		struct ContextDeleter
		{
			void operator()(astcenc_context* c) const { astcenc_context_free(c); }
		};

		std::vector<float> DecodeAstcHdr(const uint8_t* blocks, size_t length, uint32_t width, uint32_t height)
		{
			astcenc_config config;
			astcenc_error status =
			    astcenc_config_init(ASTCENC_PRF_HDR, 4, 4, 1, 0.0f, ASTCENC_FLG_DECOMPRESS_ONLY, &config);
			if (status != ASTCENC_SUCCESS)
			{
				throw std::runtime_error(std::string("astcenc config: ") + astcenc_get_error_string(status));
			}
			astcenc_context* raw = nullptr;
			status = astcenc_context_alloc(&config, 1, &raw);
			if (status != ASTCENC_SUCCESS)
			{
				throw std::runtime_error(std::string("astcenc context: ") + astcenc_get_error_string(status));
			}
			std::unique_ptr<astcenc_context, ContextDeleter> context(raw);

			std::vector<float> rgba(static_cast<size_t>(width) * height * 4);
			void* slices[1] = {rgba.data()};
			astcenc_image image{width, height, 1, ASTCENC_TYPE_F32, slices};
			const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
			status = astcenc_decompress_image(context.get(), blocks, length, &image, &identity, 0);
			if (status != ASTCENC_SUCCESS)
			{
				throw std::runtime_error(std::string("ASTC decode: ") + astcenc_get_error_string(status));
			}
			return rgba;
		}
	} // namespace

	capture::RgbImage DecodeKtx2(const std::vector<uint8_t>& file)
	{
		if (file.size() < kHeaderAndFirstLevel || std::memcmp(file.data(), kKtx2Identifier, 12) != 0)
		{
			throw std::runtime_error("not a KTX2 file");
		}
		const uint32_t vkFormat = ReadU32(file, 12);
		if (vkFormat != kVkFormatAstc4x4SFloat)
		{
			throw std::runtime_error("unsupported KTX2 format (vkFormat " + std::to_string(vkFormat) +
			                         ") - expected ASTC 4x4 HDR, as ostra capture's --encode uastc-hdr-4x4 writes");
		}
		const uint32_t width = ReadU32(file, 20);
		const uint32_t height = ReadU32(file, 24);
		const uint32_t faceCount = ReadU32(file, 36);
		if (width == 0 || height == 0 || faceCount != 1)
		{
			throw std::runtime_error("unsupported KTX2 layout - expected a single 2D image");
		}
		const uint32_t scheme = ReadU32(file, 44);
		if (scheme != 0 && scheme != 2)
		{
			throw std::runtime_error("unsupported KTX2 supercompression scheme " + std::to_string(scheme));
		}
		const uint64_t offset = ReadU64(file, 80);
		const uint64_t length = ReadU64(file, 88);
		const uint64_t uncompressedLength = ReadU64(file, 96);
		if (offset > file.size() || length > file.size() - offset)
		{
			throw std::runtime_error("KTX2 data is truncated");
		}
		// Refuse absurd sizes before the block count is multiplied out or any buffer is allocated.
		if (width > static_cast<uint32_t>(kMaxTileSize) || height > static_cast<uint32_t>(kMaxTileSize))
		{
			throw std::runtime_error("KTX2 image is " + std::to_string(width) + " x " + std::to_string(height) +
			                         " px, larger than a panorama tile can be");
		}
		const uint64_t expected = uint64_t((width + 3) / 4) * uint64_t((height + 3) / 4) * 16;
		if (uncompressedLength != expected)
		{
			throw std::runtime_error("KTX2 level size doesn't match its dimensions");
		}

		const uint8_t* level = file.data() + offset;
		std::vector<uint8_t> decompressed;
		if (scheme == 0)
		{
			// The blocks are read straight from the file, so they must all be inside the level.
			if (length < expected)
			{
				throw std::runtime_error("KTX2 data is truncated");
			}
		}
		else
		{
			decompressed.resize(static_cast<size_t>(expected));
			const size_t decoded = ZSTD_decompress(decompressed.data(), decompressed.size(), level, length);
			if (ZSTD_isError(decoded))
			{
				throw std::runtime_error(std::string("KTX2 zstd decode: ") + ZSTD_getErrorName(decoded));
			}
			if (decoded != expected)
			{
				throw std::runtime_error("KTX2 zstd data decoded to the wrong size");
			}
			level = decompressed.data();
		}

		const std::vector<float> rgba = DecodeAstcHdr(level, static_cast<size_t>(expected), width, height);
		capture::RgbImage image;
		image.width = static_cast<int>(width);
		image.height = static_cast<int>(height);
		const size_t count = static_cast<size_t>(width) * height;
		image.pixels.resize(count * 3);
		for (size_t i = 0; i < count; ++i)
		{
			image.pixels[i * 3 + 0] = rgba[i * 4 + 0];
			image.pixels[i * 3 + 1] = rgba[i * 4 + 1];
			image.pixels[i * 3 + 2] = rgba[i * 4 + 2];
		}
		return image;
	}
} // namespace ostra::viewer
