#pragma once

#include "panorama/RgbImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct astcenc_context;
struct ZSTD_DCtx_s;

namespace ostra::viewer
{
	/**
	 * Decodes KTX2 tiles holding ASTC 4x4 HDR blocks (plain or Zstandard), one tile after another. It keeps
	 * what is costly to set up from tile to tile: the ASTC decoder context (tens of milliseconds and megabytes
	 * of tables each) and the Zstandard context and block buffer. One task uses it at a time.
	 */
	class Ktx2Decoder
	{
	public:
		Ktx2Decoder();
		~Ktx2Decoder();
		Ktx2Decoder(const Ktx2Decoder&) = delete;
		Ktx2Decoder& operator=(const Ktx2Decoder&) = delete;

		/** Decodes a whole KTX2 file to RGB half floats. Throws runtime_error. */
		capture::HalfRgbImage Decode(const uint8_t* file, size_t size);

		/** Reads the file at path (as ReadWholeFile of io/WholeFile.h does, with its errors) into a buffer kept for the
		 * next tile, and decodes it. */
		capture::HalfRgbImage DecodeFile(const std::string& path);

	private:
		struct ContextDeleter
		{
			void operator()(astcenc_context* context) const;
		};
		struct ZstdDeleter
		{
			void operator()(ZSTD_DCtx_s* context) const;
		};

		void DecodeAstcHdr(const uint8_t* blocks, uint32_t width, uint32_t height, capture::HalfRgbImage& out);

		std::unique_ptr<astcenc_context, ContextDeleter> astc_;
		std::unique_ptr<ZSTD_DCtx_s, ZstdDeleter> zstd_;
		capture::PixelVector<uint8_t> file_;
		capture::PixelVector<uint8_t> blocks_;
		std::vector<float> band_;
	};
} // namespace ostra::viewer
