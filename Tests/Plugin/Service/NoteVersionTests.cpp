#include "Notes/OstraImageAssetFetcher.h"
#include "Notes/OstraModelAssetFetcher.h"
#include "Core/OstraNoteVersion.h"
#include "ServiceTestSupport.h"

using OstraServiceTest::Parse;
using OstraServiceTest::SameText;

namespace
{
	FOstraVersion MakeVersion(const TCHAR* Id, int32 Number, const TCHAR* File = TEXT(""))
	{
		FOstraVersion Version;
		Version.Id = Id;
		Version.Number = Number;
		Version.File = File;
		Version.OrganisationId = TEXT("org-1");
		Version.AssetId = TEXT("asset-1");
		return Version;
	}

	TEST(OstraNoteVersion, FindVersionPrefersTheExactNumberThenTheLatest)
	{
		EXPECT_EQ(FOstraNoteVersion::FindVersion({}, 1), nullptr);

		const TArray<FOstraVersion> Versions = {MakeVersion(TEXT("v3"), 3), MakeVersion(TEXT("v2"), 2),
		                                        MakeVersion(TEXT("v1"), 1)};
		struct FCase
		{
			int32 Number;
			const TCHAR* Id;
		};
		for (const FCase& Case : {FCase{1, TEXT("v1")}, FCase{3, TEXT("v3")}, FCase{0, TEXT("v3")},
		                          FCase{7, TEXT("v3")}, FCase{-1, TEXT("v3")}})
		{
			const FOstraVersion* Found = FOstraNoteVersion::FindVersion(Versions, Case.Number);
			ASSERT_NE(Found, nullptr);
			EXPECT_TRUE(SameText(Found->Id, Case.Id)) << Case.Number;
		}

		const TArray<FOstraVersion> Twins = {MakeVersion(TEXT("a"), 2), MakeVersion(TEXT("first5"), 5),
		                                     MakeVersion(TEXT("second5"), 5)};
		EXPECT_EQ(FOstraNoteVersion::FindVersion(Twins, 9), &Twins[1]);
	}

	TEST(OstraNoteVersion, ParseAssetVersionReadsNumbersAndNumericText)
	{
		struct FCase
		{
			const TCHAR* MetaData;
			int32 Version;
		};
		const FCase Cases[] = {
		    {TEXT("{}"), 1},
		    {TEXT(R"({"version": 3})"), 3},
		    {TEXT(R"({"VERSION": 3})"), 3},
		    {TEXT(R"({"version": "2"})"), 2},
		    {TEXT(R"({"version": "  4.7 "})"), 4},
		    {TEXT(R"({"version": "latest"})"), 1},
		    {TEXT(R"({"version": "1e3"})"), 1},
		    {TEXT(R"({"version": 0})"), 1},
		    {TEXT(R"({"version": 2.9})"), 2},
		    {TEXT(R"({"version": -4})"), 1},
		    {TEXT(R"({"version": 1e300})"), 2147483647},
		    {TEXT(R"({"version": true})"), 1},
		    {TEXT(R"({"version": null})"), 1},
		    {TEXT(R"({"version": [2]})"), 1},
		    {TEXT(R"({"version": {"n": 2}})"), 1},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(FOstraNoteVersion::ParseAssetVersion(Parse(Case.MetaData)), Case.Version)
			    << FTCHARToUTF8(Case.MetaData).Get();
		}
		EXPECT_EQ(FOstraNoteVersion::ParseAssetVersion(nullptr), 1);
	}

	TEST(OstraNoteVersion, LabelsShowTheLatestOnlyWhenItDiffers)
	{
		struct FCase
		{
			int32 Latest;
			const TCHAR* Label;
		};
		for (const FCase& Case :
		     {FCase{0, TEXT("v2")}, FCase{2, TEXT("v2")}, FCase{3, TEXT("v2 of 3")}, FCase{1, TEXT("v2 of 1")}})
		{
			FOstraNote Note;
			Note.AssetVersion = 2;
			Note.AssetLatestVersion = Case.Latest;
			EXPECT_TRUE(SameText(FOstraNoteVersion::GetVersionLabel(Note), Case.Label));
			EXPECT_TRUE(SameText(FOstraNoteVersion::GetShortVersionLabel(Note), TEXT("v2")));
		}
	}

	TEST(OstraNoteVersion, StoragePathsFollowTheNotesVersion)
	{
		FOstraAsset Asset;
		Asset.ProjectId = TEXT("proj-1");
		const TArray<FOstraVersion> Versions = {MakeVersion(TEXT("v2"), 2, TEXT("bbb.glb")),
		                                        MakeVersion(TEXT("v1"), 1, TEXT("aaa.glb"))};
		struct FCase
		{
			int32 AssetVersion;
			const TCHAR* Path;
		};
		for (const FCase& Case :
		     {FCase{0, TEXT("org-1/proj-1/asset-1/v2/bbb.glb")}, FCase{1, TEXT("org-1/proj-1/asset-1/v1/aaa.glb")},
		      FCase{5, TEXT("org-1/proj-1/asset-1/v2/bbb.glb")}})
		{
			EXPECT_TRUE(SameText(FOstraModelAssetFetcher::ResolveGlbStoragePath(Asset, Versions, Case.AssetVersion),
			                     Case.Path));
			EXPECT_TRUE(SameText(FOstraImageAssetFetcher::ResolveImageStoragePath(Asset, Versions, Case.AssetVersion),
			                     Case.Path));
		}
		EXPECT_TRUE(FOstraModelAssetFetcher::ResolveGlbStoragePath(Asset, {}, 1).IsEmpty());
		EXPECT_TRUE(FOstraImageAssetFetcher::ResolveImageStoragePath(Asset, {MakeVersion(TEXT("v1"), 1)}, 1).IsEmpty());
		EXPECT_TRUE(FOstraImageAssetFetcher::ResolveImageStoragePath(FOstraAsset(), Versions, 1).IsEmpty());
	}
} // namespace
