/*
 * Tests decoding single panorama tiles to half-float RGB. It covers KTX2 files holding ASTC 4x4
 * HDR blocks, plain or zstd-supercompressed, as well as EXR and JPEG. It also checks float-to-half
 * narrowing, pooled pixel memory, and the message each failure carries. KTX2 inputs come from
 * MakeKtx2 and are edited in place at fixed header offsets with PutU32 and PutU64, which write
 * little-endian. Ktx2Error turns the outcome into a string, so each malformed case can be compared
 * with its exact message. Lossy decodes are checked with ExpectWithinAstcError; lossless paths are
 * checked bit for bit.
 */
#include "ViewerTestSupport.h"
#include "XvfbDisplay.h"

#include "app/ViewerErrors.h"
#include "io/WholeFile.h"
#include "panorama/HalfFloat.h"
#include "panorama/Ktx2Decoder.h"
#include "panorama/PixelMemory.h"
#include "panorama/TileDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <fstream>

namespace ostra::viewer
{
	namespace
	{
		using test::MakeKtx2;

		// ASTC HDR is lossy: every value within 0.12 + 10% of the source, and a small mean relative error.
		void ExpectWithinAstcError(const capture::HalfRgbImage& tile, const capture::RgbImage& source)
		{
			// Widens the halves back to floats so they can be compared with the float source.
			const capture::RgbImage decoded = test::Widened(tile);
			ASSERT_EQ(decoded.width, source.width);
			ASSERT_EQ(decoded.height, source.height);
			ASSERT_EQ(decoded.pixels.size(), source.pixels.size());
			double relativeSum = 0.0;
			for (size_t i = 0; i < source.pixels.size(); ++i)
			{
				const float expected = source.pixels[i];
				// Each value may miss by 0.12 plus 10% of its size, e.g. by up to 0.32 around an
				// expected 2.0.
				ASSERT_NEAR(decoded.pixels[i], expected, 0.12f + 0.1f * std::fabs(expected)) << "value " << i;
				// The divisor is at least 0.05, so values near zero don't inflate the mean. The
				// mean over all values must stay under 6%.
				relativeSum += std::fabs(decoded.pixels[i] - expected) / std::max(0.05f, std::fabs(expected));
			}
			EXPECT_LT(relativeSum / source.pixels.size(), 0.06);
		}

		// Writes v least-significant byte first into b[at..at+3], matching KTX2's little-endian
		// header. b must already be long enough.
		void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
		{
			for (int i = 0; i < 4; ++i)
			{
				b[at + i] = static_cast<uint8_t>(v >> (8 * i));
			}
		}

		// Writes the low 32 bits first, then the high 32.
		void PutU64(std::vector<uint8_t>& b, size_t at, uint64_t v)
		{
			PutU32(b, at, static_cast<uint32_t>(v));
			PutU32(b, at + 4, static_cast<uint32_t>(v >> 32));
		}

		// Returns the exception's message, or "(decoded)" on success, so a case that wrongly
		// decodes fails with a readable mismatch.
		std::string Ktx2Error(const std::vector<uint8_t>& file)
		{
			try
			{
				DecodeKtx2(file);
			}
			catch (const std::runtime_error& e)
			{
				return e.what();
			}
			return "(decoded)";
		}

