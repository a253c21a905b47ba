// Hashes, name hashes, UUIDs and failure reporting of the companion library.

#include "ThirdPartyTestUtils.h"
#include "ostra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <thread>

namespace
{
	uint32_t CryptomatteRule(uint32_t Hash)
	{
		const uint32_t Exponent = (Hash >> 23) & 0xFF;
		return (Exponent == 0 || Exponent == 0xFF) ? Hash ^ 0x800000u : Hash;
	}
} // namespace

TEST(OstraLibHash, ContentHashIsSha256OfTheBytes)
{
	ostratest::ScratchDir Dir;
	struct Case
	{
		const char* Content;
		const char* Expected;
	};
	const Case Cases[] = {
	    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
	    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
	};
	for (const Case& C : Cases)
	{
		ostratest::WriteText(Dir / "file.bin", C.Content);
		char Hash[65];
		ASSERT_EQ(ostra_content_hash_file((Dir / "file.bin").c_str(), Hash, sizeof(Hash)), 0);
		EXPECT_STREQ(Hash, C.Expected);
	}
}

TEST(OstraLibHash, ContentHashFailuresAreReportedAndBounded)
{
	ostratest::ScratchDir Dir;
	char Hash[65];
	EXPECT_EQ(ostra_content_hash_file((Dir / "missing.bin").c_str(), Hash, sizeof(Hash)), OSTRA_E_IO);
	ASSERT_NE(ostra_last_error_message(), nullptr);
	EXPECT_NE(std::strstr(ostra_last_error_message(), "missing.bin"), nullptr);

	// A buffer one byte short is refused without a byte written.
	ostratest::WriteText(Dir / "abc.bin", "abc");
	char Small[65];
	std::memset(Small, 'x', sizeof(Small));
	EXPECT_EQ(ostra_content_hash_file((Dir / "abc.bin").c_str(), Small, 64), OSTRA_E_BUFFER);
	EXPECT_EQ(Small[0], 'x');

	// A successful call clears the failure text of the thread.
	ASSERT_EQ(ostra_content_hash_file((Dir / "abc.bin").c_str(), Hash, sizeof(Hash)), 0);
	EXPECT_EQ(ostra_last_error_message(), nullptr);
}

TEST(OstraLibHash, NameHashesAndCryptomatteIds)
{
	struct Case
	{
		const char* Name;
		uint32_t Hash;
	};
	const Case Cases[] = {
	    {"Cube", 0xA8FCE865},
	    {"Cube.001", 0xB812B2D7},
	    {"SM_Chair_01", 0xE92B0986},
	    {"Wall Section (Large)", 0x33813E39},
	    {"Stuhl_Gr\xC3\xB6\xC3\x9F"
	     "e",
	     0x65ED070D},
	};
	for (const Case& C : Cases)
	{
		uint32_t Hash = 0;
		ASSERT_EQ(ostra_hash_name(C.Name, &Hash), 0) << C.Name;
		EXPECT_EQ(Hash, C.Hash) << C.Name;
	}
	uint32_t Node = 0;
	ASSERT_EQ(ostra_cryptomatte_node("Cube", &Node), 0);
	EXPECT_EQ(Node, 0xA8FCE865u);
}

TEST(OstraLibHash, CryptomatteIdFollowsTheExponentRule)
{
	// Enough names that some hashes have an all-zero or all-one exponent and must be adjusted.
	int Adjusted = 0;
	for (int i = 0; i < 5000; ++i)
	{
		const std::string Name = i == 0 ? "Trees.SM_Oak[0]" : "Actor_" + std::to_string(i);
		uint32_t Hash = 0;
		uint32_t Node = 0;
		ASSERT_EQ(ostra_hash_name(Name.c_str(), &Hash), 0);
		ASSERT_EQ(ostra_cryptomatte_node(Name.c_str(), &Node), 0);
		ASSERT_EQ(Node, CryptomatteRule(Hash)) << Name;
		const uint32_t Exponent = (Node >> 23) & 0xFF;
		EXPECT_TRUE(Exponent != 0 && Exponent != 0xFF) << Name;
		Adjusted += Node != Hash;
	}
	EXPECT_GT(Adjusted, 0);
}

TEST(OstraLibHash, CryptomatteIdsAreStableAcrossThreads)
{
	uint32_t Expected = 0;
	ASSERT_EQ(ostra_cryptomatte_node("SM_Chair_01", &Expected), 0);
	std::vector<std::thread> Threads;
	std::atomic<int> Mismatches{0};
	for (int t = 0; t < 8; ++t)
	{
		Threads.emplace_back(
		    [&]
		    {
			    for (int i = 0; i < 2000; ++i)
			    {
				    uint32_t Node = 0;
				    if (ostra_cryptomatte_node("SM_Chair_01", &Node) != 0 || Node != Expected)
				    {
					    ++Mismatches;
				    }
			    }
		    });
	}
	for (std::thread& T : Threads)
	{
		T.join();
	}
	EXPECT_EQ(Mismatches.load(), 0);
}

TEST(OstraLibHash, FailureTextIsKeptPerThread)
{
	ostratest::ScratchDir Dir;
	char Hash[65];
	ASSERT_EQ(ostra_content_hash_file((Dir / "gone.bin").c_str(), Hash, sizeof(Hash)), OSTRA_E_IO);
	std::thread Other(
	    []
	    {
		    uint32_t Node = 0;
		    EXPECT_EQ(ostra_cryptomatte_node("Cube", &Node), 0);
		    EXPECT_EQ(ostra_last_error_message(), nullptr);
	    });
	Other.join();
	ASSERT_NE(ostra_last_error_message(), nullptr);
	EXPECT_NE(std::strstr(ostra_last_error_message(), "gone.bin"), nullptr);
}

TEST(OstraLibUuid, VersionFourFormAndUnique)
{
	const std::regex Form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
	std::set<std::string> Seen;
	for (int i = 0; i < 100; ++i)
	{
		char Uuid[37];
		ASSERT_EQ(ostra_uuid_v4(Uuid, sizeof(Uuid)), 0);
		EXPECT_TRUE(std::regex_match(Uuid, Form)) << Uuid;
		Seen.insert(Uuid);
	}
	EXPECT_EQ(Seen.size(), 100u);

	char Short[36];
	EXPECT_EQ(ostra_uuid_v4(Short, sizeof(Short)), OSTRA_E_BUFFER);
}
