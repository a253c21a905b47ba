/*
 * Checks how annotation data files are read: the reader reports files it cannot open or parse, but
 * accepts fields of the wrong type by falling back to defaults. ParseAnnotationData turns JSON
 * text into markers, annotations, camera direction and focus note, and ReadAnnotationData does the
 * same from a path. The last two tests feed parsed data to RescaleForModel and
 * InitialViewDirection.
 */
#include "ViewerTestSupport.h"

#include "data/AnnotationData.h"

#include <gtest/gtest.h>

namespace ostra::viewer
{
	namespace
	{
		// Expects no error message for the text but returns the parsed data either way.
		AnnotationData Parse(const std::string& text)
		{
			AnnotationReadResult r = ParseAnnotationData(text);
			EXPECT_EQ(r.message, "") << text;
			return r.data;
		}

		TEST(AnnotationDataReader, ReportsUnreadableAndInvalidFiles)
		{
			const auto dir = test::MakeTestDir("AnnotationDataReader");
			const AnnotationReadResult missing = ReadAnnotationData((dir / "none.json").string());
			// A missing file gives a message naming the full path it tried.
			EXPECT_EQ(missing.message, "Could not open annotation data file: " + (dir / "none.json").string());

			test::WriteText(dir / "empty.json", "");
			const AnnotationReadResult empty = ReadAnnotationData((dir / "empty.json").string());
			EXPECT_EQ(empty.message.rfind("Annotation data file is not valid JSON: ", 0), 0u);
			// The message passes on the parser's own text, which for an empty file mentions the
			// unexpected end of input.
			EXPECT_NE(empty.message.find("unexpected end of input"), std::string::npos) << empty.message;
			EXPECT_TRUE(empty.data.markers.empty());

			// A top-level array is not an error: it gives an empty message and no markers.
			test::WriteText(dir / "array.json", R"([{"markers": []}])");
			const AnnotationReadResult array = ReadAnnotationData((dir / "array.json").string());
			EXPECT_EQ(array.message, "");
			EXPECT_TRUE(array.data.markers.empty());
		}

		TEST(AnnotationDataReader, ReadsAMarkerAndItsComments)
		{
			// Each field holds a value of the wrong type or a partial value, so the checks below
			// show which ones are kept and which fall back to defaults.
			const AnnotationData d = Parse(R"({
				"markers": [{"id": "n1", "label": "Cable routing", "author": "Ada Lovelace", "avatar": "a.png",
					"direction": {"x": 1, "y": "2", "z": true}, "position": [1, 2, 3],
					"screen_position": {"x": 0.25}, "time": 3, "resolved": 1, "tag": "t",
					"comments": [{"author": "B", "text": "hi", "timestamp_utc": 1700000000123},
								 {"timestamp_utc": -2.9}, 7]}, "not an object"],
				"camera": {"direction": {"x": 0, "y": 0, "z": 2}},
				"focus_note": "n1"})");
			ASSERT_EQ(d.markers.size(), 2u);
			const MarkerRecord& m = d.markers[0];
			EXPECT_EQ(m.id, "n1");
			EXPECT_EQ(m.label, "Cable routing");
			EXPECT_EQ(m.author, "Ada Lovelace");
			ASSERT_TRUE(m.direction.has_value());
			EXPECT_FLOAT_EQ(m.direction->x, 1.0f);
			EXPECT_FLOAT_EQ(m.direction->y, 0.0f) << "a string is not a number";
			EXPECT_FLOAT_EQ(m.direction->z, 1.0f) << "a boolean counts as 1";
			// The position is given as an array, so no position is set at all.
			EXPECT_FALSE(m.position.has_value()) << "an array is not an object";
			ASSERT_TRUE(m.screenPosition.has_value());
			EXPECT_FLOAT_EQ(m.screenPosition->x, 0.25f);
			EXPECT_FLOAT_EQ(m.screenPosition->y, 0.0f);
			EXPECT_EQ(m.time, 3.0);
			EXPECT_FALSE(m.resolved) << "1 is not a boolean";
			// The bare 7 in the comments still counts as a comment, with default fields.
			ASSERT_EQ(m.comments.size(), 3u);
			EXPECT_EQ(m.comments[0].timestamp, 1700000000123);
			// -2.9 becomes -2, not -3.
			EXPECT_EQ(m.comments[1].timestamp, -2) << "floating timestamps truncate toward zero";
			EXPECT_EQ(m.comments[2].author, "");
			EXPECT_EQ(d.markers[1].id, "") << "a non-object element gives a record of defaults";
			EXPECT_EQ(d.focusNote, "n1");
			ASSERT_TRUE(d.cameraDirection.has_value());
		}

