// GLB normalisation of the companion library.

#include "ThirdPartyTestUtils.h"
#include "ostra.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	void PutU32(std::string& Out, uint32_t V)
	{
		Out.append(reinterpret_cast<const char*>(&V), 4);
	}

	/** A GLB of the given JSON text and binary chunk, with an extra chunk of an unknown type. */
	std::string MakeGlb(std::string Json, std::string Bin, bool bExtraChunk)
	{
		while (Json.size() % 4)
		{
			Json += ' ';
		}
		while (Bin.size() % 4)
		{
			Bin += '\0';
		}
		std::string Body;
		PutU32(Body, static_cast<uint32_t>(Json.size()));
		PutU32(Body, 0x4E4F534A);
		Body += Json;
		PutU32(Body, static_cast<uint32_t>(Bin.size()));
		PutU32(Body, 0x004E4942);
		Body += Bin;
		if (bExtraChunk)
		{
			PutU32(Body, 4);
			PutU32(Body, 0x12345678);
			Body += "junk";
		}
		std::string Glb;
		PutU32(Glb, 0x46546C67);
		PutU32(Glb, 2);
		PutU32(Glb, static_cast<uint32_t>(12 + Body.size()));
		return Glb + Body;
	}
} // namespace

TEST(OstraLibGlb, EqualContentNormalisesToTheSameBytesAndHash)
{
	ostratest::ScratchDir Dir;
	const std::string A = R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4}]})";
	const std::string B = "{\n  \"buffers\":[{\"byteLength\":4}],\n  \"asset\":{\"version\":\"2.0\"}\n}";
	ostratest::WriteText(Dir / "a.glb", MakeGlb(A, "\x01\x02\x03\x04", false));
	ostratest::WriteText(Dir / "b.glb", MakeGlb(B, "\x01\x02\x03\x04", true));

	char HashA[65];
	char HashB[65];
	ASSERT_EQ(ostra_gltf_normalize_file((Dir / "a.glb").c_str(), (Dir / "a_n.glb").c_str(), HashA, 65), 0)
	    << ostra_last_error_message();
	ASSERT_EQ(ostra_gltf_normalize_file((Dir / "b.glb").c_str(), (Dir / "b_n.glb").c_str(), HashB, 65), 0)
	    << ostra_last_error_message();
	const std::string Normalised = ostratest::ReadText(Dir / "a_n.glb");
	EXPECT_STREQ(HashA, HashB);
	EXPECT_EQ(HashA, ostratest::Sha256Hex(Normalised));
	EXPECT_EQ(Normalised, ostratest::ReadText(Dir / "b_n.glb"));

	// The output is itself a GLB whose length field matches and which normalises to itself.
	uint32_t Length = 0;
	std::memcpy(&Length, Normalised.data() + 8, 4);
	EXPECT_EQ(Length, Normalised.size());
	char HashC[65];
	ASSERT_EQ(ostra_gltf_normalize_file((Dir / "a_n.glb").c_str(), (Dir / "c_n.glb").c_str(), HashC, 65), 0);
	EXPECT_STREQ(HashA, HashC);
}

TEST(OstraLibGlb, BrokenFilesAreRefusedWithoutOutput)
{
	ostratest::ScratchDir Dir;
	const std::string Good = MakeGlb(R"({"buffers": [{"byteLength": 4}]})", "abcd", false);
	struct Case
	{
		const char* Label;
		std::string Bytes;
	};
	const Case Cases[] = {
	    {"not a GLB", "hello world, not a model"},
	    {"truncated", Good.substr(0, Good.size() - 2)},
	    {"JSON not an object", MakeGlb("[1, 2]", "", false)},
	    {"binary chunk shorter than its buffer", MakeGlb(R"({"buffers": [{"byteLength": 64}]})", "abcd", false)},
	    {"byteLength given as a string", MakeGlb(R"({"buffers": [{"byteLength": "4"}]})", "abcd", false)},
	    {"JSON nested 100,000 deep",
	     MakeGlb(R"({"extras": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "", false)},
	};
	for (const Case& C : Cases)
	{
		ostratest::WriteText(Dir / "in.glb", C.Bytes);
		char Hash[65] = {};
		EXPECT_EQ(ostra_gltf_normalize_file((Dir / "in.glb").c_str(), (Dir / "out.glb").c_str(), Hash, 65),
		          OSTRA_E_FORMAT)
		    << C.Label;
		ASSERT_NE(ostra_last_error_message(), nullptr) << C.Label;
		EXPECT_FALSE(std::filesystem::exists(Dir / "out.glb")) << C.Label;
	}
}
