/*
 * Checks the viewer's view geometry against fixed numbers: the panorama sphere mesh, the panorama
 * and model cameras, the image viewport, window placement on monitors and the marker badge
 * helpers. Each test builds a fresh object, drives it through Update or a setter with extreme or
 * small inputs, and compares the clamped or derived values. A change to any limit or scale factor
 * therefore shows up here as a failed expectation.
 */
#include "image/ImageViewport.h"
#include "model/ModelCamera.h"
#include "overlay/MarkerBadge.h"
#include "panorama/PanoramaCamera.h"
#include "panorama/PanoramaSphere.h"
#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ostra::viewer
{
	namespace
	{
		// Float pi, for comparing yaw values in radians.
		constexpr float kPi = 3.14159265f;

		TEST(PanoramaSphere, RingsColumnsAndPoles)
		{
			const SphereMesh mesh = BuildPanoramaSphere();
			// The mesh is 25 rings of 49 columns with five floats per vertex (position, then u and
			// v), so 1225 vertices. The 24 x 48 quads, each two triangles, give 24 * 48 * 6 = 6912
			// indices.
			ASSERT_EQ(mesh.vertices.size(), 1225u * 5);
			ASSERT_EQ(mesh.indices.size(), 6912u);
			EXPECT_NEAR(mesh.vertices[1], 10.0f, 1e-5) << "v = 0 is the top pole";
			// The last vertex is the bottom pole at the far seam: y = -10, with u = v = 1.
			const size_t last = (1225 - 1) * 5;
			EXPECT_NEAR(mesh.vertices[last + 1], -10.0f, 1e-5);
			EXPECT_FLOAT_EQ(mesh.vertices[last + 3], 1.0f);
			EXPECT_FLOAT_EQ(mesh.vertices[last + 4], 1.0f);
			// Equator, u = 0.25: phi = pi/2 puts it on +X.
			const size_t equator = (12 * 49 + 12) * 5;
			// Row 12 of rows 0..24 is the equator, and column 12 of columns 0..48 is u = 12 / 48 =
			// 0.25. So x is the full radius of 10 and z is 0.
			EXPECT_NEAR(mesh.vertices[equator + 0], 10.0f, 1e-4);
			EXPECT_NEAR(mesh.vertices[equator + 2], 0.0f, 1e-4);
			// The first triangle starts at vertex 0, then 49, the same column in the next ring.
			// Index 5 is 50, the next column of that ring.
			EXPECT_EQ(mesh.indices[0], 0u);
			EXPECT_EQ(mesh.indices[1], 49u);
			EXPECT_EQ(mesh.indices[5], 50u);
			// No index points past the last vertex.
			EXPECT_EQ(*std::max_element(mesh.indices.begin(), mesh.indices.end()), 1224u);
		}

		TEST(PanoramaCamera, ZoomDragAndDirectionLimits)
		{
			PanoramaCamera cam;
			// A large wheel step in clamps fov to its minimum, and a large step out clamps it to
			// its maximum.
			cam.Update(0, 0, 10.0f, 800.0f);
			EXPECT_FLOAT_EQ(cam.fov, PanoramaCamera::kMinFov);
			cam.Update(0, 0, -100.0f, 800.0f);
			EXPECT_FLOAT_EQ(cam.fov, PanoramaCamera::kMaxFov);

			PanoramaCamera drag;
			// A huge vertical drag clamps pitch to +1.5533 or -1.5533. A huge horizontal drag
			// leaves yaw growing without wrapping.
			drag.Update(0, 1e6f, 0, 800.0f);
			EXPECT_FLOAT_EQ(drag.pitch, 1.5533f);
			drag.Update(1e6f, -1e7f, 0, 800.0f);
			EXPECT_FLOAT_EQ(drag.pitch, -1.5533f);
			EXPECT_GT(drag.yaw, 100.0f) << "yaw is not wrapped";

			PanoramaCamera flat;
			// With a viewport height of 0, a drag does not rotate the camera.
			flat.Update(50, 50, 0, 0.0f);
			EXPECT_EQ(flat.yaw, 0.0f);
			PanoramaCamera step;
			// One pixel of drag turns yaw by 2 tan(fov / 2) / height, here with the starting fov
			// of 1.0472 and a height of 600.
			step.Update(1.0f, 0, 0, 600.0f);
			EXPECT_NEAR(step.yaw, 2.0f * std::tan(1.0472f / 2.0f) / 600.0f, 1e-7);

			PanoramaCamera up;
			// Looking straight up gives yaw 0 with pitch held at its clamp. Looking along +X gives
			// yaw pi / 2.
			up.SetViewDirection({0, 1, 0});
			EXPECT_FLOAT_EQ(up.yaw, 0.0f);
			EXPECT_FLOAT_EQ(up.pitch, 1.5533f);
			up.SetViewDirection({1, 0, 0});
			EXPECT_NEAR(up.yaw, kPi / 2, 1e-6);

			// These entries match a perspective with near 0.1 and far 100: -(100 + 0.1) / 99.9 =
			// -1.002002, and -2 * 100 * 0.1 / 99.9 = -0.2002002.
			const Mat4 p = cam.Projection(1280, 800);
			EXPECT_NEAR(p.At(2, 2), -1.002002f, 1e-5);
			EXPECT_NEAR(p.At(2, 3), -0.2002002f, 1e-6);
		}

		TEST(ModelCamera, OrbitZoomAndPan)
		{
			ModelCamera cam;
			// Distance clamps to 0.5 when zooming in, and to 20 after a hundred steps of -5 out.
			cam.Update(0, 0, 100.0f, 0, 0);
			EXPECT_FLOAT_EQ(cam.distance, 0.5f);
			for (int i = 0; i < 100; ++i)
			{
				cam.Update(0, 0, -5.0f, 0, 0);
			}
			EXPECT_FLOAT_EQ(cam.distance, 20.0f);
			cam.Update(0, 1e6f, 0, 0, 0);
			EXPECT_FLOAT_EQ(cam.pitch, 1.5533f);
			// 100 pixels of horizontal drag turn yaw by -0.5, that is -0.005 per pixel.
			cam.Update(100.0f, 0, 0, 0, 0);
			EXPECT_NEAR(cam.yaw, -0.5f, 1e-6);

			ModelCamera pan;
			// With pitch 0, a horizontal pan moves the target only along X, so target.y stays 0.
			pan.pitch = 0.0f;
			pan.Update(0, 0, 0, 100.0f, 0);
			// Looking down -Z from +Z: dragging right moves the target left (-X) so the model follows the cursor.
			EXPECT_NEAR(pan.target.x, -100.0f * 3.0f * 0.0015f, 1e-5);
			EXPECT_NEAR(pan.target.y, 0.0f, 1e-6);
		}

		TEST(ImageViewport, FitPanAndZoomAboutTheCursor)
		{
			ImageViewport v;
			// Fitting 4000 x 2000 into 1280 x 800 takes the smaller ratio, min(0.32, 0.4) = 0.32.
			// The picture is then 640 high, so it is centred with (800 - 640) / 2 = 80 above it.
			v.Update(4000, 2000, 0, 0, 0, 0, 0, 1280, 800);
			EXPECT_FLOAT_EQ(v.scale, 0.32f);
			EXPECT_FLOAT_EQ(v.offsetX, 0.0f);
			EXPECT_FLOAT_EQ(v.offsetY, 80.0f);

			// A pan of (5, -5) shifts the offsets by exactly that many window pixels.
			v.Update(4000, 2000, 5, -5, 0, 0, 0, 1280, 800);
			EXPECT_FLOAT_EQ(v.offsetX, 5.0f);
			EXPECT_FLOAT_EQ(v.offsetY, 75.0f);

			const Float2 before = v.PixelToWindow(2000, 1000);
			const float mx = before.x;
			const float my = before.y;
			// A wheel of 5 multiplies scale by exp(0.5). The picture's centre pixel, which sat
			// under the cursor, must stay under it.
			v.Update(4000, 2000, 0, 0, 5.0f, mx, my, 1280, 800);
			EXPECT_NEAR(v.scale, 0.32f * std::exp(0.5f), 1e-5);
			const Float2 after = v.PixelToWindow(2000, 1000);
			EXPECT_NEAR(after.x, mx, 1e-3);
			EXPECT_NEAR(after.y, my, 1e-3);
			// Scale clamps to 8 at the top and to 0.1 at the bottom.
			v.Update(4000, 2000, 0, 0, 1000.0f, mx, my, 1280, 800);
			EXPECT_FLOAT_EQ(v.scale, 8.0f);
			v.Update(4000, 2000, 0, 0, -1000.0f, mx, my, 1280, 800);
			EXPECT_FLOAT_EQ(v.scale, 0.1f);

			// The transform maps the picture's corners to the clip-space corners of where it sits.
			ImageViewport fit;
			// A 100 x 100 picture in a 200 x 100 window gets scale 1 and a 50-pixel margin on each
			// side. So x runs from 50 / 200 * 2 - 1 = -0.5 to 0.5, and y is flipped, with the top
			// at +1.
			fit.Update(100, 100, 0, 0, 0, 0, 0, 200, 100);
			const Mat4 t = fit.Transform(200, 100);
			const Float4 topLeft = t * Float4{0, 0, 0.5f, 1};
			const Float4 bottomRight = t * Float4{100, 100, 0.5f, 1};
			EXPECT_NEAR(topLeft.x, -0.5f, 1e-6);
			EXPECT_NEAR(topLeft.y, 1.0f, 1e-6);
			EXPECT_NEAR(bottomRight.x, 0.5f, 1e-6);
			EXPECT_NEAR(bottomRight.y, -1.0f, 1e-6);
		}

		TEST(WindowPlacement, SizesAndCentresOnTheAnchoredMonitor)
		{
			struct Case
			{
				ScreenRect area;
				ScreenRect expected;
			};
			// Each expected size agrees with 60% of the width and 65% of the height, held between
			// 640 x 480 and 1920 x 1200, then centred. 0.65 * 1400 comes out 909, and (1400 - 909)
			// / 2 = 245.
			const Case cases[] = {
			    {{0, 0, 1920, 1080}, {384, 189, 1152, 702}},
			    {{0, 0, 2560, 1400}, {512, 245, 1536, 909}},
			    {{0, 0, 1024, 600}, {192, 60, 640, 480}},
			    {{0, 0, 3840, 2160}, {960, 480, 1920, 1200}},
			};
			for (const Case& c : cases)
			{
				const ScreenRect r = PlaceViewerWindow({c.area}, std::nullopt, std::nullopt);
				EXPECT_EQ(std::tie(r.x, r.y, r.width, r.height),
				          std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height));
			}
			const std::vector<ScreenRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
			// The anchor point (2000, 10) lies in the second monitor, so the window is centred 384
			// into it.
			EXPECT_EQ(PlaceViewerWindow(two, 2000, 10).x, 1920 + 384);
			EXPECT_EQ(PlaceViewerWindow(two, 5000, 10).x, 384) << "outside every monitor: the first";
			EXPECT_EQ(PlaceViewerWindow(two, std::nullopt, 10).x, 384) << "one anchor missing: the first";
			// With no monitors at all, the result is 1280 x 800 at the origin.
			const ScreenRect none = PlaceViewerWindow({}, 1, 1);
			EXPECT_EQ(std::tie(none.x, none.y, none.width, none.height), std::make_tuple(0, 0, 1280, 800));
		}

		TEST(MarkerBadge, PaletteInitialsAndRadius)
		{
			// Initials take the first letter of the first and last whitespace-separated words,
			// upper-cased. A single word gives one letter, and blanks give none.
			EXPECT_EQ(AuthorInitials("Ada Lovelace"), "AL");
			EXPECT_EQ(AuthorPalette("Ada Lovelace").disc, 0xFF2729u);
			EXPECT_EQ(AuthorPalette("Ada Lovelace").text, 0xFFFFFFu);
			EXPECT_EQ(AuthorInitials("bob"), "B");
			EXPECT_EQ(AuthorPalette("bob").disc, 0xFF9900u);
			EXPECT_EQ(AuthorPalette("bob").text, 0x4D2E00u);
			EXPECT_EQ(AuthorInitials("   "), "");
			EXPECT_EQ(AuthorInitials("mary  ann\tsmith"), "MS");
			EXPECT_EQ(AuthorPalette("Zoe").disc, 0x5E5CEEu);
			// The palette is picked from the first character's offset from 'A', wrapped so that a
			// negative offset still picks an entry.
			EXPECT_EQ(AuthorPalette("0day").disc, AuthorPalette("Dora").disc) << "'0' - 'A' = -17 lands on 3";

			// Every case agrees with the larger of 8 and the first argument times the second: 6 *
			// 1 = 6 becomes 8, 12 * 0.25 = 3 becomes 8, and 12 * 3 = 36.
			EXPECT_FLOAT_EQ(BadgeRadius(6, 1.0f), 8.0f);
			EXPECT_FLOAT_EQ(BadgeRadius(12, 1.0f), 12.0f);
			EXPECT_FLOAT_EQ(BadgeRadius(6, 3.0f), 18.0f);
			EXPECT_FLOAT_EQ(BadgeRadius(12, 3.0f), 36.0f);
			EXPECT_FLOAT_EQ(BadgeRadius(12, 0.25f), 8.0f);
		}

		TEST(MarkerBadge, PanoramaMarkersInFrontAreCentredAndThoseBehindAreSkipped)
		{
			PanoramaCamera cam;
			const Float3 scene{0.3f, 0.2f, 1.0f};
			// Aiming the camera along the marker's direction, converted from scene to panorama
			// axes, must put the marker at the centre of the 800 x 600 view. The opposite
			// direction, and a record with no direction, give no point.
			cam.SetViewDirection(NormalizeOrZero(SceneToPanorama(scene)));
			MarkerRecord ahead;
			ahead.direction = scene;
			MarkerRecord behind;
			behind.direction = Float3{-0.3f, -0.2f, -1.0f};
			MarkerRecord none;
			const auto p = PanoramaMarkerPoint(ahead, cam.Projection(800, 600), cam.View(), 9.0f, 800, 600);
			ASSERT_TRUE(p.has_value());
			EXPECT_NEAR(p->x, 400.0f, 0.5f);
			EXPECT_NEAR(p->y, 300.0f, 0.5f);
			EXPECT_FALSE(PanoramaMarkerPoint(behind, cam.Projection(800, 600), cam.View(), 9.0f, 800, 600));
			EXPECT_FALSE(PanoramaMarkerPoint(none, cam.Projection(800, 600), cam.View(), 9.0f, 800, 600));
		}
	} // namespace
} // namespace ostra::viewer
