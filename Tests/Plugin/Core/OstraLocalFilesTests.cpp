// The size-capped reads of the plug-in's own local files, with caps small enough to cross in a test and
// one sparse file past 4 GiB, whose size cut to 32 bits would be 16 bytes and pass any of the caps.

#include "Core/OstraLocalFiles.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	using EResult = FOstraLocalFiles::EResult;

	class OstraLocalFilesTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                  TEXT("LocalFiles"));
			IFileManager::Get().MakeDirectory(*Root, true);
		}

		void TearDown() override { IFileManager::Get().DeleteDirectory(*Root, false, true); }

		FString Root;
	};

	TEST_F(OstraLocalFilesTest, AFileIsReadOnlyWithinItsCap)
	{
		const FString Text = Root / TEXT("text.json");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"a\": 1234}"), *Text)); // 11 bytes
		const FString Huge = Root / TEXT("huge.json");
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{}"), *Huge));
		std::filesystem::resize_file(TCHAR_TO_UTF8(*Huge), (4ull << 30) + 16);
		const FString Missing = Root / TEXT("missing.json");
		struct FCase
		{
			FString Path;
			int64 MaxBytes;
			EResult Result;
			FString Reason;
		};
		const FCase Cases[] = {
		    {Text, 11, EResult::Read, FString()},
		    {Text, 10, EResult::TooLarge,
		     FString::Printf(TEXT("'%s' is larger than 10 bytes, so it was not read"), *Text)},
		    {Huge, 4ll << 20, EResult::TooLarge,
		     FString::Printf(TEXT("'%s' is larger than 4 MiB, so it was not read"), *Huge)},
		    {Missing, 11, EResult::Missing, FString::Printf(TEXT("there is no file '%s'"), *Missing)},
		    {Root, 11, EResult::Missing, FString::Printf(TEXT("there is no file '%s'"), *Root)},
		};
		for (const FCase& Case : Cases)
		{
			FString Loaded(TEXT("kept"));
			EXPECT_EQ(FOstraLocalFiles::LoadText(Case.Path, Case.MaxBytes, Loaded), Case.Result) << *Case.Path;
			EXPECT_STREQ(*Loaded, Case.Result == EResult::Read ? TEXT("{\"a\": 1234}") : TEXT("kept"));
			TArray<uint8> Bytes{7};
			EXPECT_EQ(FOstraLocalFiles::LoadBytes(Case.Path, Case.MaxBytes, Bytes), Case.Result) << *Case.Path;
			EXPECT_EQ(Bytes.Num(), Case.Result == EResult::Read ? 11 : 1);
			EXPECT_STREQ(*FOstraLocalFiles::Describe(Case.Result, Case.Path, Case.MaxBytes), *Case.Reason);
		}
	}
} // namespace