		// Tiles are narrowed to half floats on the decoding threads as the driver would narrow floats: to the
		// nearest, ties to even, overflow to infinity, NaN kept; the vector path gives the scalar one's bits.
		TEST(TileDecoding, HalvesRoundToNearestEvenOnEveryPath)
		{
			const float inf = std::numeric_limits<float>::infinity();
			// Halves carry ten mantissa bits, so next to 1.0 they step by 1/1024. That makes
			// 1/2048 exactly half a step, which is why those cases are ties.
			const struct
			{
				float value;
				uint16_t half;
			} cases[] = {
			    {0.0f, 0x0000},
			    {-0.0f, 0x8000},
			    {1.0f, 0x3c00},
			    {-2.5f, 0xc100},
			    {1.0f + 1.0f / 2048, 0x3c00},         // a tie goes to the even neighbour below
			    {1.0f + 3.0f / 2048, 0x3c02},         // and to the even one above
			    {1.0f + 1.0f / 2048 + 1e-7f, 0x3c01}, // just past the tie
			    {65504.0f, 0x7bff},                   // the largest half
			    {65519.0f, 0x7bff},
			    {65520.0f, 0x7c00}, // rounds up past it
			    {1e9f, 0x7c00},
			    {-inf, 0xfc00},
			    {6.103515625e-05f, 0x0400},         // the smallest normal
			    {5.9604644775390625e-08f, 0x0001},  // the smallest subnormal
			    {2.98023223876953125e-08f, 0x0000}, // half of it: a tie, to zero
			    {8.94069671630859375e-08f, 0x0002}, // one and a half of it: a tie, to two
			    {6.1e-05f, 0x03ff},
			    {1e-10f, 0x0000},
			};
			std::vector<float> rgba;
			std::vector<uint16_t> expected;
			for (const auto& c : cases)
			{
				EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
				// Each value also goes through the pixel path: itself as red, its negation as
				// green, and its half as blue. Alpha 7.0 must be dropped.
				rgba.insert(rgba.end(), {c.value, -c.value, c.value * 0.5f, 7.0f});
				expected.insert(expected.end(), {c.half, FloatToHalf(-c.value), FloatToHalf(c.value * 0.5f)});
			}
			const float nan = std::numeric_limits<float>::quiet_NaN();
			// NaN's bits aren't listed; it only has to stay NaN, and the pixel path must match
			// FloatToHalf for it.
			EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(nan))));
			rgba.insert(rgba.end(), {nan, -nan, 1.0f, 0.0f});
			expected.insert(expected.end(), {FloatToHalf(nan), FloatToHalf(-nan), 0x3c00});

			// Nineteen pixels: two steps of eight on the vector path and a tail of three.
			std::vector<uint16_t> rgb(expected.size(), 0xdead);
			// rgb was prefilled with a marker value, so any entry left unwritten fails the
			// comparison. The output holds three halves per pixel, with no alpha.
			RgbaFloatsToRgbHalves(rgba.data(), rgba.size() / 4, rgb.data());
			EXPECT_EQ(rgb, expected);

			// Every half other than NaN comes back from its float unchanged.
			for (uint32_t h = 0; h <= 0xffff; ++h)
			{
				// The counter is 32 bits, so h <= 0xffff can end. All 65536 patterns are tried,
				// and NaN ones are skipped.
				const float wide = HalfToFloat(static_cast<uint16_t>(h));
				if (!std::isnan(wide))
				{
					ASSERT_EQ(FloatToHalf(wide), h) << std::hex << h;
				}
			}
		}

		TEST(TileDecoding, Ktx2PlainAndZstandardDecodeToTheSourceWithinAstcError)
		{
			// 16 x 16 is whole 4 x 4 blocks; 10 x 6 is not, so partial blocks at the right and
			// bottom edges are covered too.
			for (const auto& [w, h] : {std::pair{16, 16}, std::pair{10, 6}})
			{
				const capture::RgbImage source = test::GradientImage(w, h, 0.5f);
				const std::vector<uint8_t> blocks = test::EncodeAstcHdr(source);
				const capture::HalfRgbImage plain = DecodeKtx2(MakeKtx2(w, h, blocks, 0));
				const capture::HalfRgbImage zstd = DecodeKtx2(MakeKtx2(w, h, blocks, 2));
				ExpectWithinAstcError(plain, source);
				// Supercompression is lossless, so both files decode to identical halves.
				EXPECT_EQ(plain.pixels, zstd.pixels);
			}
		}

		TEST(TileDecoding, Ktx2RejectsMalformedFilesWithTheirMessage)
		{
			const capture::RgbImage source = test::GradientImage(8, 8, 0.0f);
			const std::vector<uint8_t> blocks = test::EncodeAstcHdr(source);
			const std::vector<uint8_t> good = MakeKtx2(8, 8, blocks, 0);
			const std::vector<uint8_t> goodZstd = MakeKtx2(8, 8, blocks, 2);

			struct Case
			{
				const char* name;
				std::vector<uint8_t> file;
				std::string error;
			};
			std::vector<Case> cases;
			// Copies the base file, applies one change, and records the message that change must
			// cause.
			const auto edit = [&](const char* name, const std::vector<uint8_t>& base, auto change, std::string error)
			{
				std::vector<uint8_t> f = base;
				change(f);
				cases.push_back({name, f, std::move(error)});
			};
			edit(
			    "short", good, [](auto& f) { f.resize(103); }, "not a KTX2 file");
			edit(
			    "identifier", good, [](auto& f) { f[5] = '1'; }, "not a KTX2 file");
			edit(
			    "format", good, [](auto& f) { PutU32(f, 12, 1000066001); },
			    "unsupported KTX2 format (vkFormat 1000066001) - expected ASTC 4x4 HDR, as ostra capture's --encode "
			    "uastc-hdr-4x4 writes");
			edit(
			    "zero width", good, [](auto& f) { PutU32(f, 20, 0); },
			    "unsupported KTX2 layout - expected a single 2D image");
			edit(
			    "cube map", good, [](auto& f) { PutU32(f, 36, 6); },
			    "unsupported KTX2 layout - expected a single 2D image");
			edit(
			    "scheme", good, [](auto& f) { PutU32(f, 44, 1); }, "unsupported KTX2 supercompression scheme 1");
			edit(
			    "offset past end", good, [](auto& f) { PutU64(f, 80, f.size() + 1); }, "KTX2 data is truncated");
			edit(
			    "offset wraps", good, [](auto& f) { PutU64(f, 80, ~uint64_t(0)); }, "KTX2 data is truncated");
			edit(
			    "length past end", good, [](auto& f) { PutU64(f, 88, 1 + f.size() - 112); }, "KTX2 data is truncated");
			edit(
			    "file cut short", good, [](auto& f) { f.resize(f.size() - 1); }, "KTX2 data is truncated");
			edit(
			    "level size", good, [](auto& f) { PutU64(f, 96, 63); }, "KTX2 level size doesn't match its dimensions");
			edit(
			    "dimensions", good, [](auto& f) { PutU32(f, 20, 12); }, "KTX2 level size doesn't match its dimensions");
			// A plain level shorter than its blocks would make the decoder read past the file.
			edit(
			    "short plain level", good, [](auto& f) { PutU64(f, 88, 32); }, "KTX2 data is truncated");
			edit(
			    "zstd garbage", goodZstd, [](auto& f) { std::memset(f.data() + 112, 0x5A, f.size() - 112); },
			    "KTX2 zstd decode: Unknown frame descriptor");
			edit(
			    "zstd short", MakeKtx2(8, 8, std::vector<uint8_t>(blocks.begin(), blocks.begin() + 48), 2),
			    [](auto& f)
			    {
				    PutU32(f, 20, 8);
				    PutU64(f, 96, 64);
			    },
			    "KTX2 zstd data decoded to the wrong size");
			edit(
			    "too large", good,
			    [](auto& f)
			    {
				    PutU32(f, 20, 65536);
				    PutU32(f, 24, 65536);
			    },
			    "KTX2 image is 65536 x 65536 px, larger than a panorama tile can be");

			for (const Case& c : cases)
			{
				EXPECT_EQ(Ktx2Error(c.file), c.error) << c.name;
			}
		}

		// A decoder kept from tile to tile (as each place in a batch keeps one) gives what a fresh decoder gives,
		// whatever came before: a larger or smaller tile, the other supercompression, or a tile that failed.
		TEST(TileDecoding, Ktx2DecoderKeptAcrossTilesDecodesEachAsAFreshOne)
		{
			// Builds a KTX2 file from a gradient of the given size and seed, with the given
			// scheme.
			const auto file = [](int w, int h, uint32_t scheme, float seed)
			{ return MakeKtx2(w, h, test::EncodeAstcHdr(test::GradientImage(w, h, seed)), scheme); };
			std::vector<uint8_t> broken = file(8, 8, 2, 0.0f);
			// The broken file's zstd frame is overwritten, so decoding it throws.
			std::memset(broken.data() + 112, 0x5A, broken.size() - 112);
			// Sizes grow and shrink and schemes alternate, with the failing tile third, so the
			// kept decoder must recover after the throw.
			const std::vector<std::vector<uint8_t>> sequence = {
			    file(32, 32, 2, 0.1f), file(8, 4, 0, 0.2f), broken, file(10, 6, 2, 0.3f), file(32, 32, 0, 0.4f),
			};

			// One Ktx2Decoder is reused for every tile and compared each time with a one-shot
			// DecodeKtx2.
			Ktx2Decoder kept;
			for (size_t i = 0; i < sequence.size(); ++i)
			{
				const std::vector<uint8_t>& f = sequence[i];
				if (i == 2)
				{
					EXPECT_THROW(kept.Decode(f.data(), f.size()), std::runtime_error);
					continue;
				}
				const capture::HalfRgbImage fresh = DecodeKtx2(f);
				const capture::HalfRgbImage reused = kept.Decode(f.data(), f.size());
				EXPECT_EQ(reused.width, fresh.width) << "tile " << i;
				EXPECT_EQ(reused.height, fresh.height) << "tile " << i;
				EXPECT_EQ(reused.pixels, fresh.pixels) << "tile " << i;
			}
		}

		// While a grid decodes, a released pixel buffer goes to the next request of its own size only, and
		// every buffer is whole and writable.
		TEST(TileDecoding, PixelMemoryReusesBuffersOfTheSameSizeWithinAScope)
		{
			using capture::PixelMemory;
			// The scope lives for the whole test, so every Take and Give below happens inside it.
			const capture::PixelMemoryScope scope;
			const size_t small = PixelMemory::kGrain;
			// large is one byte over six grains, so it spans more grains than small.
			const size_t large = 6 * PixelMemory::kGrain + 1;
			void* a = PixelMemory::Take(small);
			void* b = PixelMemory::Take(large);
			// Each buffer is written end to end to show it is whole and writable.
			std::memset(b, 0x7F, large);
			PixelMemory::Give(a, small);
			void* c = PixelMemory::Take(large);
			// a was given back, but at a different size, so it is not handed out for large.
			EXPECT_NE(c, a);
			std::memset(c, 0x11, large);
			PixelMemory::Give(b, large);
			EXPECT_EQ(PixelMemory::Take(large + 5), b); // the same number of grains
			// a comes back for the next request of its own size.
			EXPECT_EQ(PixelMemory::Take(small), a);
			// Every buffer goes back before the scope ends, each with a size of the same grain
			// count it was taken with.
			PixelMemory::Give(a, small);
			PixelMemory::Give(b, large + 5);
			PixelMemory::Give(c, large);
		}

