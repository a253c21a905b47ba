#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

#include "PlatformTestFixture.h"

#include <fstream>
#include <unistd.h>
#include <vector>

namespace
{
	void Touch(const FString& Path, const std::string& Content = "x")
	{
		FFileHelper::SaveArrayToFile(
		    MakeArrayView(reinterpret_cast<const uint8*>(Content.data()), int32(Content.size())), *Path);
	}

	std::vector<std::wstring> Names(const TArray<FString>& Found)
	{
		std::vector<std::wstring> Out;
		for (const FString& Name : Found)
		{
			Out.push_back(Name.GetStdString());
		}
		return Out;
	}
} // namespace

class FFileManagerTest : public FPlatformTestFixture
{
protected:
	IFileManager& Files = IFileManager::Get();
};

TEST_F(FFileManagerTest, FindFilesMatchesWildcardsAndListsSortedNamesOnly)
{
	const FString Folder = Dir("shots");
	for (const char* Name : {"b.png", "a.PNG", "c.jpeg", "a_equirect.exr", "z_equirect.exr", "notes.txt"})
	{
		Touch(FPaths::Combine(Folder, FString(Name)));
	}
	Files.MakeDirectory(*FPaths::Combine(Folder, TEXT("sub.png")), true);

	struct FCase
	{
		const TCHAR* Pattern;
		bool bFiles, bDirs;
		std::vector<std::wstring> Expected;
	};
	const FCase Cases[] = {
	    {TEXT("*"), true, false, {L"a.PNG", L"a_equirect.exr", L"b.png", L"c.jpeg", L"notes.txt", L"z_equirect.exr"}},
	    {TEXT("*.png"), true, false, {L"a.PNG", L"b.png"}},
	    {TEXT("*.png"), false, true, {L"sub.png"}},
	    {TEXT("*_equirect.exr"), true, false, {L"a_equirect.exr", L"z_equirect.exr"}},
	    {TEXT("?.jpeg"), true, false, {L"c.jpeg"}},
	    {TEXT("*.gif"), true, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Found;
		Files.FindFiles(Found, *FPaths::Combine(Folder, Case.Pattern), Case.bFiles, Case.bDirs);
		EXPECT_EQ(Names(Found), Case.Expected) << Case.Pattern;
	}

	TArray<FString> ByExtension;
	Files.FindFiles(ByExtension, *Folder, TEXT(".exr"));
	EXPECT_EQ(Names(ByExtension), (std::vector<std::wstring>{L"a_equirect.exr", L"z_equirect.exr"}));

	TArray<FString> Missing;
	Files.FindFiles(Missing, *FPaths::Combine(Dir("nowhere"), TEXT("*")), true, true);
	EXPECT_EQ(Missing.Num(), 0);
}

TEST_F(FFileManagerTest, FindFilesRecursiveGivesFullPathsFolderByFolder)
{
	const FString Top = Dir("export");
	Touch(FPaths::Combine(Top, TEXT("b/deep/x.png")));
	Touch(FPaths::Combine(Top, TEXT("a/y.png")));
	Touch(FPaths::Combine(Top, TEXT("top.png")));
	Touch(FPaths::Combine(Top, TEXT("top.txt")));

	TArray<FString> Found;
	Found.Add(FString(TEXT("stale")));
	Files.FindFilesRecursive(Found, *Top, TEXT("*.png"), true, false);
	EXPECT_EQ(Names(Found), (std::vector<std::wstring>{(Top + TEXT("/top.png")).GetStdString(),
	                                                   (Top + TEXT("/a/y.png")).GetStdString(),
	                                                   (Top + TEXT("/b/deep/x.png")).GetStdString()}));
}

TEST_F(FFileManagerTest, IterateDirectoryVisitsInOrderAndCanStop)
{
	const FString Top = Dir("renders");
	for (const char* Name : {"0003", "0001", "0002"})
	{
		Files.MakeDirectory(*FPaths::Combine(Top, FString(Name)), true);
	}
	Touch(FPaths::Combine(Top, TEXT("0000.txt")));
	std::vector<std::wstring> Visited;
	const bool bFinished =
	    Files.IterateDirectory(*Top,
	                           [&](const TCHAR* Path, bool bIsDirectory)
	                           {
		                           Visited.push_back(FPaths::GetCleanFilename(FString(Path)).GetStdString());
		                           return !bIsDirectory;
	                           });
	EXPECT_FALSE(bFinished);
	EXPECT_EQ(Visited, (std::vector<std::wstring>{L"0000.txt", L"0001"}));
}

TEST_F(FFileManagerTest, MoveReplacesAndCopyRespectsReplace)
{
	const FString Part = Dir("up/file.bin.part");
	const FString Final = Dir("up/file.bin");
	Touch(Part, "new");
	Touch(Final, "old");
	ASSERT_TRUE(Files.Move(*Final, *Part));
	EXPECT_FALSE(Files.FileExists(*Part));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Final));
	EXPECT_EQ(Text.GetStdString(), L"new");

	Touch(Part, "again");
	EXPECT_FALSE(Files.Move(*Final, *Part, false));
	EXPECT_TRUE(Files.FileExists(*Part));
	EXPECT_FALSE(Files.Move(*Final, *Dir("up/missing")));

	const FString Copy = Dir("copies/deeper/file.bin");
	EXPECT_EQ(Files.Copy(*Copy, *Final), (uint32)COPY_OK);
	EXPECT_EQ(Files.FileSize(*Copy), 3);
	EXPECT_EQ(Files.Copy(*Copy, *Part, false), (uint32)COPY_Fail);
	EXPECT_EQ(Files.Copy(*Copy, *Dir("none")), (uint32)COPY_Fail);
}

