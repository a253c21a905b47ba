#include "ViewerTestSupport.h"

#include "model/GlbModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace ostra::viewer
{
	namespace
	{
		using nlohmann::json;

		std::string LoadError(const std::filesystem::path& path)
		{
			try
			{
				LoadGlb(path.string());
			}
			catch (const std::runtime_error& e)
			{
				return e.what();
			}
			return "(loaded)";
		}

		TEST(GlbModel, LoadsEveryUnsignedIndexWidth)
		{
			const auto dir = test::MakeTestDir("GlbModelIndices");
			for (int type : {5121, 5123, 5125})
			{
				const auto path = dir / ("cube_" + std::to_string(type) + ".glb");
				test::WriteGlb(path, test::CubeGlb(type));
				const GlbModel model = LoadGlb(path.string());
				ASSERT_EQ(model.primitives.size(), 1u);
				EXPECT_EQ(model.primitives[0].vertices.size(), 24u * 8);
				EXPECT_EQ(model.primitives[0].indices.size(), 36u);
				EXPECT_FLOAT_EQ(model.primitives[0].baseColor.x, 1.0f);
				EXPECT_FLOAT_EQ(model.primitives[0].baseColor.y, 0.0f);
			}
		}

		TEST(GlbModel, NormalisingFrame)
		{
			const auto dir = test::MakeTestDir("GlbModelFrame");
			test::WriteGlb(dir / "wide.glb", test::CubeGlb(5125, 10.0f, -2.0f));
			const GlbModel wide = LoadGlb((dir / "wide.glb").string());
			EXPECT_FLOAT_EQ(wide.normalisingScale, 0.4f);
			EXPECT_FLOAT_EQ(wide.normalisingOffset, 0.8f);

			test::WriteGlb(dir / "standing.glb", test::CubeGlb(5125, 2.0f, 1.0f));
			const GlbModel standing = LoadGlb((dir / "standing.glb").string());
			EXPECT_FLOAT_EQ(standing.normalisingScale, 1.0f);
			EXPECT_FLOAT_EQ(standing.normalisingOffset, 0.0f);

			// A scaled node grows the box through its world matrix.
			test::GlbParts scaled = test::CubeGlb(5125, 2.0f, 0.0f);
			scaled.json["nodes"][0]["scale"] = {4.0, 1.0, 1.0};
			test::WriteGlb(dir / "scaled.glb", scaled);
			EXPECT_FLOAT_EQ(LoadGlb((dir / "scaled.glb").string()).normalisingScale, 0.5f);

			// A default scene index past the list: every mesh is drawn and the frame stays neutral.
			test::GlbParts noScene = test::CubeGlb(5125, 10.0f, -2.0f);
			noScene.json["scene"] = 5;
			test::WriteGlb(dir / "noscene.glb", noScene);
			const GlbModel fallback = LoadGlb((dir / "noscene.glb").string());
			EXPECT_EQ(fallback.primitives.size(), 1u);
			EXPECT_FLOAT_EQ(fallback.normalisingScale, 1.0f);
		}

		TEST(GlbModel, MalformedFilesFailCleanly)
		{
			const auto dir = test::MakeTestDir("GlbModelMalformed");
			const std::string noPrimitive =
			    "GLB has no primitive this viewer can draw (needs POSITION, NORMAL and indices)";
			struct Case
			{
				const char* name;
				std::function<void(test::GlbParts&)> change;
				std::string error;
			};
			const Case cases[] = {
			    {"no normals",
			     [](test::GlbParts& g) { g.json["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); },
			     noPrimitive},
			    {"no indices", [](test::GlbParts& g) { g.json["meshes"][0]["primitives"][0].erase("indices"); },
			     noPrimitive},
			    {"float indices", [](test::GlbParts& g) { g.json["accessors"][2]["componentType"] = 5126; },
			     "Unsupported index component type in GLB (Only unsigned byte/short/int are handled)"},
			    {"position count past its view", [](test::GlbParts& g) { g.json["accessors"][0]["count"] = 1000; },
			     noPrimitive},
			    {"accessor offset past its view",
			     [](test::GlbParts& g) { g.json["accessors"][1]["byteOffset"] = 4000; }, noPrimitive},
			    {"normal count short", [](test::GlbParts& g) { g.json["accessors"][1]["count"] = 3; }, noPrimitive},
			    {"index past the vertices",
			     [](test::GlbParts& g) { g.bin[g.json["bufferViews"][2]["byteOffset"].get<size_t>()] = 200; },
			     noPrimitive},
			    {"index accessor count past its view", [](test::GlbParts& g) { g.json["accessors"][2]["count"] = 37; },
			     noPrimitive},
			    {"wide stride", [](test::GlbParts& g) { g.json["bufferViews"][0]["byteStride"] = 24; }, noPrimitive},
			    {"integer positions", [](test::GlbParts& g) { g.json["accessors"][0]["componentType"] = 5123; },
			     noPrimitive},
			    {"missing accessor",
			     [](test::GlbParts& g) { g.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 9; },
			     noPrimitive},
			    {"empty buffer beside the binary chunk",
			     [](test::GlbParts& g) { g.json["buffers"][0]["byteLength"] = 0; },
			     "Could not read/parse GLB: a buffer's byteLength is below 1"},
			    {"empty second buffer",
			     [](test::GlbParts& g) {
				     g.json["buffers"].push_back({{"byteLength", 0}});
			     },
			     "Could not read/parse GLB: a buffer's byteLength is below 1"},
			    {"node cycle", [](test::GlbParts& g) { g.json["nodes"][0]["children"] = {0}; }, "(loaded)"},
			    {"bad material", [](test::GlbParts& g) { g.json["meshes"][0]["primitives"][0]["material"] = 7; },
			     "(loaded)"},
			};
			for (const Case& c : cases)
			{
				test::GlbParts parts = test::CubeGlb(5121);
				c.change(parts);
				const auto path = dir / "case.glb";
				test::WriteGlb(path, parts);
				const std::string error = LoadError(path);
				EXPECT_TRUE(error == c.error || error.rfind("Could not read/parse GLB: ", 0) == 0)
				    << c.name << ": " << error;
				if (c.error == "(loaded)")
				{
					EXPECT_EQ(error, c.error) << c.name;
				}
			}

			test::WriteText(dir / "text.glb", "not a glb");
			EXPECT_EQ(LoadError(dir / "text.glb").rfind("Could not read/parse GLB: ", 0), 0u);
			EXPECT_EQ(LoadError(dir / "missing.glb").rfind("Could not read/parse GLB: ", 0), 0u);
		}

		TEST(GlbModel, HostileNodeGraphsJsonAndImagesAreBounded)
		{
			const auto dir = test::MakeTestDir("GlbModelHostile");
			const auto load = [&dir](const test::GlbParts& parts) -> GlbModel
			{
				test::WriteGlb(dir / "case.glb", parts);
				return LoadGlb((dir / "case.glb").string());
			};

			// A node listing its child twice: the child is drawn once per path.
			test::GlbParts twice = test::CubeGlb();
			twice.json["nodes"] = json::array({{{"children", {1, 1}}}, {{"mesh", 0}}});
			EXPECT_EQ(load(twice).primitives.size(), 2u);

			// A node listing itself twice: the cycle is not followed.
			test::GlbParts self = test::CubeGlb();
			self.json["nodes"][0]["children"] = {0, 0};
			EXPECT_EQ(load(self).primitives.size(), 1u);

			// Forty levels that each list the next twice would place 2^40 nodes.
			test::GlbParts fanOut = test::CubeGlb();
			fanOut.json["nodes"] = json::array();
			for (int i = 0; i < 40; ++i)
			{
				fanOut.json["nodes"].push_back({{"children", {i + 1, i + 1}}});
			}
			fanOut.json["nodes"].push_back({{"mesh", 0}});
			test::WriteGlb(dir / "fan_out.glb", fanOut);
			EXPECT_NE(LoadError(dir / "fan_out.glb").find("node graph places more than 65536 nodes"),
			          std::string::npos);

			// JSON nested 50,000 deep in "extras" is refused before the loader recurses into it.
			std::string deep = test::CubeGlb().json.dump();
			deep.insert(1, "\"extras\": " + std::string(50000, '[') + std::string(50000, ']') + ", ");
			test::WriteGlbText(dir / "deep.glb", deep, test::CubeGlb().bin);
			EXPECT_NE(LoadError(dir / "deep.glb").find("JSON nests deeper than"), std::string::npos);

			// An embedded 16384 x 16384 PNG is refused from its header: the model loads untextured.
			test::GlbParts big = test::CubeGlb();
			const std::vector<uint8_t> png = test::BlankPng(16384, 16384);
			big.json["bufferViews"].push_back(
			    {{"buffer", 0}, {"byteOffset", big.bin.size()}, {"byteLength", png.size()}});
			big.bin.insert(big.bin.end(), png.begin(), png.end());
			big.json["buffers"][0]["byteLength"] = big.bin.size();
			big.json["images"] = json::array({{{"bufferView", 3}, {"mimeType", "image/png"}}});
			const GlbModel bigModel = load(big);
			ASSERT_EQ(bigModel.images.size(), 1u);
			EXPECT_TRUE(bigModel.images[0].rgba.empty());
		}

		TEST(GlbModel, StridedAttributesAreReadWithTheirStride)
		{
			test::GlbParts parts = test::CubeGlb(5125);
			// Interleave positions with 4 padding bytes per vertex.
			const size_t count = 24;
			std::vector<uint8_t> interleaved;
			for (size_t v = 0; v < count; ++v)
			{
				const uint8_t* p = parts.bin.data() + v * 12;
				interleaved.insert(interleaved.end(), p, p + 12);
				interleaved.insert(interleaved.end(), {0xDE, 0xAD, 0xBE, 0xEF});
			}
			const size_t at = parts.bin.size();
			parts.bin.insert(parts.bin.end(), interleaved.begin(), interleaved.end());
			parts.json["buffers"][0]["byteLength"] = parts.bin.size();
			parts.json["bufferViews"].push_back(
			    {{"buffer", 0}, {"byteOffset", at}, {"byteLength", interleaved.size()}, {"byteStride", 16}});
			parts.json["accessors"][0]["bufferView"] = 3;
			const auto dir = test::MakeTestDir("GlbModelStride");
			test::WriteGlb(dir / "strided.glb", parts);
			const GlbModel strided = LoadGlb((dir / "strided.glb").string());
			test::WriteGlb(dir / "plain.glb", test::CubeGlb(5125));
			const GlbModel plain = LoadGlb((dir / "plain.glb").string());
			EXPECT_EQ(strided.primitives[0].vertices, plain.primitives[0].vertices);
		}
	} // namespace
} // namespace ostra::viewer
