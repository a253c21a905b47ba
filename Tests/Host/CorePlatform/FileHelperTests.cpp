#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"

#include "PlatformTestFixture.h"

#include <vector>

class FFileHelperTest : public FPlatformTestFixture
{
protected:
	std::vector<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
		return std::vector<uint8>(Bytes.GetData(), Bytes.GetData() + Bytes.Num());
	}
};

TEST_F(FFileHelperTest, SavesStringsInTheChosenEncoding)
{
	using EEncoding = FFileHelper::EEncodingOptions;
	// "é→" is U+00E9 U+2192.
	const FString Text(TEXT("a\x00E9\x2192"));
	struct FCase
	{
		EEncoding Encoding;
		std::vector<uint8> Bytes;
	};
	const FCase Cases[] = {
	    {EEncoding::ForceUTF8WithoutBOM, {'a', 0xC3, 0xA9, 0xE2, 0x86, 0x92}},
	    {EEncoding::AutoDetect, {'a', 0xC3, 0xA9, 0xE2, 0x86, 0x92}},
	    {EEncoding::ForceUTF8, {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, 0xE2, 0x86, 0x92}},
	    {EEncoding::ForceUnicode, {0xFF, 0xFE, 'a', 0, 0xE9, 0, 0x92, 0x21}},
	    {EEncoding::ForceAnsi, {'a', 0xE9, '?'}},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path = Dir("text.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path, Case.Encoding));
		EXPECT_EQ(ReadBytes(Path), Case.Bytes) << (int)Case.Encoding;
		if (Case.Encoding != EEncoding::ForceAnsi)
		{
			FString Loaded;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
			EXPECT_EQ(Loaded.GetStdString(), Text.GetStdString()) << (int)Case.Encoding;
		}
	}
}

TEST_F(FFileHelperTest, ArraysReplaceFilesAndCreateFolders)
{
	const FString Path = Dir("new/folder/data.bin");
	TArray<uint8> Long;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		Long.Add((uint8)Index);
	}
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Long, *Path));
	TArray<uint8> Short;
	Short.Add(7);
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Short, *Path));
	EXPECT_EQ(ReadBytes(Path), std::vector<uint8>{7});
	EXPECT_EQ(IFileManager::Get().FileSize(*Path), 1);

	TArray<uint8> Untouched;
	Untouched.Add(1);
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Untouched, *Dir("missing.bin")));
	EXPECT_EQ(Untouched.Num(), 1);
	FString Text;
	EXPECT_FALSE(FFileHelper::LoadFileToString(Text, *Dir("missing.txt")));
}