TEST_F(FFileManagerTest, DeletesFilesAndTrees)
{
	const FString File = Dir("tmp/a.txt");
	Touch(File);
	EXPECT_EQ(Files.FileSize(*File), 1);
	EXPECT_EQ(Files.FileSize(*Dir("tmp/none")), -1);

	Files.SetReadOnly(*File, true);
	EXPECT_FALSE(Files.Delete(*File));
	EXPECT_TRUE(Files.Delete(*File, false, true, true));
	EXPECT_FALSE(Files.FileExists(*File));
	EXPECT_TRUE(Files.Delete(*File));
	EXPECT_FALSE(Files.Delete(*File, true));

	Touch(Dir("tree/a/b/c.txt"));
	EXPECT_FALSE(Files.DeleteDirectory(*Dir("tree")));
	EXPECT_TRUE(Files.DeleteDirectory(*Dir("tree"), false, true));
	EXPECT_FALSE(Files.DirectoryExists(*Dir("tree")));
	EXPECT_TRUE(Files.DeleteDirectory(*Dir("tree"), false, true));
	EXPECT_FALSE(Files.DeleteDirectory(*Dir("tree"), true, true));
}

TEST_F(FFileManagerTest, ExclusiveWritersAndDeletesNeverGoThroughALink)
{
	const FString Outside = Dir("outside/secret.txt");
	Touch(Outside, "secret");
	Files.SetReadOnly(*Outside, true);
	const FString Link = Dir("in/tile.part");
	Files.MakeDirectory(*Dir("in"), true);
	ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*Outside), TCHAR_TO_UTF8(*Link)), 0);
	const FString Dangling = Dir("in/dangling.part");
	ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*Dir("outside/new.txt")), TCHAR_TO_UTF8(*Dangling)), 0);

	// Something at the path, a link above all, makes an exclusive writer fail rather than write through it.
	for (const FString& Taken : {Link, Dangling, Outside})
	{
		TUniquePtr<FArchive> Writer(Files.CreateFileWriter(*Taken, FILEWRITE_NoReplaceExisting));
		EXPECT_FALSE(Writer.IsValid()) << *Taken;
	}
	EXPECT_FALSE(Files.FileExists(*Dir("outside/new.txt")));

	// Deleting the link removes the link alone and leaves the read-only file it names as it was.
	EXPECT_TRUE(Files.Delete(*Link, false, true, true));
	EXPECT_TRUE(Files.Delete(*Dangling, false, true, true));
	EXPECT_TRUE(Files.IsReadOnly(*Outside));
	FString Text;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Outside));
	EXPECT_EQ(Text.GetStdString(), L"secret");

	TUniquePtr<FArchive> Writer(Files.CreateFileWriter(*Link, FILEWRITE_NoReplaceExisting));
	ASSERT_TRUE(Writer.IsValid());
	Writer->Serialize(const_cast<char*>("tile"), 4);
	EXPECT_TRUE(Writer->Close());
	EXPECT_EQ(Files.FileSize(*Link), 4);
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *Outside));
	EXPECT_EQ(Text.GetStdString(), L"secret");
}

TEST_F(FFileManagerTest, TimeStampsRoundTrip)
{
	const FString File = Dir("stamp.txt");
	EXPECT_EQ(Files.GetTimeStamp(*File), FDateTime::MinValue());
	Touch(File);
	const FDateTime Stamp(2023, 6, 1, 12, 0, 0);
	ASSERT_TRUE(Files.SetTimeStamp(*File, Stamp));
	EXPECT_EQ(Files.GetTimeStamp(*File), Stamp);
}
