// The binding when the library cannot be used: absent, without a required function, or with the
// plug-in itself not found (OSTRA_LIB_TEST_PLUGIN_DIR empty). The plug-in keeps working: every
// wrapper reports that the library is not available, and UUIDs come from secure random bytes or,
// without those, from a new GUID.

#include "Core/OstraLib.h"
#include "OstraLibTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace OstraLibTest;

TEST(OstraLibUnusable, WarnsOnceAtTheFirstUseWithThePath)
{
	EXPECT_EQ(FOstraLib::GetLibraryPath(), ExpectedLibraryPath());
	ASSERT_EQ(FirstLoadLog().Num(), 1);
	EXPECT_EQ(FirstLoadLog()[0].Category, TEXT("LogTemp"));
	EXPECT_EQ(FirstLoadLog()[0].Verbosity, ELogVerbosity::Warning);
#if OSTRA_LIB_TEST_MISSING_EXPORT
	const TCHAR* Format = TEXT("Ostra Lib: '%s' is missing an expected export, falling back to the Unreal path");
#else
	const TCHAR* Format = TEXT("Ostra Lib: ostra.dll not found at '%s', falling back to the Unreal path");
#endif
	EXPECT_EQ(FirstLoadLog()[0].Message, FString(Format).Replace(TEXT("%s"), *ExpectedLibraryPath()));

	FHostLogCapture Capture;
	EXPECT_FALSE(FOstraLib::IsAvailable());
	FString Hash(TEXT("previous"));
	FString Error;
	EXPECT_FALSE(FOstraLib::ContentHashFile(TEXT("/dev/null"), Hash, Error));
	EXPECT_EQ(Error, TEXT("ostra-lib is not available"));
	EXPECT_EQ(Hash, TEXT("previous"));
	EXPECT_EQ(Capture.Count(), 0);
}

TEST(OstraLibUnusable, EveryWrapperSaysTheLibraryIsNotAvailable)
{
	FScratchDir Dir;
	const FString F = Dir.File(TEXT("x"));
	FString Text;
	uint32 Value = 0;
	const TFunction<bool(FString&)> Calls[] = {
	    [&](FString& E) { return FOstraLib::ContentHashFile(F, Text, E); },
	    [&](FString& E) { return FOstraLib::NormalizeGlb(F, F, Text, E); },
	    [&](FString& E)
	    {
		    return FOstraLib::TileAndEncode(F, EOstraLibColorSource::EquirectRender, F, EOstraLibTileFormat::Jpeg,
		                                    FString(), Text, E);
	    },
	    [&](FString& E) { return FOstraLib::HashName(TEXT("Cube"), Value, E); },
	    [&](FString& E) { return FOstraLib::CryptomatteNode(TEXT("Cube"), Value, E); },
	    [&](FString& E) { return FOstraLib::UploadPlanBuildFile(F, F, E); },
	    [&](FString& E) { return FOstraLib::UploadFormBuildFile(F, F, F, F, Text, E); },
	    [&](FString& E) { return FOstraLib::VersionFilesBuildFile(EOstraLibVersionKind::Image, F, F, F, F, E); },
	    [&](FString& E) { return FOstraLib::EmbedsBuildFile(F, F, F, E); },
	};
	for (const TFunction<bool(FString&)>& Call : Calls)
	{
		FString Error;
		EXPECT_FALSE(Call(Error));
		EXPECT_EQ(Error, TEXT("ostra-lib is not available"));
	}
	EXPECT_TRUE(Text.IsEmpty());
	EXPECT_TRUE(std::filesystem::is_empty(TCHAR_TO_UTF8(*Dir.Path())));
}

TEST(OstraLibUnusable, UuidsComeFromSecureRandomBytesOrAGuid)
{
	for (const bool bGeneratorFails : {false, true})
	{
		FHostLogCapture Capture;
		SetRandomGeneratorFails(bGeneratorFails);
		std::set<std::wstring> Seen;
		for (int32 i = 0; i < 100; ++i)
		{
			const FString Uuid = FOstraLib::NewUuid();
			EXPECT_TRUE(IsUuidV4(Uuid)) << *Uuid;
			Seen.insert(*Uuid);
		}
		SetRandomGeneratorFails(false);
		EXPECT_EQ(Seen.size(), 100u);
		// Each fallback past a failing generator is announced by the generator's own error line.
		EXPECT_EQ(Capture.Count(TEXT("LogTemp"), ELogVerbosity::Error), bGeneratorFails ? 100 : 0);
		EXPECT_EQ(Capture.Count(TEXT("LogTemp"), ELogVerbosity::Warning), 0);
	}
}
