// Per-user protection of bytes: round trips, refusals, and the key file's permissions.

#include "PlatformTempFolder.h"

#include "Containers/StringConv.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace
{
	// Copies the characters without the terminating zero; an empty string gives an empty array.
	TArray<uint8> Bytes(const char* Text)
	{
		TArray<uint8> Out;
		Out.Append(reinterpret_cast<const uint8*>(Text), int32(std::strlen(Text)));
		return Out;
	}

	// True when Needle appears as one contiguous run anywhere in Haystack.
	bool Contains(const TArray<uint8>& Haystack, const TArray<uint8>& Needle)
	{
		return std::search(Haystack.GetData(), Haystack.GetData() + Haystack.Num(), Needle.GetData(),
		                   Needle.GetData() + Needle.Num()) != Haystack.GetData() + Haystack.Num();
	}

	// Keeps only the permission bits, so 0700 compares equal whatever the file type bits are.
	mode_t ModeOf(const std::filesystem::path& Path)
	{
		struct stat Info;
		EXPECT_EQ(::stat(Path.c_str(), &Info), 0) << Path;
		return Info.st_mode & 0777;
	}

	// Converts through UTF-8 so paths from the module compare with std::filesystem paths.
	std::filesystem::path ToStd(const FString& Path)
	{
		return std::filesystem::path(TCHAR_TO_UTF8(*Path));
	}

	// The plain text whose field name and value later tests look for inside blobs.
	const char* SessionJson = "{\r\n\t\"serverUrl\": \"https://review.ostra.example\",\r\n\t\"sessionId\": "
	                          "\"s3ss10n-7f1c9a2b4d\"\r\n}";
} // namespace

using FProtectedDataTest = FPlatformTempFolder;

TEST_F(FProtectedDataTest, RoundTripsBytesWithAndWithoutEntropy)
{
	// 70000 bytes, more than a 16-bit size can hold. The pattern wraps in uint8: index 1 gives 38,
	// and index 9 gives 286, which wraps to 30.
	std::vector<uint8> Binary(70000);
	for (size_t Index = 0; Index < Binary.size(); ++Index)
	{
		Binary[Index] = uint8(Index * 31 + 7);
	}
	TArray<uint8> Large;
	Large.Append(Binary.data(), int32(Binary.size()));
	TArray<uint8> WithZeros;
	// Leading and embedded zeros must survive, so no step may treat the data as a C string.
	WithZeros.Append({0, 0, 1, 0, 255});

	struct FCase
	{
		const char* Name;
		TArray<uint8> Plain;
		TArray<uint8> Entropy;
	};
	// Empty plain text with empty entropy must still round-trip.
	const FCase Cases[] = {
	    {"empty", TArray<uint8>(), TArray<uint8>()},
	    {"json", Bytes(SessionJson), Bytes("OstraCredentials-v1")},
	    {"zeros", WithZeros, TArray<uint8>()},
	    {"large", Large, Bytes("e")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<uint8> Blob;
		TArray<uint8> Plain;
		// ASSERT stops the whole test at the first case that fails, naming it.
		ASSERT_TRUE(FHostProtectedData::Protect(Case.Plain, Case.Entropy, Blob)) << Case.Name;
		ASSERT_TRUE(FHostProtectedData::Unprotect(Blob, Case.Entropy, Plain)) << Case.Name;
		EXPECT_EQ(Plain, Case.Plain) << Case.Name;
	}
}

TEST_F(FProtectedDataTest, BlobHidesThePlainTextAndDiffersEachTime)
{
	const TArray<uint8> Plain = Bytes(SessionJson);
	TArray<uint8> First;
	TArray<uint8> Second;
	ASSERT_TRUE(FHostProtectedData::Protect(Plain, TArray<uint8>(), First));
	// The same input and entropy are protected twice.
	ASSERT_TRUE(FHostProtectedData::Protect(Plain, TArray<uint8>(), Second));
	EXPECT_FALSE(Contains(First, Bytes("s3ss10n-7f1c9a2b4d")));
	EXPECT_FALSE(Contains(First, Bytes("sessionId")));
	EXPECT_NE(First, Second) << "each blob has a fresh nonce";
}

TEST_F(FProtectedDataTest, RefusesPlainDamagedAndShortContent)
{
	const TArray<uint8> Entropy = Bytes("OstraCredentials-v1");
	TArray<uint8> Blob;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes(SessionJson), Entropy, Blob));
	// Index of the final byte, the one the "tag" case flips.
	const int32 Last = Blob.Num() - 1;

	struct FCase
	{
		const char* Name;
		TArray<uint8> Content;
	};
	// Returns a copy of the blob with the lowest bit of one byte flipped, so each case differs by
	// one bit.
	auto Flipped = [&Blob](int32 Index)
	{
		TArray<uint8> Copy = Blob;
		Copy[Index] ^= 0x01;
		return Copy;
	};
	// Blobs one byte too short and one byte too long must both be refused.
	TArray<uint8> Truncated = Blob;
	Truncated.SetNum(Blob.Num() - 1);
	TArray<uint8> Extended = Blob;
	Extended.Add(0);
	const FCase Cases[] = {
	    {"plain json", Bytes(SessionJson)},
	    {"empty", TArray<uint8>()},
	    {"header only", Bytes("OHPD\x01")},
	    {"magic", Flipped(0)},
	    {"format", Flipped(4)},
	    {"nonce", Flipped(5)},
	    {"cipher text", Flipped(20)},
	    {"tag", Flipped(Last)},
	    {"truncated", Truncated},
	    {"extended", Extended},
	};
	for (const FCase& Case : Cases)
	{
		// Starts non-empty so the size check proves that a refused Unprotect empties the output.
		TArray<uint8> Plain = Bytes("stale");
		EXPECT_FALSE(FHostProtectedData::Unprotect(Case.Content, Entropy, Plain)) << Case.Name;
		EXPECT_EQ(Plain.Num(), 0) << Case.Name;
	}
}

