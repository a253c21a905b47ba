/*
 * Builds the inputs the viewer tests feed to the code under test, and measures what comes out. It
 * makes per-test folders, synthetic HDR gradients, ASTC 4x4 HDR blocks wrapped in KTX2 (optionally
 * Zstandard-compressed), EXR, JPEG and PNG files, and a glTF binary cube. It also makes very large
 * blank PNGs, EXRs with corrupted pixel data, a heap-usage reading and image comparisons. Files
 * are written whole in binary, and the encoders throw std::runtime_error when the library reports
 * failure.
 */
#include "ViewerTestSupport.h"

#include "panorama/HalfFloat.h"

#include <astcenc.h>
#include <stb_image_write.h>
#include <tinyexr.h>
#include <malloc.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace ostra::viewer::test
{
	std::filesystem::path MakeTestDir(const std::string& name)
	{
		// Removes whatever an earlier run left, so each test starts with an empty folder under the
		// build tree.
		const std::filesystem::path dir = std::filesystem::path(OSTRA_BINARY_DIR) / "ViewerTests" / name;
		std::filesystem::remove_all(dir);
		std::filesystem::create_directories(dir);
		return dir;
	}

	void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
	{
		// Opens in binary, replacing any existing file.
		std::ofstream out(path, std::ios::binary);
		out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	void WriteText(const std::filesystem::path& path, const std::string& text)
	{
		std::ofstream out(path, std::ios::binary);
		out << text;
	}

	capture::RgbImage GradientImage(int width, int height, float seed)
	{
		capture::RgbImage image;
		image.width = width;
		image.height = height;
		image.pixels.resize(static_cast<size_t>(width) * height * 3);
		for (int y = 0; y < height; ++y)
		{
			for (int x = 0; x < width; ++x)
			{
				float* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
				const float fx = static_cast<float>(x) / width;
				const float fy = static_cast<float>(y) / height;
				// Red grows with x and with seed, and the 2 * fx * fy term pushes it past 1 toward
				// the bottom right: near the last pixel, red is about 2.65 + 0.1 * seed. Green
				// stays within 0.05..0.45 and blue within 0.2..0.5.
				p[0] = 0.05f + 0.6f * fx + 0.1f * seed + 2.0f * fx * fy;
				p[1] = 0.05f + 0.4f * fy;
				p[2] = 0.2f + 0.3f * std::fabs(std::sin(seed + fx * 3.0f));
			}
		}
		return image;
	}

	std::vector<uint8_t> EncodeAstcHdr(const capture::RgbImage& image, unsigned threads, float quality)
	{
		astcenc_config config;
		// HDR profile with 4x4x1 blocks at the given quality.
		if (astcenc_config_init(ASTCENC_PRF_HDR, 4, 4, 1, quality, 0, &config) != ASTCENC_SUCCESS)
		{
			throw std::runtime_error("astcenc config failed");
		}
		astcenc_context* context = nullptr;
		// A thread count of 0 becomes 1, so one worker always runs.
		threads = std::max(threads, 1u);
		if (astcenc_context_alloc(&config, threads, &context) != ASTCENC_SUCCESS)
		{
			throw std::runtime_error("astcenc context failed");
		}
		// astcenc is given RGBA floats, so alpha is filled with 1.
		std::vector<float> rgba(static_cast<size_t>(image.width) * image.height * 4);
		for (size_t i = 0; i < static_cast<size_t>(image.width) * image.height; ++i)
		{
			rgba[i * 4 + 0] = image.pixels[i * 3 + 0];
			rgba[i * 4 + 1] = image.pixels[i * 3 + 1];
			rgba[i * 4 + 2] = image.pixels[i * 3 + 2];
			rgba[i * 4 + 3] = 1.0f;
		}
		void* slices[1] = {rgba.data()};
		astcenc_image input{static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), 1,
		                    ASTCENC_TYPE_F32, slices};
		const astcenc_swizzle swizzle{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
		// Each 4x4 block is 16 bytes, rounded up per axis: a 1024 x 1024 image gives 256 * 256 *
		// 16 bytes, and a 5 x 5 image gives 2 * 2 * 16 = 64.
		std::vector<uint8_t> blocks(static_cast<size_t>((image.width + 3) / 4) * ((image.height + 3) / 4) * 16);
		std::vector<std::thread> workers;
		std::vector<astcenc_error> results(threads, ASTCENC_SUCCESS);
		for (unsigned t = 0; t < threads; ++t)
		{
			// Every worker compresses with the same context and output, passing its own thread
			// index. astcenc shares the blocks among the threads that call it.
			workers.emplace_back(
			    [&, t]
			    { results[t] = astcenc_compress_image(context, &input, &swizzle, blocks.data(), blocks.size(), t); });
		}
		for (auto& w : workers)
		{
			w.join();
		}
		// The context is freed before results are checked, so a failure throws without leaking it.
		astcenc_context_free(context);
		for (astcenc_error e : results)
		{
			if (e != ASTCENC_SUCCESS)
			{
				throw std::runtime_error(std::string("astcenc compress failed: ") + astcenc_get_error_string(e));
			}
		}
		return blocks;
	}

	namespace
	{
		// Little-endian store into bytes that must already exist at [at, at + 4).
		void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
		{
			for (int i = 0; i < 4; ++i)
			{
				b[at + i] = static_cast<uint8_t>(v >> (8 * i));
			}
		}

		void PutU64(std::vector<uint8_t>& b, size_t at, uint64_t v)
		{
			PutU32(b, at, static_cast<uint32_t>(v));
			PutU32(b, at + 4, static_cast<uint32_t>(v >> 32));
		}
	} // namespace

	std::vector<uint8_t> MakeKtx2(uint32_t width, uint32_t height, const std::vector<uint8_t>& blocks, uint32_t scheme)
	{
		// Scheme 2 sizes the level to ZSTD_compressBound, compresses at level 3, then shrinks it
		// to the compressed size. Any other scheme stores the blocks as they are.
		std::vector<uint8_t> level = blocks;
		if (scheme == 2)
		{
			level.resize(ZSTD_compressBound(blocks.size()));
			level.resize(ZSTD_compress(level.data(), level.size(), blocks.data(), blocks.size(), 3));
		}
		const uint8_t identifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
		// A 112-byte header, zero except the fields set below, followed directly by the single
		// level.
		std::vector<uint8_t> file(112, 0);
		std::memcpy(file.data(), identifier, 12);
		PutU32(file, 12, 1000066000); // ASTC 4x4 SFLOAT
		PutU32(file, 16, 1);          // typeSize
		PutU32(file, 20, width);
		PutU32(file, 24, height);
		PutU32(file, 36, 1); // faceCount
		PutU32(file, 40, 1); // levelCount
		PutU32(file, 44, scheme);
		// The level index: the data starts right after the header at byte 112, then the stored
		// size, then the uncompressed size.
		PutU64(file, 80, file.size());
		PutU64(file, 88, level.size());
		PutU64(file, 96, blocks.size());
		file.insert(file.end(), level.begin(), level.end());
		return file;
	}

	void WriteExr(const std::filesystem::path& path, const capture::RgbImage& image, bool halfFloat)
	{
		const char* err = nullptr;
		// Passes 3 components, and the last flag picks half-float output.
		if (SaveEXR(image.pixels.data(), image.width, image.height, 3, halfFloat ? 1 : 0, path.c_str(), &err) !=
		    TINYEXR_SUCCESS)
		{
			// The library's message is copied before it is freed, then thrown.
			std::string message = err ? err : "unknown";
			FreeEXRErrorMessage(err);
			throw std::runtime_error("SaveEXR failed: " + message);
		}
	}

	void WriteJpeg(const std::filesystem::path& path, const capture::RgbImage& image)
	{
		std::vector<uint8_t> bytes(image.pixels.size());
		for (size_t i = 0; i < bytes.size(); ++i)
		{
			// Clamps to [0, 1], scales to 255 and rounds: 0.5 becomes 128, and 2.0 becomes 255.
			bytes[i] = static_cast<uint8_t>(std::clamp(image.pixels[i], 0.0f, 1.0f) * 255.0f + 0.5f);
		}
		stbi_write_jpg(path.c_str(), image.width, image.height, 3, bytes.data(), 95);
	}

	void WritePng(const std::filesystem::path& path, int width, int height, int channels,
	              const std::vector<uint8_t>& pixels)
	{
		// Rows are tightly packed, so the stride is width * channels.
		stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels);
	}

	GlbParts CubeGlb(int indexComponentType, float size, float minY)
	{
		std::vector<float> positions;
		std::vector<float> normals;
		std::vector<uint32_t> indices;
		// h is half the edge, and lift moves the centre so the bottom sits at minY. With the
		// defaults (size 1, minY -0.5), lift is 0 and the cube spans -0.5..0.5.
		const float h = size / 2.0f;
		const float lift = minY + h;
		// Normal, then the two axes spanning the face.
		const float faces[6][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
		                              {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
		                              {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
		// For each face, u cross v equals the normal. Corners 0, 1, 2 are (-u,-v), (+u,-v),
		// (-u,+v), so both triangles wind counter-clockwise seen from outside.
		for (const auto& face : faces)
		{
			const float* n = face[0];
			const float* u = face[1];
			const float* v = face[2];
			const uint32_t base = static_cast<uint32_t>(positions.size() / 3);
			for (int corner = 0; corner < 4; ++corner)
			{
				// Bit 0 of the corner picks the sign along u, and bit 1 the sign along v. Each
				// corner is normal plus or minus u plus or minus v, scaled by h.
				const float su = (corner & 1) ? 1.0f : -1.0f;
				const float sv = (corner & 2) ? 1.0f : -1.0f;
				for (int k = 0; k < 3; ++k)
				{
					positions.push_back((n[k] + su * u[k] + sv * v[k]) * h + (k == 1 ? lift : 0.0f));
					normals.push_back(n[k]);
				}
			}
			indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
		}

		GlbParts parts;
		// Appends one section and pads the buffer to a multiple of 4 bytes, so the next buffer
		// view starts aligned. It returns where the section starts.
		const auto append = [&](const void* data, size_t bytes)
		{
			const size_t at = parts.bin.size();
			parts.bin.resize(at + bytes);
			std::memcpy(parts.bin.data() + at, data, bytes);
			while (parts.bin.size() % 4 != 0)
			{
				parts.bin.push_back(0);
			}
			return at;
		};
		const size_t posAt = append(positions.data(), positions.size() * 4);
		const size_t nrmAt = append(normals.data(), normals.size() * 4);
		std::vector<uint8_t> indexBytes;
		// Index width follows the glTF component type: 5121 takes 1 byte, 5123 takes 2, and
		// anything else 4. Each index is stored little-endian.
		const size_t indexSize = indexComponentType == 5121 ? 1 : indexComponentType == 5123 ? 2 : 4;
		for (uint32_t i : indices)
		{
			for (size_t b = 0; b < indexSize; ++b)
			{
				indexBytes.push_back(static_cast<uint8_t>(i >> (8 * b)));
			}
		}
		const size_t idxAt = append(indexBytes.data(), indexBytes.size());

		using nlohmann::json;
		const size_t vertexCount = positions.size() / 3;
		// Three accessors read positions, normals and indices from the three buffer views. The
		// position min and max match the cube's actual bounds, from minY to minY + size.
		parts.json = {
		    {"asset", {{"version", "2.0"}}},
		    {"scene", 0},
		    {"scenes", json::array({{{"nodes", json::array({0})}}})},
		    {"nodes", json::array({{{"mesh", 0}}})},
		    {"meshes", json::array({{{"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
		                                                          {"indices", 2},
		                                                          {"material", 0}}})}}})},
		    {"materials", json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 1.0}}}}}})},
		    {"buffers", json::array({{{"byteLength", parts.bin.size()}}})},
		    {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", posAt}, {"byteLength", positions.size() * 4}},
		                                 {{"buffer", 0}, {"byteOffset", nrmAt}, {"byteLength", normals.size() * 4}},
		                                 {{"buffer", 0}, {"byteOffset", idxAt}, {"byteLength", indexBytes.size()}}})},
		    {"accessors",
		     json::array({{{"bufferView", 0},
		                   {"componentType", 5126},
		                   {"count", vertexCount},
		                   {"type", "VEC3"},
		                   {"min", {-h, minY, -h}},
		                   {"max", {h, minY + size, h}}},
		                  {{"bufferView", 1}, {"componentType", 5126}, {"count", vertexCount}, {"type", "VEC3"}},
		                  {{"bufferView", 2},
		                   {"componentType", indexComponentType},
		                   {"count", indices.size()},
		                   {"type", "SCALAR"}}})},
		};
		return parts;
	}

	void WriteGlb(const std::filesystem::path& path, const GlbParts& parts)
	{
		WriteGlbText(path, parts.json.dump(), parts.bin);
	}

	void WriteGlbText(const std::filesystem::path& path, std::string json, std::vector<uint8_t> bin)
	{
		// Both chunks must be 4-byte multiples: JSON is padded with spaces, binary data with
		// zeros.
		while (json.size() % 4 != 0)
		{
			json += ' ';
		}
		while (bin.size() % 4 != 0)
		{
			bin.push_back(0);
		}
		std::vector<uint8_t> out;
		const auto u32 = [&](uint32_t v)
		{
			for (int i = 0; i < 4; ++i)
			{
				out.push_back(static_cast<uint8_t>(v >> (8 * i)));
			}
		};
		u32(0x46546C67);
		u32(2);
		// The total length counts the 12-byte header and both 8-byte chunk headers. For example,
		// JSON of 10 bytes padded to 12 and 5 bytes of data padded to 8 give 12 + 8 + 12 + 8 + 8 =
		// 48.
		u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
		u32(static_cast<uint32_t>(json.size()));
		u32(0x4E4F534A);
		out.insert(out.end(), json.begin(), json.end());
		u32(static_cast<uint32_t>(bin.size()));
		u32(0x004E4942);
		out.insert(out.end(), bin.begin(), bin.end());
		WriteBytes(path, out);
	}

	std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height)
	{
		std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
		// Writes one PNG chunk: big-endian length, type, data, then a CRC over the type and data
		// only, which is why the CRC starts after the length.
		const auto chunk = [&png](const char* type, const std::vector<uint8_t>& data)
		{
			const auto be32 = [&png](uint32_t v)
			{
				for (int shift = 24; shift >= 0; shift -= 8)
				{
					png.push_back(static_cast<uint8_t>(v >> shift));
				}
			};
			be32(static_cast<uint32_t>(data.size()));
			const size_t start = png.size();
			png.insert(png.end(), type, type + 4);
			png.insert(png.end(), data.begin(), data.end());
			be32(static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
		};
		// Width and height are stored big-endian. Byte 9 stays 0 for grey, and compression, filter
		// and interlace stay 0.
		std::vector<uint8_t> header(13, 0);
		for (int i = 0; i < 4; ++i)
		{
			header[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
			header[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
		}
		header[8] = 8; // bit depth; colour type 0 (grey)
		chunk("IHDR", header);

		// Each row is a filter byte and width zero samples.
		z_stream z{};
		deflateInit(&z, Z_BEST_SPEED);
		// A row is one filter byte of 0 plus width zero samples: a 4 x 2 image deflates 2 rows of
		// 5 bytes.
		const std::vector<uint8_t> row(width + 1, 0);
		std::vector<uint8_t> idat;
		std::vector<uint8_t> buffer(1 << 16);
		// The extra pass at y == height feeds no input and finishes the stream.
		for (uint32_t y = 0; y <= height; ++y)
		{
			const bool last = y == height;
			z.next_in = const_cast<Bytef*>(row.data());
			z.avail_in = last ? 0 : static_cast<uInt>(row.size());
			// Drains output while deflate fills the whole 64 KiB buffer, so no compressed bytes
			// are left behind.
			do
			{
				z.next_out = buffer.data();
				z.avail_out = static_cast<uInt>(buffer.size());
				deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
				idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
			} while (z.avail_out == 0);
		}
		deflateEnd(&z);
		chunk("IDAT", idat);
		chunk("IEND", {});
		return png;
	}

	void WriteExrWithBadPixels(const std::filesystem::path& path, int size)
	{
		capture::RgbImage noise;
		noise.width = size;
		noise.height = size;
		uint32_t seed = 12345;
		for (int i = 0; i < size * size * 3; ++i)
		{
			// A fixed-seed linear congruential sequence; the top 24 bits divided by 2^24 give
			// values in [0, 1), the same on every run.
			seed = seed * 1664525u + 1013904223u;
			noise.pixels.push_back(static_cast<float>(seed >> 8) / 16777216.0f);
		}
		WriteExr(path, noise, true);
		std::ifstream in(path, std::ios::binary);
		std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
		// Past the header's attributes (name, type, size, value) is the offset table, which ends where the first
		// chunk starts. Only the data of each chunk is overwritten: its row and size stay sound.
		size_t at = 8;
		while (bytes.at(at) != 0)
		{
			at += std::strlen(reinterpret_cast<const char*>(&bytes.at(at))) + 1;
			at += std::strlen(reinterpret_cast<const char*>(&bytes.at(at))) + 1;
			uint32_t length = 0;
			std::memcpy(&length, &bytes.at(at), 4);
			at += 4 + length;
		}
		const size_t table = at + 1;
		uint64_t firstChunk = 0;
		std::memcpy(&firstChunk, &bytes.at(table), 8);
		// Each table entry holds a chunk's file offset. At that offset come 4 bytes of row, then
		// the 4-byte data size, then the data.
		for (size_t entry = table; entry < firstChunk; entry += 8)
		{
			uint64_t chunk = 0;
			std::memcpy(&chunk, &bytes.at(entry), 8);
			uint32_t length = 0;
			std::memcpy(&length, &bytes.at(chunk + 4), 4);
			// Only chunks starting in the second half of the file have their data overwritten with
			// 0x5A, so earlier chunks still decode.
			if (chunk >= bytes.size() / 2)
			{
				std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(chunk + 8), length, uint8_t(0x5A));
			}
		}
		WriteBytes(path, bytes);
	}

	size_t HeapBytesInUse()
	{
		const struct mallinfo2 info = mallinfo2();
		// glibc's in-use ordinary blocks plus bytes in memory-mapped blocks, so large allocations
		// are counted as well.
		return info.uordblks + info.hblkhd;
	}

	float MaxAbsDifference(const capture::RgbImage& a, const capture::RgbImage& b)
	{
		float worst = 0.0f;
		// Only the overlapping prefix is compared, and two empty images give 0.
		for (size_t i = 0; i < std::min(a.pixels.size(), b.pixels.size()); ++i)
		{
			worst = std::max(worst, std::fabs(a.pixels[i] - b.pixels[i]));
		}
		return worst;
	}

	capture::RgbImage Widened(const capture::HalfRgbImage& image)
	{
		capture::RgbImage wide;
		wide.width = image.width;
		wide.height = image.height;
		wide.pixels.reserve(image.pixels.size());
		for (const uint16_t half : image.pixels)
		{
			// Each half is widened by HalfToFloat, and width and height are carried over.
			wide.pixels.push_back(HalfToFloat(half));
		}
		return wide;
	}
} // namespace ostra::viewer::test
