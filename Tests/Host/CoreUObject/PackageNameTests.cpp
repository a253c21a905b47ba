// Package names: which names are valid, and the files they stand for under their mounted roots.

#include "Host/HostProject.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

TEST(PackageNameTest, ValidNamesAreUnderAMountedRootWithoutForbiddenParts)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bValid;
	};
	const FCase Cases[] = {
	    {TEXT("/Game/OstraVideo/Lobby"), true},
	    {TEXT("/Game/A"), true},
	    {TEXT("/Engine/BasicShapes/Cube"), true},
	    {TEXT("/Game/"), false},
	    {TEXT("/Game"), false},
	    {TEXT("Game/A"), false},
	    {TEXT("/Game//A"), false},
	    {TEXT("/Game/A/"), false},
	    {TEXT("/Game/../Secrets"), false},
	    {TEXT("/Game/A.B"), false},
	    {TEXT("/Game/A:B"), false},
	    {TEXT("/Game/A B"), false},
	    {TEXT("/Game/A\\B"), false},
	    {TEXT("/Unmounted/A"), false},
	    {TEXT(""), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FPackageName::IsValidLongPackageName(Case.Name), Case.bValid) << Case.Name;
	}
	EXPECT_TRUE(FPackageName::IsValidLongPackageName(TEXT("/Script/Engine"), true));
	EXPECT_FALSE(FPackageName::IsValidLongPackageName(TEXT("/Script/Engine"), false));
	EXPECT_TRUE(FPackageName::IsValidObjectPath(TEXT("/Game/A/B.B")));
	EXPECT_FALSE(FPackageName::IsValidObjectPath(TEXT("/Game/A/B")));
}

TEST(PackageNameTest, NamesAndFilesConvertBothWaysUnderTheirRoots)
{
	EXPECT_EQ(FPackageName::ObjectPathToPackageName(TEXT("/Game/A/B.B:Sub")), TEXT("/Game/A/B"));
	EXPECT_EQ(FPackageName::ObjectPathToObjectName(TEXT("/Game/A/B.C:Sub")), TEXT("C"));
	EXPECT_EQ(FPackageName::GetLongPackageAssetName(TEXT("/Game/A/B")), TEXT("B"));
	EXPECT_EQ(FPackageName::GetLongPackagePath(TEXT("/Game/A/B")), TEXT("/Game/A"));

	const FString Content = FPaths::ProjectContentDir();
	const FString File =
	    FPackageName::LongPackageNameToFilename(TEXT("/Game/Seq/Lobby"), FPackageName::GetAssetPackageExtension());
	EXPECT_EQ(File, Content / TEXT("Seq/Lobby.uasset"));
	EXPECT_EQ(FPackageName::FilenameToLongPackageName(File), TEXT("/Game/Seq/Lobby"));
	EXPECT_TRUE(FPackageName::LongPackageNameToFilename(TEXT("/Game/../x")).IsEmpty());
	EXPECT_TRUE(FPackageName::FilenameToLongPackageName(TEXT("/tmp/elsewhere/x.uasset")).IsEmpty());

	FPackageName::RegisterMountPoint(TEXT("/TestPlugin/"), TEXT("/tmp/TestPluginContent"));
	EXPECT_EQ(FPackageName::LongPackageNameToFilename(TEXT("/TestPlugin/Presets/Graph"), TEXT(".uasset")),
	          TEXT("/tmp/TestPluginContent/Presets/Graph.uasset"));
	FPackageName::UnRegisterMountPoint(TEXT("/TestPlugin/"), TEXT("/tmp/TestPluginContent"));
	EXPECT_FALSE(FPackageName::IsValidLongPackageName(TEXT("/TestPlugin/Presets/Graph")));
}