TEST_F(FProtectedDataTest, RefusesOtherEntropy)
{
	TArray<uint8> Blob;
	TArray<uint8> Plain;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), Bytes("OstraCredentials-v1"), Blob));
	// Entropy must match exactly; empty and non-empty entropy are refused in both directions.
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, Bytes("OstraCredentials-v2"), Plain));
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));

	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, Bytes("x"), Plain));
}

TEST_F(FProtectedDataTest, RefusesContentOfAnotherKey)
{
	TArray<uint8> Blob;
	TArray<uint8> Plain;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));

	// Protect in a new folder makes a new key there, and the first blob does not open with it.
	FHostProtectedData::SetKeyFolder(Path("other-user"));
	TArray<uint8> OtherBlob;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), OtherBlob));
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));

	// Back in the first folder the original key file is read again, so only its own blob opens.
	FHostProtectedData::SetKeyFolder(Path("keys"));
	EXPECT_FALSE(FHostProtectedData::Unprotect(OtherBlob, TArray<uint8>(), Plain));
	EXPECT_TRUE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));
}

TEST_F(FProtectedDataTest, UnprotectWithoutAKeyFailsAndMakesNone)
{
	TArray<uint8> Blob;
	TArray<uint8> Plain;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));
	// Unprotect never creates a key, not even the folder.
	FHostProtectedData::SetKeyFolder(Path("fresh"));
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));
	EXPECT_FALSE(std::filesystem::exists(Root / "fresh"));
}

TEST_F(FProtectedDataTest, KeyFileIsTheUsersAloneAndMadeOnce)
{
	TArray<uint8> Blob;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));
	// The key is a 32-byte file named user.key, in a folder only the owner can use, with no
	// temporary file left beside it.
	const std::filesystem::path KeyFile = ToStd(FHostProtectedData::GetKeyFilePath());
	EXPECT_EQ(KeyFile, Root / "keys" / "user.key");
	EXPECT_EQ(ModeOf(Root / "keys"), mode_t(0700));
	EXPECT_EQ(ModeOf(KeyFile), mode_t(0600));
	EXPECT_EQ(std::filesystem::file_size(KeyFile), 32u);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root / "keys"), {}), 1) << "no temporary left";

	std::ifstream Before(KeyFile, std::ios::binary);
	const std::string KeyBefore((std::istreambuf_iterator<char>(Before)), {});
	// A second Protect reuses the existing key and leaves its bytes unchanged.
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("again"), TArray<uint8>(), Blob));
	std::ifstream After(KeyFile, std::ios::binary);
	EXPECT_EQ(std::string((std::istreambuf_iterator<char>(After)), {}), KeyBefore);
}

TEST_F(FProtectedDataTest, RefusesAKeyOthersCanReadOrReplace)
{
	TArray<uint8> Blob;
	TArray<uint8> Plain;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));
	const std::filesystem::path KeyFile = Root / "keys" / "user.key";

	TArray<uint8> Refused;
	::chmod(KeyFile.c_str(), 0644);
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));
	EXPECT_FALSE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Refused));
	::chmod(KeyFile.c_str(), 0600);

	::chmod((Root / "keys").c_str(), 0777);
	EXPECT_FALSE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));
	::chmod((Root / "keys").c_str(), 0700);
	EXPECT_TRUE(FHostProtectedData::Unprotect(Blob, TArray<uint8>(), Plain));

	// A damaged key file is not replaced by a new key: that would orphan every blob made with it.
	std::ofstream(KeyFile, std::ios::binary | std::ios::trunc) << "short";
	EXPECT_FALSE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Refused));
	// The size check confirms that the damaged file was left as written.
	EXPECT_EQ(std::filesystem::file_size(KeyFile), 5u);
}

TEST_F(FProtectedDataTest, DefaultKeyFolderIsInTheUserSettingsFolder)
{
	// An empty folder brings back the default: HostProtectedData under the settings folder, which
	// the fixture overrides to "config".
	FHostProtectedData::SetKeyFolder(FString());
	EXPECT_EQ(FHostProtectedData::GetKeyFolder(), Path("config") + TEXT("/HostProtectedData"));
	TArray<uint8> Blob;
	ASSERT_TRUE(FHostProtectedData::Protect(Bytes("secret"), TArray<uint8>(), Blob));
	// The default folder is created with the same 0700 and 0600 modes.
	EXPECT_EQ(ModeOf(Root / "config" / "HostProtectedData"), mode_t(0700));
	EXPECT_EQ(ModeOf(Root / "config" / "HostProtectedData" / "user.key"), mode_t(0600));
}
