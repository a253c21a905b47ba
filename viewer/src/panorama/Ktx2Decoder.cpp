/*
 * Reads a KTX2 tile held in memory and decodes it to an RGB half-float image. It accepts only a
 * single 2D image of ASTC 4x4 HDR blocks, stored plain or compressed with Zstandard. Decode checks
 * the header fields and the first level's offset, length and size before it reads any block data.
 * It then either points straight at the blocks in the file or inflates them into blocks_.
 * DecodeAstcHdr turns the blocks into halves four pixel rows at a time. The ASTC and Zstandard
 * contexts are made on first need and kept in the object, so later tiles skip that setup.
 */
#include "panorama/Ktx2Decoder.h"

#include "io/WholeFile.h"
#include "panorama/HalfFloat.h"
#include "panorama/TileDecoder.h"

#include <astcenc.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

		// Scratch buffers start at one grain of pixel memory, enough for the file and blocks of a 1024 x 1024
		// tile, so that they are not regrown tile by tile.
		constexpr size_t kScratchBytes = capture::PixelAllocator<uint8_t>::kGrain;

		// Little-endian: b[at] is the low byte, so the bytes 01 02 00 00 give 513. Decode's check
		// that the file has at least kHeaderAndFirstLevel (104) bytes keeps every header read
		// below inside the file.
		uint32_t ReadU32(const uint8_t* b, size_t at)
		{
			return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
		}

		// Two little-endian words, the low word first.
		uint64_t ReadU64(const uint8_t* b, size_t at)
		{
			return uint64_t(ReadU32(b, at)) | uint64_t(ReadU32(b, at + 4)) << 32;
		}
	} // namespace

	Ktx2Decoder::Ktx2Decoder() = default;
	Ktx2Decoder::~Ktx2Decoder() = default;

	void Ktx2Decoder::ContextDeleter::operator()(astcenc_context* context) const
	{
		astcenc_context_free(context);
	}

	void Ktx2Decoder::ZstdDeleter::operator()(ZSTD_DCtx_s* context) const
	{
		ZSTD_freeDCtx(context);
	}

	// Decodes one row of blocks at a time into a small RGBA band and keeps RGB as halves: a full-size RGBA image
	// would cost another large buffer per tile.
	void Ktx2Decoder::DecodeAstcHdr(const uint8_t* blocks, uint32_t width, uint32_t height, capture::HalfRgbImage& out)
	{
		// The context is made once and kept for later tiles; if setup throws, astc_ stays empty
		// and the next call tries again.
		if (!astc_)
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
			astc_.reset(raw);
		}

		// Blocks cover 4x4 pixels and take 16 bytes each; a width of 1023 rounds up to 256 blocks,
		// or 4096 bytes per block row.
		const uint32_t blocksPerRow = (width + 3) / 4;
		const size_t rowBytes = static_cast<size_t>(blocksPerRow) * 16;
		// The band holds four pixel rows of four float channels, enough for one block row.
		band_.resize(static_cast<size_t>(width) * 4 * 4);
		const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
		out.pixels.resize(static_cast<size_t>(width) * height * 3);
		for (uint32_t y0 = 0; y0 < height; y0 += 4)
		{
			// The last band can be shorter: for a height of 1023 the last y0 is 1020 and rows is
			// 3.
			const uint32_t rows = std::min(4u, height - y0);
			void* slices[1] = {band_.data()};
			astcenc_image image{width, rows, 1, ASTCENC_TYPE_F32, slices};
			const astcenc_error status =
			    astcenc_decompress_image(astc_.get(), blocks + (y0 / 4) * rowBytes, rowBytes, &image, &identity, 0);
			if (status != ASTCENC_SUCCESS)
			{
				throw std::runtime_error(std::string("ASTC decode: ") + astcenc_get_error_string(status));
			}
			// Readies the shared context for the next band's decompression.
			astcenc_decompress_reset(astc_.get());
			// The band's rows * width pixels land at row y0 of out, which was sized above so that
			// the bands fill it without gaps.
			RgbaFloatsToRgbHalves(band_.data(), static_cast<size_t>(rows) * width,
			                      &out.pixels[static_cast<size_t>(y0) * width * 3]);
		}
	}

	capture::HalfRgbImage DecodeKtx2(const std::vector<uint8_t>& file)
	{
		// A throwaway decoder sets up its ASTC context on every call; a kept Ktx2Decoder with
		// DecodeFile avoids that.
		return Ktx2Decoder().Decode(file.data(), file.size());
	}

	capture::HalfRgbImage Ktx2Decoder::DecodeFile(const std::string& path)
	{
		// Reserving a whole grain first makes the buffer come from PixelMemory, and once it has
		// that capacity this call does nothing.
		file_.reserve(kScratchBytes);
		ReadWholeFile(path, file_);
		return Decode(file_.data(), file_.size());
	}

	capture::HalfRgbImage Ktx2Decoder::Decode(const uint8_t* file, size_t size)
	{
		// At least 104 bytes means all the fixed header reads below, up to byte 103, stay inside
		// the file.
		if (size < kHeaderAndFirstLevel || std::memcmp(file, kKtx2Identifier, 12) != 0)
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
		// Only scheme 0 (no supercompression) and scheme 2 (Zstandard) are handled below.
		const uint32_t scheme = ReadU32(file, 44);
		if (scheme != 0 && scheme != 2)
		{
			throw std::runtime_error("unsupported KTX2 supercompression scheme " + std::to_string(scheme));
		}
		// The first level's entry in the level index: byte offset, stored length and uncompressed
		// length.
		const uint64_t offset = ReadU64(file, 80);
		const uint64_t length = ReadU64(file, 88);
		const uint64_t uncompressedLength = ReadU64(file, 96);
		// Written as length > size - offset so that offset + length cannot wrap; testing offset >
		// size first keeps the subtraction from wrapping.
		if (offset > size || length > size - offset)
		{
			throw std::runtime_error("KTX2 data is truncated");
		}
		// Refuse absurd sizes before the block count is multiplied out or any buffer is allocated.
		if (width > static_cast<uint32_t>(kMaxTileSize) || height > static_cast<uint32_t>(kMaxTileSize))
		{
			throw std::runtime_error("KTX2 image is " + std::to_string(width) + " x " + std::to_string(height) +
			                         " px, larger than a panorama tile can be");
		}
		// With both sides capped above, this cannot overflow; for 1024 x 1024 it is 256 * 256 * 16
		// = 1048576 bytes.
		const uint64_t expected = uint64_t((width + 3) / 4) * uint64_t((height + 3) / 4) * 16;
		if (uncompressedLength != expected)
		{
			throw std::runtime_error("KTX2 level size doesn't match its dimensions");
		}

		const uint8_t* level = file + offset;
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
			if (!zstd_)
			{
				zstd_.reset(ZSTD_createDCtx());
				if (!zstd_)
				{
					throw std::bad_alloc();
				}
			}
			blocks_.reserve(kScratchBytes);
			// blocks_ is sized to exactly the expected bytes, so the decompressor cannot write
			// past it.
			blocks_.resize(static_cast<size_t>(expected));
			const size_t decoded = ZSTD_decompressDCtx(zstd_.get(), blocks_.data(), blocks_.size(), level, length);
			if (ZSTD_isError(decoded))
			{
				throw std::runtime_error(std::string("KTX2 zstd decode: ") + ZSTD_getErrorName(decoded));
			}
			// A short output would leave part of blocks_ holding the previous tile's blocks.
			if (decoded != expected)
			{
				throw std::runtime_error("KTX2 zstd data decoded to the wrong size");
			}
			level = blocks_.data();
		}

		capture::HalfRgbImage image;
		image.width = static_cast<int>(width);
		// Width and height fit an int because they are no larger than kMaxTileSize.
		image.height = static_cast<int>(height);
		DecodeAstcHdr(level, width, height, image);
		return image;
	}
} // namespace ostra::viewer