#ifdef OSTRA_KTX_TOOL
		TEST(TileDecoding, Ktx2FromTheKtxToolDecodesToItsInput)
		{
			const auto dir = test::MakeTestDir("TileDecodingKtxTool");
			// Writes a 64 x 64 EXR and has the external tool encode it to ASTC HDR with zstd. The
			// decoded tile is then checked against the EXR as read back.
			test::WriteExr(dir / "tile.exr", test::GradientImage(64, 64, 0.3f), true);
			const test::ProcessResult run = test::RunProcess(
			    {OSTRA_KTX_TOOL, "create", "--format", "R16G16B16_SFLOAT", "--assign-tf", "linear", "--zstd", "18",
			     "--encode", "uastc-hdr-4x4", (dir / "tile.exr").string(), (dir / "0_0.ktx2").string()});
			// A non-zero exit reports the tool's standard error.
			ASSERT_EQ(run.exitCode, 0) << run.standardError;
			const capture::RgbImage input = test::Widened(DecodeExr((dir / "tile.exr").string()));
			ExpectWithinAstcError(DecodeTile((dir / "0_0.ktx2").string(), TileFormat::Ktx2), input);
		}
#endif

		TEST(TileDecoding, ExrAndJpegTiles)
		{
			const auto dir = test::MakeTestDir("TileDecoding");
			const capture::RgbImage source = test::GradientImage(16, 16, 1.0f);
			test::WriteExr(dir / "t.exr", source);
			const capture::HalfRgbImage exr = DecodeTile((dir / "t.exr").string(), TileFormat::Exr);
			EXPECT_EQ(exr.width, 16);
			ASSERT_EQ(exr.pixels.size(), source.pixels.size());
			// EXR is lossless here: each value must equal the source narrowed by FloatToHalf.
			for (size_t i = 0; i < source.pixels.size(); ++i)
			{
				ASSERT_EQ(exr.pixels[i], FloatToHalf(source.pixels[i])) << "value " << i;
			}

			capture::RgbImage ldr = source;
			// Values above 1 are clipped first, since JPEG can't hold them. The decode must then
			// be within 0.08 of the clipped image.
			for (float& v : ldr.pixels)
			{
				v = std::min(v, 1.0f);
			}
			test::WriteJpeg(dir / "t.jpg", ldr);
			const capture::HalfRgbImage jpg = DecodeTile((dir / "t.jpg").string(), TileFormat::Jpg);
			EXPECT_EQ(jpg.height, 16);
			EXPECT_LT(test::MaxAbsDifference(test::Widened(jpg), ldr), 0.08f);
		}

		TEST(TileDecoding, FailuresNameTheTileAndKeepTheirTypes)
		{
			const auto dir = test::MakeTestDir("TileDecodingFailures");
			const std::string missing = (dir / "none.ktx2").string();
			test::WriteText(dir / "bad.exr", "not an exr");
			test::WriteText(dir / "bad.jpg", "not a jpeg");
			test::WriteText(dir / "bad.ktx2", "tiny");
			// A directory named like a tile exists but cannot be read as a file.
			std::filesystem::create_directories(dir / "folder.ktx2");

			struct Case
			{
				std::string path;
				TileFormat format;
				std::string reason;
			};
			// Every message starts with the tile prefix and this reason. The JPEG case checks only
			// the prefix, and the bad EXR case only up to the decoder's own text.
			const Case cases[] = {
			    {missing, TileFormat::Ktx2, "File not found : " + missing},
			    {(dir / "folder.ktx2").string(), TileFormat::Ktx2,
			     "Could not open file for reading: " + (dir / "folder.ktx2").string()},
			    {(dir / "bad.ktx2").string(), TileFormat::Ktx2, "not a KTX2 file"},
			    {(dir / "none.exr").string(), TileFormat::Exr, "File not found: " + (dir / "none.exr").string()},
			    {(dir / "bad.jpg").string(), TileFormat::Jpg, ""},
			    {(dir / "bad.exr").string(), TileFormat::Exr,
			     "Failed to read EXR '" + (dir / "bad.exr").string() + "': "},
			};
			for (const Case& c : cases)
			{
				try
				{
					DecodeTile(c.path, c.format);
					ADD_FAILURE() << c.path << " decoded";
				}
				catch (const std::runtime_error& e)
				{
					const std::string prefix = "Could not load panorama tile " + c.path + ": ";
					// rfind from position 0 matches only at the start, so this is a starts-with
					// test.
					EXPECT_EQ(std::string(e.what()).rfind(prefix + c.reason, 0), 0u) << e.what();
				}
			}
			// Under the tile prefix, the underlying errors keep their own exception types.
			EXPECT_THROW(ReadWholeFile(missing), common::FileNotFoundError);
			EXPECT_THROW(DecodeExr((dir / "none.exr").string()), common::FileNotFoundError);
			EXPECT_THROW(DecodeExr((dir / "bad.exr").string()), capture::InvalidImageError);
		}

		TEST(TileDecoding, ExrPartTypesTheDecoderCannotHoldAreRefusedNotFatal)
		{
			const auto dir = test::MakeTestDir("TileDecodingExrPartType");
			test::WriteExr(dir / "plain.exr", test::GradientImage(8, 8, 0.2f));
			std::ifstream in(dir / "plain.exr", std::ios::binary);
			const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
			// A scanline file declaring another part type: the decoder would stop the program on each of these.
			for (const std::string type : {"tiledimage", "deepscanline", "deeptile", "mystery"})
			{
				// An EXR attribute is the name, NUL, the type name, NUL, a four-byte little-endian
				// size, then the value. Only the low size byte is set, which is enough for these
				// short names.
				std::string attribute = std::string("type") + '\0' + "string" + '\0';
				attribute += std::string{char(type.size()), 0, 0, 0} + type;
				std::string crafted = plain;
				// Byte 8 is just past the four-byte magic number and the four-byte version, where
				// the header attributes begin.
				crafted.insert(8, attribute);
				const auto path = dir / (type + ".exr");
				std::ofstream(path, std::ios::binary) << crafted;
				try
				{
					DecodeExr(path.string());
					ADD_FAILURE() << type << " decoded";
				}
				catch (const capture::InvalidImageError& e)
				{
					EXPECT_NE(std::string(e.what()).find("unsupported EXR part type '" + type + "'"), std::string::npos)
					    << e.what();
				}
			}
		}

		TEST(TileDecoding, ExrTilesThatFailToDecodeLeakNothing)
		{
			const auto dir = test::MakeTestDir("TileDecodingExrLeak");
			// 128 x 128 x 3 float channels: 192 KiB per call when the channels leak.
			test::WriteExrWithBadPixels(dir / "bad.exr", 128);
			const std::string path = (dir / "bad.exr").string();
			try
			{
				DecodeExr(path);
				ADD_FAILURE() << "decoded";
			}
			catch (const capture::InvalidImageError& e)
			{
				// Refused by the decoder, after it allocated the channels, not by the checks before it.
				EXPECT_EQ(std::string(e.what()).find("invalid EXR"), std::string::npos) << e.what();
			}
			// Twenty failing calls that leaked the channels would grow the heap by 20 x 192 KiB,
			// 3.75 MiB; growth must stay under 1 MiB.
			const size_t before = test::HeapBytesInUse();
			for (int i = 0; i < 20; ++i)
			{
				EXPECT_THROW(DecodeExr(path), capture::InvalidImageError);
			}
			EXPECT_LT(test::HeapBytesInUse(), before + (size_t(1) << 20));
		}

		TEST(TileDecoding, ExrTilesLargerThanATileAreRefusedFromTheirHeader)
		{
			const auto dir = test::MakeTestDir("TileDecodingExrSize");
			// One row, four pixels wider than kMaxTileSize; the decoder must refuse it from the
			// header with the size message.
			test::WriteExr(dir / "wide.exr", test::GradientImage(kMaxTileSize + 4, 1, 0.0f));
			try
			{
				DecodeExr((dir / "wide.exr").string());
				ADD_FAILURE() << "decoded";
			}
			catch (const capture::InvalidImageError& e)
			{
				EXPECT_NE(std::string(e.what()).find("larger than 4096 px a side"), std::string::npos) << e.what();
			}
		}
	} // namespace
} // namespace ostra::viewer
