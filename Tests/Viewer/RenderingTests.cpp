/*
 * Exercises the viewer's GPU paths against a live GL context: tone mapping, stroke blending, and
 * building a panorama texture from tiles. Each test draws into a FloatTarget, a one-row RGBA32F
 * framebuffer. Its constructor binds it and sets the viewport, so anything drawn after
 * construction lands there, and Read pulls the floats back. ToneMap chains the steps in order: the
 * target first, then an input texture from the given RGBA floats, the mapper's draw, and the
 * readback. Uniforms are set on the mapper's program between draws, which is why each change is
 * preceded by glUseProgram.
 */
#include "GlTestContext.h"
#include "ViewerTestSupport.h"

#include "panorama/PanoramaView.h"
#include "panorama/TileGrid.h"
#include "render/StrokeRenderer.h"
#include "render/ToneMapper.h"

#include <cmath>

namespace ostra::viewer
{
	namespace
	{
		using test::GlTestContext;

		// A float render target of w x 1 pixels to draw into and read back.
		struct FloatTarget
		{
			GLuint texture = 0;
			GLuint framebuffer = 0;
			int width = 0;

			// Leaves the framebuffer bound and the viewport at w x 1, so it must be built before
			// the draw it is meant to capture. The float format keeps negative and above-one
			// values that an 8-bit target would clamp.
			explicit FloatTarget(int w) : width(w)
			{
				glGenTextures(1, &texture);
				glBindTexture(GL_TEXTURE_2D, texture);
				glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
				glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
				glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
				glGenFramebuffers(1, &framebuffer);
				glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
				glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
				glViewport(0, 0, w, 1);
			}
			// Deletes GL objects, so the test's context must still be current when a target goes
			// out of scope.
			~FloatTarget()
			{
				glDeleteFramebuffers(1, &framebuffer);
				glDeleteTextures(1, &texture);
			}
			// Rebinds its own framebuffer first, since another may have been bound after
			// construction. Returns width x 4 floats, RGBA per pixel.
			std::vector<float> Read() const
			{
				std::vector<float> out(static_cast<size_t>(width) * 4);
				glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
				glReadPixels(0, 0, width, 1, GL_RGBA, GL_FLOAT, out.data());
				return out;
			}
		};

		// Builds a one-row texture whose width is rgba.size() / 4, e.g. eight floats give two
		// pixels. Nearest filtering keeps each pixel from mixing with its neighbour.
		GLuint InputTexture(const std::vector<float>& rgba)
		{
			GLuint texture = 0;
			glGenTextures(1, &texture);
			glBindTexture(GL_TEXTURE_2D, texture);
			glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, static_cast<GLsizei>(rgba.size() / 4), 1, 0, GL_RGBA, GL_FLOAT,
			             rgba.data());
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
			return texture;
		}

		// The target is created before the input and the draw, so the draw lands in it. The input
		// is deleted before readback, since only the target's pixels are read.
		std::vector<float> ToneMap(ToneMapper& mapper, const std::vector<float>& rgba)
		{
			FloatTarget target(static_cast<int>(rgba.size() / 4));
			const GLuint input = InputTexture(rgba);
			mapper.Draw(input);
			glDeleteTextures(1, &input);
			return target.Read();
		}

		using ToneMapping = GlTestContext;

		TEST_F(ToneMapping, DefaultsOnlyBalanceTheWhiteAndEncode)
		{
			ToneMapper mapper;
			// Two pixels: mid-grey, and one with a negative red channel to check out-of-range
			// input.
			const std::vector<float> out = ToneMap(mapper, {0.18f, 0.18f, 0.18f, 1.0f, -0.5f, 0.2f, 0.1f, 1.0f});
			// Mid-grey stays a near-neutral grey at the sRGB code value of 0.18 (0.4614).
			for (int c = 0; c < 3; ++c)
			{
				EXPECT_NEAR(out[c], 0.4614f, 0.03f) << "channel " << c;
			}
			EXPECT_FLOAT_EQ(out[3], 1.0f);
			// Channels 4 to 7 are the second pixel.
			for (int c = 4; c < 8; ++c)
			{
				EXPECT_TRUE(std::isfinite(out[c])) << "channel " << c;
			}
			EXPECT_LT(out[4], 0.0f) << "a negative channel stays linear and negative, not black";
		}

