#pragma once

#include "panorama/RgbImage.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ostra::viewer::test
{
	/** A fresh folder under the build tree for one test's files. */
	std::filesystem::path MakeTestDir(const std::string& name);

	void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
	void WriteText(const std::filesystem::path& path, const std::string& text);

	/** A w x h float RGB image with a smooth gradient reaching past 1 (HDR), offset by seed. */
	capture::RgbImage GradientImage(int width, int height, float seed);

	/** Encodes ASTC 4x4 HDR blocks of the image with astcenc. */
	std::vector<uint8_t> EncodeAstcHdr(const capture::RgbImage& image, unsigned threads = 1, float quality = 60.0f);

	/** A KTX2 file around ASTC 4x4 blocks; scheme 2 compresses the level with Zstandard. */
	std::vector<uint8_t> MakeKtx2(uint32_t width, uint32_t height, const std::vector<uint8_t>& blocks, uint32_t scheme);

	/** Writes an EXR (32-bit float RGB, or half floats) and a JPEG (8-bit RGB) of the image. */
	void WriteExr(const std::filesystem::path& path, const capture::RgbImage& image, bool halfFloat = false);
	void WriteJpeg(const std::filesystem::path& path, const capture::RgbImage& image);

	/** Writes a PNG of 8-bit RGB or RGBA pixels (rows from the top). */
	void WritePng(const std::filesystem::path& path, int width, int height, int channels,
	              const std::vector<uint8_t>& pixels);

	/** A GLB described by its JSON and one binary chunk. */
	struct GlbParts
	{
		nlohmann::json json;
		std::vector<uint8_t> bin;
	};

	/** A unit cube (24 vertices with normals, 36 indices of the given component type), red, in one scene node. */
	GlbParts CubeGlb(int indexComponentType = 5125, float size = 1.0f, float minY = -0.5f);

	void WriteGlb(const std::filesystem::path& path, const GlbParts& parts);

	/** Writes a GLB of the given JSON text (written as is, so it may nest deeper than a parser allows). */
	void WriteGlbText(const std::filesystem::path& path, std::string json, std::vector<uint8_t> bin);

	/** A valid 8-bit grey PNG of the given size, all black; deflated as it is made, so a huge one stays small. */
	std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height);

	/** Writes a size x size EXR of noise whose header is sound and whose pixel chunks in the second half
	 * of the file are garbage, so that decoding fails after the channels were allocated. */
	void WriteExrWithBadPixels(const std::filesystem::path& path, int size);

	/** Bytes of this process's heap in use (glibc), to see a leak across many calls. */
	size_t HeapBytesInUse();

	/** Largest difference between two float images of the same size. */
	float MaxAbsDifference(const capture::RgbImage& a, const capture::RgbImage& b);

	/** A decoded tile widened back to floats, to hold it against its float source. */
	capture::RgbImage Widened(const capture::HalfRgbImage& image);
} // namespace ostra::viewer::test