		TEST(AnnotationDataReader, AnnotationDefaultsAndTypeTolerance)
		{
			// Colours, hardness, thickness, points, chains, pressures and alphas are given with
			// missing or wrongly typed parts, covering each fallback.
			const AnnotationData d = Parse(R"({"annotations": [
				{"color": [1, 0], "hardness": "0.5", "thickness": 3, "grain_noise": true},
				{"color": [0, 0, "1"], "thickness": true},
				{"color": [0.2, 0.4, 0.6], "segments": [
					{"points": [[0, 0, 0], [1, 2], [3, 4, 5]], "chains": [0.0, 3.0]},
					{"points": [[0, 0, 0], [1, 1, 1], [2, 2, 2], [3, 3, 3], [4, 4, 4], [5, 5, 5]], "chains": [0, 2, 5],
					 "pressures": [1, "x", 0.5], "alphas": [0.5, null], "normal": {"y": 1}, "closed": true},
					{"points": [[0, 0, 0]]},
					{"chains": [4294967297, -1]}],
				 "time": 1.5}]})");
			ASSERT_EQ(d.annotations.size(), 3u);
			const AnnotationRecord& a = d.annotations[0];
			EXPECT_FLOAT_EQ(a.color.x, 1.0f);
			// A two-element colour is not applied, so the default colour stays, which these checks
			// show as x 1, y 1, z 0.
			EXPECT_FLOAT_EQ(a.color.y, 1.0f);
			EXPECT_FLOAT_EQ(a.color.z, 0.0f);
			// A string hardness leaves the default of 0.7.
			EXPECT_FLOAT_EQ(a.hardness, 0.7f);
			EXPECT_FLOAT_EQ(a.thickness, 3.0f);
			EXPECT_FLOAT_EQ(a.grainNoise, 1.0f);
			EXPECT_FALSE(a.time.has_value());
			EXPECT_FLOAT_EQ(d.annotations[1].color.z, 0.0f) << "a string component keeps the default colour";
			EXPECT_FLOAT_EQ(d.annotations[1].thickness, 1.0f);

			const AnnotationRecord& b = d.annotations[2];
			EXPECT_FLOAT_EQ(b.color.z, 0.6f);
			EXPECT_EQ(b.time, 1.5);
			ASSERT_EQ(b.segments.size(), 4u);
			// The two-element point is dropped and the other two are kept.
			EXPECT_EQ(b.segments[0].points.size(), 2u);
			// With no usable chains the test expects the first and last index of the kept points,
			// here 0 and 1, and {0, 0} for a single point below.
			EXPECT_EQ(b.segments[0].chains, (std::vector<int32_t>{0, 1})) << "float chains are skipped";
			EXPECT_EQ(b.segments[1].chains, (std::vector<int32_t>{0, 2, 5}));
			// Non-numeric pressures and null alphas are dropped rather than replaced, so the lists
			// get shorter.
			EXPECT_EQ(b.segments[1].pressures, (std::vector<float>{1.0f, 0.5f}));
			EXPECT_EQ(b.segments[1].alphas, (std::vector<float>{0.5f}));
			ASSERT_TRUE(b.segments[1].normal.has_value());
			EXPECT_FLOAT_EQ(b.segments[1].normal->y, 1.0f);
			EXPECT_TRUE(b.segments[1].closed);
			EXPECT_EQ(b.segments[2].chains, (std::vector<int32_t>{0, 0}));
			// 4294967297 is 2 to the power 32 plus 1, so its low 32 bits give 1.
			EXPECT_EQ(b.segments[3].chains, (std::vector<int32_t>{1, -1})) << "the low 32 bits of each index";
		}

		TEST(AnnotationDataReader, RescaleForModelMovesPositionsAndPointsOnly)
		{
			AnnotationData d = Parse(R"({"markers": [{"position": {"x": 2, "y": 3, "z": 4}, "direction": {"x": 2}}],
				"annotations": [{"segments": [{"points": [[2, 3, 4]], "normal": {"x": 2}}]}]})");
			// Called with 2.0 and 1.0, the marker position (2, 3, 4) is expected to become (1, 1,
			// 2).
			RescaleForModel(d, 2.0f, 1.0f);
			EXPECT_FLOAT_EQ(d.markers[0].position->x, 1.0f);
			EXPECT_FLOAT_EQ(d.markers[0].position->y, 1.0f);
			EXPECT_FLOAT_EQ(d.markers[0].position->z, 2.0f);
			// Directions and normals are left as they were.
			EXPECT_FLOAT_EQ(d.markers[0].direction->x, 2.0f);
			EXPECT_FLOAT_EQ(d.annotations[0].segments[0].points[0].y, 1.0f);
			EXPECT_FLOAT_EQ(d.annotations[0].segments[0].normal->x, 2.0f);
		}

		TEST(AnnotationDataReader, InitialViewDirection)
		{
			struct Case
			{
				const char* json;
				std::optional<Float3> expected;
			};
			// The camera direction comes first; without one, the first marker whose direction is
			// an object is used, and the array direction is skipped. Non-zero directions come back
			// at unit length, as z 2 gives a length of 1.
			const Case cases[] = {
			    {R"({"camera": {"direction": {"x": 1}}})", Float3{0, 0, 1}},
			    {R"({"camera": {"direction": {"z": 2}}})", Float3{-1, 0, 0}},
			    {R"({"markers": [{"direction": [1, 0, 0]}, {"direction": {"y": 3}}]})", Float3{0, 1, 0}},
			    {R"({"camera": {"direction": {}}})", Float3{0, 0, 0}},
			    {R"({"markers": [{"id": "no direction"}]})", std::nullopt},
			};
			for (const Case& c : cases)
			{
				const auto d = InitialViewDirection(Parse(c.json));
				ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.json;
				if (d)
				{
					EXPECT_NEAR(d->x, c.expected->x, 1e-6) << c.json;
					EXPECT_NEAR(d->y, c.expected->y, 1e-6) << c.json;
					EXPECT_NEAR(d->z, c.expected->z, 1e-6) << c.json;
				}
			}
		}
	} // namespace
} // namespace ostra::viewer