		TEST_F(ToneMapping, OutputSpaceBlendsAndTemperatureWarmsOrCools)
		{
			ToneMapper mapper;
			const std::vector<float> colour = {0.6f, 0.2f, 0.05f, 1.0f};
			// glUniform writes to the program currently in use, so the mapper's program is made
			// current before each uniform change.
			glUseProgram(mapper.Program());
			const GLint space = glGetUniformLocation(mapper.Program(), "outputColorSpace");
			glUniform1f(space, 0.0f);
			const std::vector<float> srgb = ToneMap(mapper, colour);
			glUseProgram(mapper.Program());
			glUniform1f(space, 1.0f);
			const std::vector<float> p3 = ToneMap(mapper, colour);
			glUseProgram(mapper.Program());
			glUniform1f(space, 0.5f);
			const std::vector<float> half = ToneMap(mapper, colour);
			for (int c = 0; c < 3; ++c)
			{
				// A setting of 0.5 must give the exact average of the two end results, so the
				// output space blends linearly in the uniform.
				EXPECT_NEAR(half[c], (srgb[c] + p3[c]) / 2.0f, 1e-5) << "channel " << c;
			}
			// Red must differ by more than 0.01 between the two spaces, or the blend check above
			// would pass trivially.
			EXPECT_GT(std::fabs(srgb[0] - p3[0]), 0.01f);

			glUniform1f(space, 0.0f);
			const GLint temperature = glGetUniformLocation(mapper.Program(), "colorTemperature");
			const std::vector<float> grey = {0.18f, 0.18f, 0.18f, 1.0f};
			std::vector<std::vector<float>> results;
			for (float kelvin : {3000.0f, 4250.0f, 8000.0f})
			{
				glUseProgram(mapper.Program());
				glUniform1f(temperature, kelvin);
				results.push_back(ToneMap(mapper, grey));
			}
			// The grey takes on the target white: warm at 3000 K, cool at 8000 K, in between at 4250 K.
			const auto warmth = [](const std::vector<float>& p) { return p[0] - p[2]; };
			// warmth is red minus blue. It must be above 0.05 at 3000 K, below zero at 8000 K, and
			// strictly between those two at 4250 K.
			EXPECT_GT(warmth(results[0]), 0.05f);
			EXPECT_LT(warmth(results[2]), 0.0f);
			EXPECT_LT(warmth(results[1]), warmth(results[0]));
			EXPECT_GT(warmth(results[1]), warmth(results[2]));
		}

		using StrokeBlending = GlTestContext;

		TEST_F(StrokeBlending, HardStrokesNeverDriveAFloatTargetNegative)
		{
			AnnotationData data;
			AnnotationRecord a;
			// A black, fully hard stroke from x = -1 to 1, drawn with identity matrices, so it
			// runs across the whole row in clip space.
			a.color = {0, 0, 0};
			a.hardness = 1.0f;
			a.thickness = 200.0f;
			StrokeSegment s;
			s.points = {{-1.0f, 0, 0}, {1.0f, 0, 0}};
			s.chains = {0, 1};
			a.segments.push_back(s);
			data.annotations.push_back(a);
			StrokeRenderer strokes(data, ViewerMode::Image, 9.0f);

			FloatTarget target(16);
			// The target starts at 0.5 grey, so a blend that subtracts too much shows as a
			// negative value, which the float target keeps.
			glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
			glClear(GL_COLOR_BUFFER_BIT);
			glDisable(GL_DEPTH_TEST);
			strokes.Draw(Mat4::Identity(), Mat4::Identity());
			const std::vector<float> out = target.Read();
			float darkest = 1.0f;
			for (size_t i = 0; i < out.size(); i += 4)
			{
				for (int c = 0; c < 3; ++c)
				{
					EXPECT_GE(out[i + c], 0.0f) << "pixel " << i / 4;
					darkest = std::min(darkest, out[i + c]);
				}
			}
			// The stroke must really darken something, or the non-negative check would pass on an
			// untouched target.
			EXPECT_LT(darkest, 0.05f) << "the stroke covers the middle of the row";
		}

