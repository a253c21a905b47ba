#include "Core/OstraCredentialStore.h"
#include "Core/OstraPrivateFile.h"

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
	// Every test gets a fresh settings folder and key folder of its own.
	class OstraCredentialStoreTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root = FPaths::Combine(FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                                  TEXT("Credentials")));
			IFileManager::Get().MakeDirectory(*Root, true);
			FHostUserSettingsDir::SetOverride(FPaths::Combine(Root, TEXT("Settings")));
			FHostProtectedData::SetKeyFolder(FPaths::Combine(Root, TEXT("Keys")));
		}

		void TearDown() override
		{
			FHostUserSettingsDir::SetOverride(FString());
			FHostProtectedData::SetKeyFolder(FString());
			IFileManager::Get().DeleteDirectory(*Root, false, true);
		}

		static FOstraCredentials Sample()
		{
			FOstraCredentials Credentials;
			Credentials.ServerUrl = TEXT("https://review.ostra.example");
			Credentials.SessionId = TEXT("sess-7f3a9c1e-secret");
			Credentials.UserId = TEXT("u-1");
			Credentials.OrganisationId = TEXT("o-1");
			Credentials.DisplayName = TEXT("Zoë");
			Credentials.Email = TEXT("zoe@example.com");
			return Credentials;
		}

		static bool FileContains(const FString& Path, const FString& Text)
		{
			TArray<uint8> Bytes;
			FFileHelper::LoadFileToArray(Bytes, *Path);
			const std::string Haystack(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
			return Haystack.find(TCHAR_TO_UTF8(*Text)) != std::string::npos;
		}

		FString Root;
	};

	TEST_F(OstraCredentialStoreTest, PathLiesInTheUserSettingsFolder)
	{
		EXPECT_EQ(FOstraCredentialStore::GetPath(),
		          FPaths::Combine(Root, TEXT("Settings"), TEXT("Ostra"), TEXT("Unreal"), TEXT("credentials.dat")));
	}

	TEST_F(OstraCredentialStoreTest, PrivateFileRoundTripsAndHidesThePlainText)
	{
		const FString Path = FPaths::Combine(Root, TEXT("a/b/file.dat"));
		TArray<uint8> Out;
		Out.Add(7);
		EXPECT_FALSE(FOstraPrivateFile::ReadBytes(Path, Out));
		EXPECT_EQ(Out.Num(), 0);

		const std::string Plain = "{\"sessionId\": \"visible-session\"}";
		TArray<uint8> Bytes;
		Bytes.Append(reinterpret_cast<const uint8*>(Plain.data()), static_cast<int32>(Plain.size()));
		ASSERT_TRUE(FOstraPrivateFile::WriteBytes(Path, Bytes));
		EXPECT_FALSE(FileContains(Path, TEXT("visible-session")));

		ASSERT_TRUE(FOstraPrivateFile::ReadBytes(Path, Out));
		EXPECT_EQ(Out, Bytes);

		EXPECT_TRUE(FOstraPrivateFile::Delete(Path));
		EXPECT_FALSE(FPaths::FileExists(Path));
		EXPECT_TRUE(FOstraPrivateFile::Delete(Path));
	}

	TEST_F(OstraCredentialStoreTest, PlainOrForeignFilesAreRefusedAndKept)
	{
		const FString Path = FOstraCredentialStore::GetPath();
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"serverUrl\": \"x\", \"sessionId\": \"plain\"}"), *Path));

		TArray<uint8> Out;
		EXPECT_FALSE(FOstraPrivateFile::ReadBytes(Path, Out));
		EXPECT_EQ(Out.Num(), 0);
		EXPECT_FALSE(FOstraCredentialStore::Load().IsValid());
		EXPECT_TRUE(FPaths::FileExists(Path));

		// A file sealed under another user's key does not open either.
		FOstraCredentialStore::Save(Sample());
		FHostProtectedData::SetKeyFolder(FPaths::Combine(Root, TEXT("OtherUserKeys")));
		EXPECT_TRUE(FOstraCredentialStore::Load().SessionId.IsEmpty());
	}

	TEST_F(OstraCredentialStoreTest, AFileLargerThanAnySealedSignInIsNotRead)
	{
		// A sealed sign-in is a few hundred bytes; grown sparse past the cap, the size alone decides.
		FOstraCredentialStore::Save(Sample());
		const FString Path = FOstraCredentialStore::GetPath();
		std::filesystem::resize_file(TCHAR_TO_UTF8(*Path), (4ull << 20) + 1);

		FHostLogCapture Capture;
		EXPECT_TRUE(FOstraCredentialStore::Load().SessionId.IsEmpty());
		const FString Expected = FString::Printf(
		    TEXT("Ostra: '%s' is larger than 4 MiB, so it was not read; it is not a file this plug-in sealed."), *Path);
		const TArray<FString> Warnings = Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning);
		ASSERT_EQ(Warnings.Num(), 1);
		EXPECT_STREQ(*Warnings[0], *Expected);
		EXPECT_TRUE(FPaths::FileExists(Path)) << "kept, as other files that are not a sealed sign-in are";
	}

	TEST_F(OstraCredentialStoreTest, AFileSealedWithAKeyOthersCanReadIsDeleted)
	{
		// The key file, then its folder, opened to others: whoever read the key could open the file.
		for (const bool bFolder : {false, true})
		{
			FOstraCredentialStore::Save(Sample());
			const FString Exposed = bFolder ? FHostProtectedData::GetKeyFolder() : FHostProtectedData::GetKeyFilePath();
			ASSERT_EQ(::chmod(TCHAR_TO_UTF8(*Exposed), bFolder ? 0755 : 0644), 0);
			EXPECT_TRUE(FOstraCredentialStore::Load().SessionId.IsEmpty()) << bFolder;
			EXPECT_FALSE(FPaths::FileExists(FOstraCredentialStore::GetPath())) << bFolder;
			ASSERT_EQ(::chmod(TCHAR_TO_UTF8(*Exposed), bFolder ? 0700 : 0600), 0);
		}
	}

	TEST_F(OstraCredentialStoreTest, SaveLoadAndClearTheSession)
	{
		const FOstraCredentials Saved = Sample();
		FOstraCredentialStore::Save(Saved);
		EXPECT_FALSE(FileContains(FOstraCredentialStore::GetPath(), Saved.SessionId));

		const FOstraCredentials Loaded = FOstraCredentialStore::Load();
		EXPECT_EQ(Loaded.ServerUrl, Saved.ServerUrl);
		EXPECT_EQ(Loaded.SessionId, Saved.SessionId);
		EXPECT_EQ(Loaded.UserId, Saved.UserId);
		EXPECT_EQ(Loaded.OrganisationId, Saved.OrganisationId);
		EXPECT_EQ(Loaded.DisplayName, Saved.DisplayName);
		EXPECT_EQ(Loaded.Email, Saved.Email);

		FOstraCredentialStore::Clear();
		EXPECT_FALSE(FPaths::FileExists(FOstraCredentialStore::GetPath()));
		EXPECT_TRUE(FOstraCredentialStore::Load().SessionId.IsEmpty());
	}

	TEST_F(OstraCredentialStoreTest, ProtectedTextThatIsNotJsonLoadsAsNoSession)
	{
		const FString Cases[] = {TEXT("not json"), TEXT("[1, 2]"), TEXT("")};
		for (const FString& Text : Cases)
		{
			const FTCHARToUTF8 Utf8(*Text);
			TArray<uint8> Bytes;
			Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
			ASSERT_TRUE(FOstraPrivateFile::WriteBytes(FOstraCredentialStore::GetPath(), Bytes));
			const FOstraCredentials Loaded = FOstraCredentialStore::Load();
			EXPECT_TRUE(Loaded.ServerUrl.IsEmpty() && Loaded.SessionId.IsEmpty() && Loaded.Email.IsEmpty())
			    << TCHAR_TO_UTF8(*Text);
		}
	}

	TEST_F(OstraCredentialStoreTest, FailedSaveIsLoggedWithoutTheSession)
	{
		// A file where the folder should be makes the save fail.
		const FString SettingsRoot = FPaths::Combine(Root, TEXT("Blocked"));
		IFileManager::Get().MakeDirectory(*SettingsRoot, true);
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *FPaths::Combine(SettingsRoot, TEXT("Ostra"))));
		FHostUserSettingsDir::SetOverride(SettingsRoot);

		FHostLogCapture Capture;
		FOstraCredentialStore::Save(Sample());
		const FString Expected =
		    FString::Printf(TEXT("Ostra: could not save the sign-in to %s; it will last until the editor closes."),
		                    *FOstraCredentialStore::GetPath());
		EXPECT_EQ(Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning), TArray<FString>({Expected}));
		EXPECT_FALSE(Capture.ContainsMessage(Sample().SessionId));
	}
} // namespace
