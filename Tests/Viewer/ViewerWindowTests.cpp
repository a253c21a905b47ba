/*
 * Runs the viewer in a virtual X display and checks its rendered pixels. Each test writes its
 * asset and data files into a fresh directory, builds a ViewerApp from ViewerOptions, checks
 * ErrorText, and steps a few frames. It then reads the framebuffer back through Capture and tests
 * sampled pixels against expected colours. Capture installs a frame observer for one Step, removes
 * it again, and saves the image as a PNG beside the inputs.
 */
#include "ViewerTestSupport.h"
#include "XvfbDisplay.h"

#include "app/ViewerApp.h"
#include "panorama/TileDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace ostra::viewer
{
	namespace
	{
		// The window's pixels as 8-bit RGB, rows from the top.
		struct Screenshot
		{
			int width = 0;
			int height = 0;
			std::vector<uint8_t> rgb;

			// Rows are packed, with 3 bytes per pixel. For width 200, pixel (5, 2) starts at byte
			// (2*200+5)*3 = 1215. There is no bounds check, so callers keep x and y inside the
			// image.
			const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
		};

		// Draws one more frame and reads it back before it is shown.
		Screenshot Capture(ViewerApp& app, const std::filesystem::path& png)
		{
			Screenshot shot;
			// The lambda captures shot and app by reference and runs inside the next Step. It must
			// be cleared after that Step so it can never touch shot once it is gone.
			app.SetFrameObserver(
			    [&]
			    {
				    glfwGetFramebufferSize(app.Window(), &shot.width, &shot.height);
				    std::vector<uint8_t> bottomUp(static_cast<size_t>(shot.width) * shot.height * 3);
				    // Pack alignment 1 keeps each row exactly width*3 bytes. With the default of
				    // 4, a width whose width*3 is not a multiple of 4 would pad each row and
				    // overrun the buffer sized at width*height*3.
				    glPixelStorei(GL_PACK_ALIGNMENT, 1);
				    glReadPixels(0, 0, shot.width, shot.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
				    shot.rgb.resize(bottomUp.size());
				    const size_t row = static_cast<size_t>(shot.width) * 3;
				    // glReadPixels returns rows bottom-up, so they are flipped to top-down. With
				    // height 1024, output row 0 comes from input row 1023.
				    for (int y = 0; y < shot.height; ++y)
				    {
					    std::copy_n(&bottomUp[(shot.height - 1 - y) * row], row, &shot.rgb[y * row]);
				    }
			    });
			app.Step();
			app.SetFrameObserver(nullptr);
			// If the observer never ran, width and height are still 0.
			test::WritePng(png, shot.width, shot.height, 3, shot.rgb);
			return shot;
		}

		size_t DistinctColours(const Screenshot& shot)
		{
			std::set<uint32_t> colours;
			// Only every seventh pixel is sampled (a stride of 21 bytes), so the count is a lower
			// bound on the distinct colours in the image.
			for (size_t i = 0; i < shot.rgb.size(); i += 3 * 7)
			{
				// Packs R, G and B into one 24-bit key.
				colours.insert(shot.rgb[i] << 16 | shot.rgb[i + 1] << 8 | shot.rgb[i + 2]);
			}
			return colours.size();
		}

		void RunFrames(ViewerApp& app, int frames)
		{
			for (int i = 0; i < frames; ++i)
			{
				app.Step();
			}
		}

		class ViewerWindow : public ::testing::Test
		{
		protected:
			// Each test stops here if the display is unavailable. EnsureXvfbDisplay starts the
			// server only once per process.
			void SetUp() override { ASSERT_TRUE(test::EnsureXvfbDisplay()) << "Xvfb could not start"; }
		};

		// A scene direction in front of the camera that the data file also uses as the initial view.
		constexpr const char* kPanoramaData = R"({
			"markers": [{"id": "n1", "label": "Cable routing", "author": "Ada Lovelace",
						 "direction": {"x": 0.3, "y": 0.1, "z": 1.0}}],
			"annotations": [{"id": "a1", "label": "01", "color": [0.0, 1.0, 0.0], "hardness": 0.9, "thickness": 6,
				"segments": [{"points": [[0.2, 0.0, 1.0], [0.3, -0.05, 1.0], [0.4, 0.0, 1.0], [0.45, 0.1, 1.0]]}]}],
			"camera": {"direction": {"x": 0.3, "y": 0.1, "z": 1.0}}})";

		TEST_F(ViewerWindow, PanoramaOf32Ktx2TilesWithMarkerAndStrokes)
		{
			const auto dir = test::MakeTestDir("ViewerWindowPanorama");
			// The grid is 4 rows by 8 columns of 64-pixel tiles, 32 tiles in all, which form one
			// 512x256 panorama.
			const int n = 64;
			for (int r = 0; r < 4; ++r)
			{
				for (int c = 0; c < 8; ++c)
				{
					// Dim blue-to-orange bands, with little green, so the green stroke stands out.
					capture::RgbImage tile;
					tile.width = tile.height = n;
					for (int y = 0; y < n; ++y)
					{
						for (int x = 0; x < n; ++x)
						{
							// u and v give the pixel's position across the whole panorama rather
							// than the tile. For example, c=7 and x=63 give (448+63)/512 ≈ 0.998.
							const float u = (c * n + x) / float(8 * n);
							const float v = (r * n + y) / float(4 * n);
							// Red runs from 0.1 to 0.6 and blue from 0.1 to 0.5, while green stays
							// at 0.05. Blue gets an extra 0.05 wherever bit 3 of x^y is set, which
							// makes an 8-pixel checker.
							tile.pixels.insert(tile.pixels.end(), {0.1f + 0.5f * u, 0.05f,
							                                       0.1f + 0.4f * v + ((x ^ y) & 8 ? 0.05f : 0.0f)});
						}
					}
					test::WriteBytes(TileFileName(dir.string(), "h1", c, r, TileFormat::Ktx2),
					                 test::MakeKtx2(n, n, test::EncodeAstcHdr(tile), 2));
				}
			}
			test::WriteJpeg(dir / "preview_panorama.jpg", test::GradientImage(64, 32, 0.0f));
			test::WriteText(dir / "preview_panorama_data.json", kPanoramaData);

			ViewerOptions options;
			options.mode = ViewerMode::Panorama;
			options.asset = (dir / "preview_panorama.jpg").string();
			options.data = (dir / "preview_panorama_data.json").string();
			options.tiles = dir.string();
			options.tileHash = "h1";
			options.tileFormat = "ktx";
			// Stderr is captured around construction only, so warnings from loading the tile grid
			// can be asserted to be empty.
			testing::internal::CaptureStderr();
			ViewerApp app(options);
			const std::string warnings = testing::internal::GetCapturedStderr();
			EXPECT_EQ(warnings, "") << "the tile grid loads";
			// ASSERT stops the test here, so no frames run on an app that reported an error.
			ASSERT_EQ(app.ErrorText(), "");
			RunFrames(app, 3);
			const Screenshot shot = Capture(app, dir / "panorama.png");

			EXPECT_GT(DistinctColours(shot), 50u) << "not blank";
			// The camera looks at the marker, so its badge (Ada Lovelace: red disc) sits in the centre.
			const uint8_t* disc = shot.At(shot.width / 2, shot.height / 2 + 9);
			EXPECT_GT(disc[0], 200);
			EXPECT_LT(disc[1], 80);
			EXPECT_LT(disc[2], 80);
			size_t green = 0;
			for (size_t i = 0; i < shot.rgb.size(); i += 3)
			{
				// The tiles keep green at 0.05, so pixels with green above 150 and red and blue
				// below 120 are counted as stroke pixels.
				if (shot.rgb[i + 1] > 150 && shot.rgb[i] < 120 && shot.rgb[i + 2] < 120)
				{
					++green;
				}
			}
			EXPECT_GT(green, 100u) << "the green stroke is drawn";
			// Later frames keep drawing the sphere (the HDR target's depth is cleared every frame).
			RunFrames(app, 2);
			// The view does not move, so two frames later the capture must match the first byte
			// for byte.
			EXPECT_EQ(Capture(app, dir / "panorama_later.png").rgb, shot.rgb);
		}

		TEST_F(ViewerWindow, ModelWithMarker)
		{
			const auto dir = test::MakeTestDir("ViewerWindowModel");
			test::WriteGlb(dir / "preview_model.glb", test::CubeGlb(5123));
			test::WriteText(dir / "preview_model_data.json",
			                R"({"markers": [{"label": "Note", "position": {"x": 0.5, "y": 0.5, "z": 0.5}}]})");
			ViewerOptions options;
			options.mode = ViewerMode::Model;
			options.asset = (dir / "preview_model.glb").string();
			options.data = (dir / "preview_model_data.json").string();
			ViewerApp app(options);
			ASSERT_EQ(app.ErrorText(), "");
			RunFrames(app, 2);
			const Screenshot shot = Capture(app, dir / "model.png");
			const uint8_t* centre = shot.At(shot.width / 2, shot.height / 2);
			EXPECT_GT(centre[0], 150) << "the red cube fills the centre";
			EXPECT_LT(centre[1], 40);
			const uint8_t* corner = shot.At(shot.width - 2, shot.height - 2);
			// The pixel 2 in from the bottom-right corner must be exactly 20,20,20, where the cube
			// and marker are not drawn.
			EXPECT_EQ(std::vector<int>(corner, corner + 3), (std::vector<int>{20, 20, 20}));
		}

		TEST_F(ViewerWindow, ImageMarkerAndMissingAsset)
		{
			const auto dir = test::MakeTestDir("ViewerWindowImage");
			std::vector<uint8_t> pixels(200 * 100 * 3, 90);
			test::WritePng(dir / "preview_image.png", 200, 100, 3, pixels);
			test::WriteText(
			    dir / "preview_image_data.json",
			    R"({"markers": [{"screen_position": {"x": 0.25, "y": 0.5}}, {"screen_position": {"x": 0.75, "y": 0.5}, "time": 1}]})");
			ViewerOptions options;
			options.mode = ViewerMode::Image;
			options.asset = (dir / "preview_image.png").string();
			options.data = (dir / "preview_image_data.json").string();
			{
				ViewerApp app(options);
				RunFrames(app, 2);
				const Screenshot shot = Capture(app, dir / "image.png");
				// The image is fitted inside the framebuffer and centred. For a 1280x1024
				// framebuffer, scale = min(6.4, 10.24) = 6.4, so the image is 1280x640 with top =
				// 192 and left = 0.
				const float scale = std::min(shot.width / 200.0f, shot.height / 100.0f);
				const float top = (shot.height - scale * 100.0f) / 2.0f;
				const float left = (shot.width - scale * 200.0f) / 2.0f;
				// screen_position (0.25, 0.5) maps to image pixel (50, 50). The sample is taken 4
				// rows lower.
				const uint8_t* dot =
				    shot.At(static_cast<int>(left + 50 * scale), static_cast<int>(top + 50 * scale + 4));
				EXPECT_EQ(std::vector<int>(dot, dot + 3), (std::vector<int>{0xFF, 0xD2, 0x3C})) << "the plain dot";
				const uint8_t* timed =
				    shot.At(static_cast<int>(left + 150 * scale), static_cast<int>(top + 50 * scale + 4));
				// The marker with a "time" field must leave the image's uniform 90 grey showing.
				EXPECT_EQ(std::vector<int>(timed, timed + 3), (std::vector<int>{90, 90, 90}))
				    << "timed markers are hidden";
			}

			options.asset = (dir / "missing.png").string();
			ViewerApp broken(options);
			// A missing asset does not throw. It only sets ErrorText, and the app still steps and
			// draws frames.
			EXPECT_EQ(broken.ErrorText(), "Asset file not found: " + options.asset);
			RunFrames(broken, 2);
			const Screenshot shot = Capture(broken, dir / "missing.png.screenshot.png");
			const uint8_t* corner = shot.At(3, shot.height - 3);
			EXPECT_EQ(std::vector<int>(corner, corner + 3), (std::vector<int>{20, 20, 20}));
			// The centre pixel must differ from 20,20,20, since the error box covers it.
			EXPECT_NE(std::vector<int>(shot.At(shot.width / 2, shot.height / 2),
			                           shot.At(shot.width / 2, shot.height / 2) + 3),
			          (std::vector<int>{20, 20, 20}))
			    << "the error box sits in the centre";
		}

		TEST_F(ViewerWindow, UnusableTileGridAndDataFileOnlyWarn)
		{
			const auto dir = test::MakeTestDir("ViewerWindowFallback");
			test::WriteJpeg(dir / "preview_panorama.jpg", test::GradientImage(64, 32, 0.0f));
			// The data file is deliberately truncated JSON.
			test::WriteText(dir / "preview_panorama_data.json", "{\"markers\": [");
			ViewerOptions options;
			options.mode = ViewerMode::Panorama;
			options.asset = (dir / "preview_panorama.jpg").string();
			options.data = (dir / "preview_panorama_data.json").string();
			// This tiles directory is never created, and "png" is not an accepted tile format.
			options.tiles = (dir / "tiles").string();
			options.tileFormat = "png";
			testing::internal::CaptureStderr();
			ViewerApp app(options);
			const std::string warnings = testing::internal::GetCapturedStderr();
			// rfind(..., 0) == 0 tests for a prefix: both warnings in this order, followed by the
			// JSON parser's own message.
			EXPECT_EQ(
			    warnings.rfind("[ostra_viewer] Full-resolution panorama tiles unavailable, showing --asset instead: "
			                   "Unknown panorama tile format 'png'\n"
			                   "[ostra_viewer] Annotation data file is not valid JSON: ",
			                   0),
			    0u)
			    << warnings;
			// Neither problem becomes an error. The viewer falls back to the --asset image.
			EXPECT_EQ(app.ErrorText(), "");
			RunFrames(app, 2);
			EXPECT_GT(DistinctColours(Capture(app, dir / "fallback.png")), 20u);
		}
	} // namespace
} // namespace ostra::viewer
