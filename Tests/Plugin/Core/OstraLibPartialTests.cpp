// The binding with partial builds of the library: without the optional functions, and without
// only the embeds builder. OSTRA_LIB_TEST_WITHOUT_EMBEDS_ONLY selects the second.

#include "Core/OstraLib.h"
#include "OstraLibTestSupport.h"

#include <gtest/gtest.h>

using namespace OstraLibTest;

namespace
{
	/** Calls one optional wrapper with harmless arguments; gives its result and error text. */
	struct FOptionalCall
	{
		const TCHAR* Export;
		TFunction<bool(FString&)> Call;
	};

	TArray<FOptionalCall> OptionalCalls(const FString& Dir)
	{
		return {
		    {TEXT("ostra_hash_name"),
		     [](FString& E)
		     {
			     uint32 H = 0;
			     return FOstraLib::HashName(TEXT("Cube"), H, E);
		     }},
		    {TEXT("ostra_cryptomatte_node"),
		     [](FString& E)
		     {
			     uint32 H = 0;
			     return FOstraLib::CryptomatteNode(TEXT("Cube"), H, E);
		     }},
		    {TEXT("ostra_upload_plan_build_file"),
		     [Dir](FString& E) { return FOstraLib::UploadPlanBuildFile(Dir, Dir / TEXT("plan_1.json"), E); }},
		    {TEXT("ostra_upload_form_build_file"),
		     [Dir](FString& E)
		     {
			     FString Type;
			     WriteText(Dir / TEXT("f.jpg"), "x");
			     return FOstraLib::UploadFormBuildFile(TEXT("{}"), TEXT("f.jpg"), Dir / TEXT("f.jpg"),
			                                           Dir / TEXT("body"), Type, E);
		     }},
		    {TEXT("ostra_version_files_build_file"),
		     [Dir](FString& E)
		     {
			     return FOstraLib::VersionFilesBuildFile(EOstraLibVersionKind::Model, TEXT("h.glb"), FString(),
			                                             TEXT("h"), Dir / TEXT("files_1.json"), E);
		     }},
		    {TEXT("ostra_embeds_build_file"),
		     [Dir](FString& E)
		     {
			     WriteText(Dir / TEXT("graph.json"), R"({"graph": []})");
			     WriteText(Dir / TEXT("tags.json"), "[]");
			     return FOstraLib::EmbedsBuildFile(Dir / TEXT("graph.json"), Dir / TEXT("tags.json"),
			                                       Dir / TEXT("embeds_1.json"), E);
		     }},
		};
	}

	bool IsMissing(const TCHAR* Export)
	{
#if OSTRA_LIB_TEST_WITHOUT_EMBEDS_ONLY
		return FString(Export) == TEXT("ostra_embeds_build_file");
#else
		return Export != nullptr; // a build without any optional function
#endif
	}
} // namespace

TEST(OstraLibPartial, LoadsWithTheRequiredFunctions)
{
	EXPECT_TRUE(FOstraLib::IsAvailable());
	ASSERT_EQ(FirstLoadLog().Num(), 1);
	EXPECT_EQ(FirstLoadLog()[0].Message, FString::Printf(TEXT("Ostra Lib: loaded '%s'"), *ExpectedLibraryPath()));

	FScratchDir Dir;
	WriteText(Dir.File(TEXT("abc.txt")), "abc");
	FString Hash;
	FString Error;
	EXPECT_TRUE(FOstraLib::ContentHashFile(Dir.File(TEXT("abc.txt")), Hash, Error)) << *Error;
}

TEST(OstraLibPartial, OnlyTheMissingFunctionsFailEachWithItsOwnText)
{
	FScratchDir Dir;
	for (const FOptionalCall& Call : OptionalCalls(Dir.Path()))
	{
		FString Error;
		const bool bOk = Call.Call(Error);
		if (IsMissing(Call.Export))
		{
			EXPECT_FALSE(bOk) << Call.Export;
			EXPECT_EQ(Error, FString::Printf(TEXT("this ostra.dll build has no %s, update it"), Call.Export));
		}
		else
		{
			EXPECT_TRUE(bOk) << Call.Export << ": " << *Error;
			EXPECT_TRUE(Error.IsEmpty()) << Call.Export;
		}
	}
}

TEST(OstraLibPartial, UuidsNeedNoLibraryFunctionAndLogNothing)
{
	FHostLogCapture Capture;
	for (int32 i = 0; i < 20; ++i)
	{
		EXPECT_TRUE(IsUuidV4(FOstraLib::NewUuid()));
	}
	EXPECT_EQ(Capture.Count(), 0);
}
