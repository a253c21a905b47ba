#include "Misc/Paths.h"

#include "PlatformTestFixture.h"

TEST(FPathsTest, CombineJoinsWithExactlyOneSeparator)
{
	struct FCase
	{
		FString Result;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
	    {FPaths::Combine(TEXT("a"), TEXT("b")), TEXT("a/b")},
	    {FPaths::Combine(TEXT("a/"), TEXT("b")), TEXT("a/b")},
	    {FPaths::Combine(TEXT("a/"), TEXT("/b")), TEXT("a/b")},
	    {FPaths::Combine(TEXT("a"), TEXT("/b")), TEXT("a/b")},
	    {FPaths::Combine(FString(TEXT("/base")), TEXT("x"), FString(TEXT("y.png"))), TEXT("/base/x/y.png")},
	    {FPaths::Combine(TEXT("a"), TEXT(""), TEXT("b")), TEXT("a/b")},
	    {FPaths::Combine(TEXT(""), TEXT("b")), TEXT("b")},
	    {FPaths::Combine(TEXT("C:\\dir\\"), TEXT("f")), TEXT("C:\\dir\\f")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Result.GetStdString(), std::wstring(Case.Expected));
	}
}

TEST(FPathsTest, NormalisesAndCollapses)
{
	struct FCase
	{
		const TCHAR* Input;
		const TCHAR* Directory;
		const TCHAR* Collapsed;
	};
	// Collapsed == nullptr means the path cannot be collapsed and must be left unchanged.
	const FCase Cases[] = {
	    {TEXT("C:\\a\\b\\"), TEXT("C:/a/b"), TEXT("C:/a/b/")},
	    {TEXT("/a/b/../c"), TEXT("/a/b/../c"), TEXT("/a/c")},
	    {TEXT("/a/./b/./"), TEXT("/a/./b/."), TEXT("/a/b/")},
	    {TEXT("a/b/../../c"), TEXT("a/b/../../c"), TEXT("c")},
	    {TEXT("/a/b/.."), TEXT("/a/b/.."), TEXT("/a")},
	    {TEXT("../a"), TEXT("../a"), nullptr},
	    {TEXT("/.."), TEXT("/.."), nullptr},
	    {TEXT("/"), TEXT("/"), TEXT("/")},
	    {TEXT("dir//"), TEXT("dir"), TEXT("dir//")},
	};
	for (const FCase& Case : Cases)
	{
		FString Directory(Case.Input);
		FPaths::NormalizeDirectoryName(Directory);
		EXPECT_EQ(Directory.GetStdString(), std::wstring(Case.Directory)) << Case.Input;

		FString Collapsed(Case.Input);
		FPaths::NormalizeFilename(Collapsed);
		const FString Before = Collapsed;
		const bool bCollapsed = FPaths::CollapseRelativeDirectories(Collapsed);
		EXPECT_EQ(bCollapsed, Case.Collapsed != nullptr) << Case.Input;
		EXPECT_EQ(Collapsed.GetStdString(), (Case.Collapsed ? std::wstring(Case.Collapsed) : Before.GetStdString()))
		    << Case.Input;
	}
}

TEST(FPathsTest, SplitsFileNames)
{
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Clean;
		const TCHAR* Base;
		const TCHAR* Folder;
		const TCHAR* Extension;
	};
	const FCase Cases[] = {
	    {TEXT("/a/b/photo.final.png"), TEXT("photo.final.png"), TEXT("photo.final"), TEXT("/a/b"), TEXT("png")},
	    {TEXT("/Game/A/Lobby.Lobby"), TEXT("Lobby.Lobby"), TEXT("Lobby"), TEXT("/Game/A"), TEXT("Lobby")},
	    {TEXT("dir.v2/readme"), TEXT("readme"), TEXT("readme"), TEXT("dir.v2"), TEXT("")},
	    {TEXT("C:\\x\\clip.mp4"), TEXT("clip.mp4"), TEXT("clip"), TEXT("C:\\x"), TEXT("mp4")},
	    {TEXT("name"), TEXT("name"), TEXT("name"), TEXT(""), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Path(Case.Path);
		EXPECT_EQ(FPaths::GetCleanFilename(Path).GetStdString(), std::wstring(Case.Clean)) << Case.Path;
		EXPECT_EQ(FPaths::GetBaseFilename(Path).GetStdString(), std::wstring(Case.Base)) << Case.Path;
		EXPECT_EQ(FPaths::GetPath(Path).GetStdString(), std::wstring(Case.Folder)) << Case.Path;
		EXPECT_EQ(FPaths::GetExtension(Path).GetStdString(), std::wstring(Case.Extension)) << Case.Path;
	}
	EXPECT_EQ(FPaths::GetExtension(FString(TEXT("a.glb")), true).GetStdString(), L".glb");
	EXPECT_EQ(FPaths::GetBaseFilename(FString(TEXT("/m/temp.glb")), false).GetStdString(), L"/m/temp");
}

TEST(FPathsTest, FullPathsAreAbsoluteAndCollapsed)
{
	EXPECT_TRUE(FPaths::IsRelative(FString(TEXT("a/b"))));
	EXPECT_FALSE(FPaths::IsRelative(FString(TEXT("/a/b"))));
	EXPECT_FALSE(FPaths::IsRelative(FString(TEXT("C:/a"))));
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(FString(TEXT("/base")), FString(TEXT("x/../y//z"))).GetStdString(),
	          L"/base/y/z");
	EXPECT_EQ(FPaths::ConvertRelativePathToFull(FString(TEXT("/base")), FString(TEXT("/abs/./f"))).GetStdString(),
	          L"/abs/f");
	EXPECT_FALSE(FPaths::IsRelative(FPaths::ConvertRelativePathToFull(FString(TEXT("rel")))));
}

class FPathsProjectTest : public FPlatformTestFixture
{
};

TEST_F(FPathsProjectTest, ProjectFoldersFollowTheHostProject)
{
	const FString Project = FPaths::ProjectDir();
	EXPECT_EQ(Project.GetStdString(), (Dir("") + TEXT("/")).GetStdString());
	EXPECT_EQ(FPaths::ProjectSavedDir().GetStdString(), (Project + TEXT("Saved/")).GetStdString());
	EXPECT_EQ(FPaths::ProjectIntermediateDir().GetStdString(), (Project + TEXT("Intermediate/")).GetStdString());
	EXPECT_EQ(FPaths::ProjectContentDir().GetStdString(), (Project + TEXT("Content/")).GetStdString());
	EXPECT_TRUE(FPaths::DirectoryExists(Project));
	EXPECT_FALSE(FPaths::FileExists(Project));
	EXPECT_FALSE(FPaths::DirectoryExists(FPaths::ProjectSavedDir()));
}

TEST_F(FPathsProjectTest, TempFilenamesAreFreshAndShaped)
{
	const FString Folder = Dir("tmp");
	const FString First = FPaths::CreateTempFilename(*Folder, TEXT("plan_"), TEXT(".json"));
	const FString Second = FPaths::CreateTempFilename(*Folder, TEXT("plan_"), TEXT(".json"));
	EXPECT_NE(First.GetStdString(), Second.GetStdString());
	EXPECT_EQ(FPaths::GetPath(First).GetStdString(), Folder.GetStdString());
	EXPECT_TRUE(FPaths::GetCleanFilename(First).StartsWith(TEXT("plan_")));
	EXPECT_EQ(FPaths::GetExtension(First).GetStdString(), L"json");
	EXPECT_FALSE(FPaths::FileExists(First));
}
