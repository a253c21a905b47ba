/*
 * Checks the CPU-side stroke tessellation: how a segment's points and chain values become a ribbon
 * of vertices and triangle indices, how joints are offset, and how annotation records are scaled
 * per viewer mode. Segment builds a StrokeSegment from points, chains and a closed flag.
 * Tessellate runs TessellateSegment on it, with +Z as the plane normal, into a fresh
 * StrokeGeometry. Chain values are read as start/end point pairs, and the counts test pins down
 * which pairs produce geometry.
 */
#include "render/StrokeGeometry.h"

#include <gtest/gtest.h>

namespace ostra::viewer
{
	namespace
	{
		StrokeSegment Segment(std::vector<Float3> points, std::vector<int32_t> chains, bool closed = false)
		{
			StrokeSegment s;
			s.points = std::move(points);
			s.chains = std::move(chains);
			s.closed = closed;
			return s;
		}

		StrokeGeometry Tessellate(const StrokeSegment& s)
		{
			StrokeGeometry g;
			TessellateSegment(s.points, {0, 0, 1}, s, g);
			return g;
		}

		TEST(StrokeGeometry, RibbonCounts)
		{
			struct Case
			{
				const char* name;
				StrokeSegment segment;
				size_t vertices;
				size_t indices;
			};
			// A drawn span gives two vertices per point and six indices, two triangles, per gap.
			// Two points give 4 and 6. A closed triangle adds a gap back to the start, 6 and 3 x 6
			// = 18; left open, it has two gaps and 12. The lone trailing 9 makes the closed case
			// draw open.
			const Case cases[] = {
			    {"one point", Segment({{0, 0, 0}}, {0, 0}), 0, 0},
			    {"two points", Segment({{0, 0, 0}, {1, 0, 0}}, {0, 1}), 4, 6},
			    {"end beyond the last point is skipped", Segment({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 1, 7}), 4,
			     6},
			    {"reversed and negative pairs", Segment({{0, 0, 0}, {1, 0, 0}}, {1, 0, -1, 1}), 0, 0},
			    {"closed triangle", Segment({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2}, true), 6, 18},
			    {"closed with a bad last chain value draws open",
			     Segment({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 2, 9}, true), 6, 12},
			    {"a lone chain value", Segment({{0, 0, 0}, {1, 0, 0}}, {0}), 0, 0},
			};
			for (const Case& c : cases)
			{
				const StrokeGeometry g = Tessellate(c.segment);
				EXPECT_EQ(g.vertices.size(), c.vertices) << c.name;
				EXPECT_EQ(g.indices.size(), c.indices) << c.name;
				// Every index must name an existing vertex, in every case.
				for (uint32_t i : g.indices)
				{
					EXPECT_LT(i, g.vertices.size()) << c.name;
				}
			}
		}

		TEST(StrokeGeometry, StraightJointsKeepTheSideVectorAndAlphasFollowThePoints)
		{
			// Three collinear points along +X, with alphas for only the first two.
			StrokeSegment s = Segment({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 2});
			s.alphas = {0.25f, 0.5f};
			const StrokeGeometry g = Tessellate(s);
			ASSERT_EQ(g.vertices.size(), 6u);
			// Vertices come in pairs, one pair per point, so 2 and 3 belong to the middle point.
			const StrokeVertex& mid0 = g.vertices[2];
			const StrokeVertex& mid1 = g.vertices[3];
			// w is the offset's length factor, 1 where the path runs straight.
			EXPECT_FLOAT_EQ(mid0.w, 1.0f);
			EXPECT_FLOAT_EQ(mid1.w, 1.0f);
			// d x n with d = +X and n = +Z is -Y: v = 0 takes +side, v = 1 the opposite.
			EXPECT_NEAR(g.vertices[0].dy, -1.0f, 1e-6);
			EXPECT_NEAR(g.vertices[1].dy, 1.0f, 1e-6);
			EXPECT_NEAR(mid0.dy, -1.0f, 1e-6);
			EXPECT_NEAR(mid1.dy, 1.0f, 1e-6);
			EXPECT_FLOAT_EQ(g.vertices[0].alpha, 0.25f);
			EXPECT_FLOAT_EQ(mid0.alpha, 0.5f);
			EXPECT_FLOAT_EQ(g.vertices[4].alpha, 1.0f) << "beyond the alpha list";
			// The middle pair's u is expected to be 1/3, and the second vertex of each pair has v
			// = 1.
			EXPECT_FLOAT_EQ(g.vertices[2].u, 1.0f / 3.0f);
			EXPECT_FLOAT_EQ(g.vertices[3].v, 1.0f);
		}

		TEST(StrokeGeometry, MiterJointAtARightAngle)
		{
			// The path turns 90 degrees at (1, 0). The half-angle is 45 degrees, and 1 / cos 45
			// degrees = sqrt(2), about 1.414.
			const StrokeGeometry g = Tessellate(Segment({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 2}));
			const StrokeVertex& a = g.vertices[2];
			const StrokeVertex& b = g.vertices[3];
			// The miter offsets are sqrt(2) long, within twice the shorter one, and point along the diagonal.
			EXPECT_NEAR(a.w, std::sqrt(2.0f), 1e-5);
			EXPECT_NEAR(b.w, std::sqrt(2.0f), 1e-5);
			EXPECT_NEAR(std::fabs(a.dx), std::sqrt(0.5f), 1e-5);
			EXPECT_NEAR(std::fabs(a.dy), std::sqrt(0.5f), 1e-5);
			// The two offsets of the pair point opposite ways along the diagonal.
			EXPECT_NEAR(a.dx, -b.dx, 1e-6);
		}

		TEST(StrokeGeometry, RecordsPerModeAndPanoramaPlacement)
		{
			AnnotationData data;
			AnnotationRecord a;
			a.thickness = 2.0f;
			a.hardness = 0.8f;
			a.time = 4.0;
			a.segments.push_back(Segment({{0, 0, 2}, {0, 1, 2}}, {0, 1}));
			data.annotations.push_back(a);
			data.annotations.push_back(AnnotationRecord{}); // no segments: no record

			// Panorama mode with radius 9: thickness 2 becomes 18, hardness 0.8 is expected as
			// 0.6, and the time passes through unchanged.
			const StrokeGeometry pano = BuildStrokeGeometry(data, ViewerMode::Panorama, 9.0f);
			ASSERT_EQ(pano.records.size(), 1u);
			EXPECT_FLOAT_EQ(pano.records[0].thickness, 18.0f);
			EXPECT_FLOAT_EQ(pano.records[0].hardness, 0.6f);
			EXPECT_EQ(pano.records[0].time, 4.0);
			// (0, 0, 2) becomes (-2, 0, 0) scaled onto the radius-9 sphere.
			EXPECT_NEAR(pano.vertices[0].x, -9.0f, 1e-5);
			EXPECT_NEAR(pano.vertices[0].z, 0.0f, 1e-5);

			// The same record is 8 thick in model mode and stays 2 in image mode.
			EXPECT_FLOAT_EQ(BuildStrokeGeometry(data, ViewerMode::Model, 9.0f).records[0].thickness, 8.0f);
			EXPECT_FLOAT_EQ(BuildStrokeGeometry(data, ViewerMode::Image, 9.0f).records[0].thickness, 2.0f);
			EXPECT_FLOAT_EQ(StrokeSettingsFor(ViewerMode::Model).gamma, 2.2f);
			EXPECT_FLOAT_EQ(StrokeSettingsFor(ViewerMode::Panorama).grainScale, 1000.0f / 9.0f);
		}
	} // namespace
} // namespace ostra::viewer
