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
	// "é→" is U+00E9 U+2192; U+1F600 needs a surrogate pair in UTF-16.
	const FString Text(TEXT("a\x00E9\x2192"));
	const FString Ascii(TEXT("a~"));
	const FString Latin(TEXT("C\x00E1mara"));
	const FString Astral(TEXT("\U0001F600"));
	struct FCase
	{
		const FString& Text;
		EEncoding Encoding;
		std::vector<uint8> Bytes;
		bool bReadsBack;
	};
	const FCase Cases[] = {
	    {Text, EEncoding::ForceUTF8WithoutBOM, {'a', 0xC3, 0xA9, 0xE2, 0x86, 0x92}, true},
	    {Text, EEncoding::ForceUTF8, {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, 0xE2, 0x86, 0x92}, true},
	    {Text, EEncoding::ForceUnicode, {0xFF, 0xFE, 'a', 0, 0xE9, 0, 0x92, 0x21}, true},
	    {Text, EEncoding::ForceAnsi, {'a', '?', '?'}, false},
	    // The default writes UTF-16 as soon as one character is outside 7-bit ASCII, even one that
	    // fits a byte, and one byte per character otherwise.
	    {Text, EEncoding::AutoDetect, {0xFF, 0xFE, 'a', 0, 0xE9, 0, 0x92, 0x21}, true},
	    {Latin, EEncoding::AutoDetect, {0xFF, 0xFE, 'C', 0, 0xE1, 0, 'm', 0, 'a', 0, 'r', 0, 'a', 0}, true},
	    {Ascii, EEncoding::AutoDetect, {'a', '~'}, true},
	    {Ascii, EEncoding::ForceUnicode, {0xFF, 0xFE, 'a', 0, '~', 0}, true},
	    {Astral, EEncoding::AutoDetect, {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, true},
	    {Astral, EEncoding::ForceUTF8WithoutBOM, {0xF0, 0x9F, 0x98, 0x80}, true},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path = Dir("text.txt");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Case.Text, *Path, Case.Encoding));
		EXPECT_EQ(ReadBytes(Path), Case.Bytes) << (int)Case.Encoding << " " << *Case.Text;
		if (Case.bReadsBack)
		{
			FString Loaded;
			ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path));
			EXPECT_EQ(Loaded.GetStdString(), Case.Text.GetStdString()) << (int)Case.Encoding;
		}
	}
}

TEST_F(FFileHelperTest, LoadsTextByItsByteOrderMark)
{
	struct FCase
	{
		const char* Name;
		std::vector<uint8> Bytes;
		const TCHAR* Text;
	};
	const FCase Cases[] = {
	    {"plain UTF-8", {'C', 0xC3, 0xA1, '\r', '\n', 'x'}, TEXT("C\x00E1\r\nx")},
	    {"UTF-8 with a mark", {0xEF, 0xBB, 0xBF, 'C', 0xC3, 0xA1}, TEXT("C\x00E1")},
	    {"UTF-16 LE", {0xFF, 0xFE, 'C', 0, 0xE1, 0, '\n', 0, 'x', 0}, TEXT("C\x00E1\nx")},
	    {"UTF-16 BE", {0xFE, 0xFF, 0, 'C', 0, 0xE1, 0, '\n', 0, 'x'}, TEXT("C\x00E1\nx")},
	    {"UTF-16 LE pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, TEXT("\U0001F600")},
	    // A UTF-16 mark on an odd number of bytes is not taken for UTF-16.
	    {"odd size",
	     {0xFF, 0xFE, 'a'},
	     TEXT("\xFFFD\xFFFD"
	          "a")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path = Dir("loaded.txt");
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(MakeArrayView(Case.Bytes.data(), int32(Case.Bytes.size())), *Path));
		FString Loaded;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Loaded, *Path)) << Case.Name;
		EXPECT_EQ(Loaded.GetStdString(), std::wstring(Case.Text)) << Case.Name;

		TArray<FString> Lines;
		ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Lines, *Path)) << Case.Name;
		EXPECT_EQ(Lines.Num() > 0 ? Lines[0].GetStdString() : std::wstring(),
		          std::wstring(Case.Text).substr(0, std::wstring(Case.Text).find_first_of(L"\r\n")))
		    << Case.Name;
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
