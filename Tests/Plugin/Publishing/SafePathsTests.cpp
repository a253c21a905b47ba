// Ids and names that come from files or the service before they name folders, the addresses files may
// be posted to, and deletion that stays inside its root whatever the path says.

#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
	TEST(OstraSafePaths, IdsAndFolderNames)
	{
		struct FCase
		{
			const TCHAR* Text;
			bool bId;
			bool bFolder;
		};
		const FCase Cases[] = {
		    {TEXT("0b6f2c1e-9a7d-4c1e-8f3a-2d5e6f7a8b9c"), true, true},
		    {TEXT("v-1"), true, true},
		    {TEXT("grid_0"), false, true},
		    {TEXT(""), false, false},
		    {TEXT("."), false, false},
		    {TEXT(".."), false, false},
		    {TEXT("a/b"), false, false},
		    {TEXT("a\\b"), false, false},
		    {TEXT("C:"), false, false},
		    {TEXT("v 1"), false, false},
		    {TEXT("é"), false, false},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(FOstraSafePaths::IsStrictId(Case.Text), Case.bId) << Case.Text;
			EXPECT_EQ(FOstraSafePaths::IsPlainFolderName(Case.Text), Case.bFolder) << Case.Text;
		}
		EXPECT_FALSE(FOstraSafePaths::IsStrictId(FString::ChrN(129, TEXT('a'))));
	}

	TEST(OstraSafePaths, FilesArePostedOnlyOverHttpsOrToThisComputer)
	{
		struct FCase
		{
			const TCHAR* Url;
			bool bAllowed;
		};
		const FCase Cases[] = {
		    {TEXT("https://storage.example/bucket"), true},
		    {TEXT("HTTPS://storage.example"), true},
		    {TEXT("http://127.0.0.1:8080/_uploads/t"), true},
		    {TEXT("http://127.1.2.3/x"), true},
		    {TEXT("http://[::1]:90/x"), true},
		    {TEXT("http://storage.example/bucket"), false},
		    {TEXT("http://127.0.0.1.evil.example/x"), false},
		    {TEXT("http://127.0.0.1@evil.example/x"), false},
		    {TEXT("http://evil.example#@127.0.0.1/"), false},
		    {TEXT("http://128.0.0.1/"), false},
		    {TEXT("http://127.0.0.1:x/"), false},
		    {TEXT("ftp://127.0.0.1/"), false},
		    {TEXT("file:///etc/passwd"), false},
		    {TEXT("https://"), false},
		    {TEXT(""), false},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(FOstraSafePaths::IsAllowedUploadUrl(Case.Url), Case.bAllowed) << Case.Url;
		}
	}

	class SafeDeleteTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Base = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")), TEXT("Safe"));
			Root = Base / TEXT("Saved");
			Outside = Base / TEXT("Saved-other");
			IFileManager::Get().MakeDirectory(*(Root / TEXT("a/b")), true);
			IFileManager::Get().MakeDirectory(*Outside, true);
			FFileHelper::SaveStringToFile(TEXT("x"), *(Root / TEXT("a/b/f.txt")));
			FFileHelper::SaveStringToFile(TEXT("keep"), *(Outside / TEXT("keep.txt")));
		}

		void TearDown() override { IFileManager::Get().DeleteDirectory(*Base, false, true); }

		FString Base, Root, Outside;
	};

	TEST_F(SafeDeleteTest, DeletesOnlyBelowItsRoot)
	{
		std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*(Root / TEXT("link"))));
		for (const FString& Refused : {Root, Root / TEXT(".."), Root / TEXT("a/../.."), Outside, Root / TEXT("link"),
		                               Root + TEXT("/../Saved-other"), FString()})
		{
			EXPECT_FALSE(FOstraSafePaths::DeleteTreeUnder(Root, Refused)) << *Refused;
		}
		EXPECT_TRUE(FPaths::FileExists(Outside / TEXT("keep.txt")));
		EXPECT_TRUE(FPaths::FileExists(Root / TEXT("a/b/f.txt")));

		EXPECT_TRUE(FOstraSafePaths::DeleteTreeUnder(Root, Root / TEXT("a")));
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Root / TEXT("a"))));
		EXPECT_TRUE(FOstraSafePaths::DeleteTreeUnder(Root, Root / TEXT("never-made"))) << "nothing to delete";
		EXPECT_TRUE(IFileManager::Get().DirectoryExists(*Root));
	}

	TEST_F(SafeDeleteTest, ARootReachedThroughALinkStillContainsItsFolders)
	{
		const FString Linked = Base / TEXT("SavedLink");
		std::filesystem::create_directory_symlink(TCHAR_TO_UTF8(*Root), TCHAR_TO_UTF8(*Linked));
		EXPECT_TRUE(FOstraSafePaths::IsStrictlyBelow(Linked, Root / TEXT("a")));
		EXPECT_TRUE(FOstraSafePaths::DeleteTreeUnder(Linked, Linked / TEXT("a")));
		EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(Root / TEXT("a"))));
	}
} // namespace