		using TileGridTexture = GlTestContext;

		TEST_F(TileGridTexture, AssemblesTilesWithRowThreeOnTopAndKeepsTheAssetOnFailure)
		{
			const auto dir = test::MakeTestDir("TileGridTexture");
			// A 2 x 1 three-channel PNG gives the view a first texture to compare against after
			// the failed loads.
			test::WritePng(dir / "asset.png", 2, 1, 3, {10, 20, 30, 40, 50, 60});
			PanoramaView view((dir / "asset.png").string());
			const GLuint assetTexture = view.Texture();

			// Each tile is one flat colour that encodes its column and row.
			const int n = 4;
			// Four rows of eight 4 x 4 tiles. Red is 0.125 * (c + 1), green is 0.25 * (r + 1), and
			// blue is 2.0, above the 0..1 range.
			for (int r = 0; r < 4; ++r)
			{
				for (int c = 0; c < 8; ++c)
				{
					capture::RgbImage tile;
					tile.width = tile.height = n;
					for (int i = 0; i < n * n; ++i)
					{
						tile.pixels.insert(tile.pixels.end(), {0.125f * (c + 1), 0.25f * (r + 1), 2.0f});
					}
					// Even columns use supercompression scheme 2 and odd ones scheme 0, so one
					// grid mixes zstd and plain files.
					test::WriteBytes(TileFileName(dir.string(), "h", c, r, TileFormat::Ktx2),
					                 test::MakeKtx2(n, n, test::EncodeAstcHdr(tile), c % 2 == 0 ? 2 : 0));
				}
			}
			// Neither call loads: the directory holds only .ktx2 tiles, and "KTX" is not an
			// accepted format name. After both failures the view must still hold the asset texture
			// and stay non-linear.
			EXPECT_THROW(LoadTileGrid(view, dir.string(), "h", "exr"), std::runtime_error);
			EXPECT_THROW(LoadTileGrid(view, dir.string(), "h", "KTX"), std::runtime_error);
			EXPECT_EQ(view.Texture(), assetTexture);
			EXPECT_FALSE(view.IsLinear());

			LoadTileGrid(view, dir.string(), "h", "ktx");
			EXPECT_TRUE(view.IsLinear());
			EXPECT_NE(view.Texture(), assetTexture);
			// The assembled texture is 8 * n = 32 px wide and 4 * n = 16 px high, with three
			// floats per pixel.
			std::vector<float> pixels(8 * n * 4 * n * 3);
			glBindTexture(GL_TEXTURE_2D, view.Texture());
			// Rows are read back with no padding, which the index arithmetic below relies on.
			glPixelStorei(GL_PACK_ALIGNMENT, 1);
			glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_FLOAT, pixels.data());
			for (int r = 0; r < 4; ++r)
			{
				for (int c = 0; c < 8; ++c)
				{
					// Samples one pixel in from each tile's corner to stay off tile edges. Tile
					// row r starts at y = (3 - r) * n, so row 3 fills the first n rows read back
					// and row 0 the last; e.g. r = 0 samples y = 13.
					const int x = c * n + 1;
					const int y = (3 - r) * n + 1;
					const float* p = &pixels[(static_cast<size_t>(y) * 8 * n + x) * 3];
					// The tolerances allow for ASTC loss.
					EXPECT_NEAR(p[0], 0.125f * (c + 1), 0.03f) << c << "_" << r;
					EXPECT_NEAR(p[1], 0.25f * (r + 1), 0.05f) << c << "_" << r;
				}
			}
		}
	} // namespace
} // namespace ostra::viewer
