// The data protection functions as the plug-in calls them.

#include "PlatformTempFolder.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include <dpapi.h>
#include "Windows/HideWindowsPlatformTypes.h"

#include <cstring>
#include <string>

namespace
{
	// Passed as entropy without its terminating zero; protecting and unprotecting must get exactly
	// the same bytes.
	const char EntropyText[] = "OstraCredentials-v1";

	DATA_BLOB BlobOf(const std::string& Text)
	{
		// Points into Text without copying, so the string must outlive the blob. The const_cast is
		// needed because DATA_BLOB holds a non-const pointer.
		return DATA_BLOB{DWORD(Text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(Text.data()))};
	}

	std::string TextOf(const DATA_BLOB& Blob)
	{
		return std::string(reinterpret_cast<const char*>(Blob.pbData), Blob.cbData);
	}
} // namespace

using FDpapiTest = FPlatformTempFolder;

TEST_F(FDpapiTest, ProtectsAndUnprotectsWithTheSameEntropy)
{
	const std::string Plain = "{\"sessionId\": \"abc\"}";
	const std::string EntropyBytes(EntropyText, sizeof(EntropyText) - 1);
	DATA_BLOB In = BlobOf(Plain);
	DATA_BLOB Entropy = BlobOf(EntropyBytes);
	DATA_BLOB Protected{0, nullptr};
	ASSERT_TRUE(CryptProtectData(&In, nullptr, &Entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Protected));
	ASSERT_NE(Protected.pbData, nullptr);
	// The protected bytes must not contain the plain text.
	EXPECT_EQ(TextOf(Protected).find("sessionId"), std::string::npos);

	DATA_BLOB Out{0, nullptr};
	// A non-null start value lets the later check prove that the call writes null when no
	// description was stored.
	LPWSTR Description = reinterpret_cast<LPWSTR>(&Out);
	ASSERT_TRUE(
	    CryptUnprotectData(&Protected, &Description, &Entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out));
	EXPECT_EQ(TextOf(Out), Plain);
	EXPECT_EQ(Description, nullptr);
	// LocalFree returns null on success; the output buffer belongs to the caller.
	EXPECT_EQ(LocalFree(Out.pbData), nullptr);

	const std::string OtherBytes = "OstraCredentials-v2";
	DATA_BLOB Other = BlobOf(OtherBytes);
	// A sentinel: both failing calls must leave its size and pointer as they were.
	DATA_BLOB Untouched{7, nullptr};
	EXPECT_FALSE(
	    CryptUnprotectData(&Protected, nullptr, &Other, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Untouched));
	// Leaving out the entropy fails as well.
	EXPECT_FALSE(CryptUnprotectData(&Protected, nullptr, nullptr, nullptr, nullptr, 0, &Untouched));
	EXPECT_EQ(Untouched.cbData, 7u);
	EXPECT_EQ(Untouched.pbData, nullptr);
	LocalFree(Protected.pbData);
}

TEST_F(FDpapiTest, RefusesPlainInputAndMissingArguments)
{
	const std::string Plain = "{\"sessionId\": \"abc\"}";
	DATA_BLOB In = BlobOf(Plain);
	DATA_BLOB Out{0, nullptr};
	// Bytes that were never protected are refused.
	EXPECT_FALSE(CryptUnprotectData(&In, nullptr, nullptr, nullptr, nullptr, 0, &Out));
	EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &Out));
	EXPECT_FALSE(CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
	// A non-zero length with a null pointer is refused rather than read.
	DATA_BLOB Dangling{4, nullptr};
	EXPECT_FALSE(CryptProtectData(&Dangling, nullptr, nullptr, nullptr, nullptr, 0, &Out));
	EXPECT_EQ(Out.pbData, nullptr);
	// The test expects freeing null to return null.
	EXPECT_EQ(LocalFree(nullptr), nullptr);
}
