// The binding with the full companion library: loading, each wrapper's contract, UUIDs.

#include "Core/OstraLib.h"
#include "OstraLibTestSupport.h"

#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace OstraLibTest;

TEST(OstraLibFull, LoadsOnceAndSaysWhereFrom)
{
	EXPECT_EQ(FOstraLib::GetLibraryPath(), ExpectedLibraryPath());
	ASSERT_EQ(FirstLoadLog().Num(), 1);
	EXPECT_EQ(FirstLoadLog()[0].Category, TEXT("LogTemp"));
	EXPECT_EQ(FirstLoadLog()[0].Verbosity, ELogVerbosity::Log);
	EXPECT_EQ(FirstLoadLog()[0].Message, FString::Printf(TEXT("Ostra Lib: loaded '%s'"), *ExpectedLibraryPath()));

	FHostLogCapture Capture;
	EXPECT_TRUE(FOstraLib::IsAvailable());
	EXPECT_EQ(Capture.Count(), 0);
}

TEST(OstraLibFull, HashesFilesAndNames)
{
	FScratchDir Dir;
	WriteText(Dir.File(TEXT("abc.txt")), "abc");
	FString Hash;
	FString Error;
	ASSERT_TRUE(FOstraLib::ContentHashFile(Dir.File(TEXT("abc.txt")), Hash, Error)) << *Error;
	EXPECT_EQ(Hash, TEXT("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
	EXPECT_TRUE(Error.IsEmpty());

	struct Case
	{
		const TCHAR* Name;
		uint32 Hash;
	};
	const Case Cases[] = {
	    {TEXT("Cube"), 0xA8FCE865},
	    {TEXT("Cube.001"), 0xB812B2D7},
	    {TEXT("SM_Chair_01"), 0xE92B0986},
	    {TEXT("Wall Section (Large)"), 0x33813E39},
	    {TEXT("Stuhl_Gr\u00f6\u00dfe"), 0x65ED070D},
	};
	for (const Case& C : Cases)
	{
		uint32 Value = 0;
		ASSERT_TRUE(FOstraLib::HashName(C.Name, Value, Error)) << *Error;
		EXPECT_EQ(Value, C.Hash) << C.Name;
		uint32 Node = 0;
		ASSERT_TRUE(FOstraLib::CryptomatteNode(C.Name, Node, Error)) << *Error;
		const uint32 Exponent = (Value >> 23) & 0xFF;
		EXPECT_EQ(Node, (Exponent == 0 || Exponent == 0xFF) ? Value ^ 0x800000u : Value) << C.Name;
	}
}

TEST(OstraLibFull, AFailedCallCarriesTheLibrarysTextAndLeavesOutputs)
{
	FScratchDir Dir;
	FString Hash(TEXT("previous"));
	FString Error;
	EXPECT_FALSE(FOstraLib::ContentHashFile(Dir.File(TEXT("missing.bin")), Hash, Error));
	EXPECT_EQ(Hash, TEXT("previous"));
	EXPECT_TRUE(Error.StartsWith(TEXT("ostra-lib error 3: "))) << *Error;
	EXPECT_TRUE(Error.Contains(TEXT("missing.bin"))) << *Error;

	FString ContentType(TEXT("previous"));
	EXPECT_FALSE(FOstraLib::UploadFormBuildFile(TEXT("{}"), TEXT("a.jpg"), Dir.File(TEXT("missing.jpg")),
	                                            Dir.File(TEXT("body")), ContentType, Error));
	EXPECT_EQ(ContentType, TEXT("previous"));
	EXPECT_TRUE(Error.StartsWith(TEXT("ostra-lib error 3: "))) << *Error;
}

TEST(OstraLibFull, EmptyThumbnailAndHashGoAsNoneButAnEmptyFileNameGoesAsText)
{
	FScratchDir Dir;
	const FString Out = Dir.File(TEXT("files_1.json"));
	FString Error;
	ASSERT_TRUE(
	    FOstraLib::VersionFilesBuildFile(EOstraLibVersionKind::Model, TEXT("h.glb"), FString(), FString(), Out, Error))
	    << *Error;
	const std::string Text = ReadText(Out);
	EXPECT_NE(Text.find("\"thumbnail\": null"), std::string::npos) << Text;
	EXPECT_NE(Text.find("\"hash\": null"), std::string::npos) << Text;
	EXPECT_NE(Text.find("\"kind\": \"model\""), std::string::npos) << Text;

	// The library tells an empty name from a missing one.
	EXPECT_FALSE(
	    FOstraLib::VersionFilesBuildFile(EOstraLibVersionKind::Image, FString(), TEXT("t.jpg"), TEXT("h"), Out, Error));
	EXPECT_EQ(Error, TEXT("ostra-lib error 1: the main file name is empty"));
}

TEST(OstraLibFull, BuildsThePlanFormAndEmbeds)
{
	FScratchDir Dir;
	const FString Version = Dir.File(TEXT("v"));
	std::filesystem::create_directories(TCHAR_TO_UTF8(*(Version / TEXT("grid_0"))));
	WriteText(Version / TEXT("grid_0/t.jpg"), "tile");
	FString Error;
	ASSERT_TRUE(FOstraLib::UploadPlanBuildFile(Version, Dir.File(TEXT("plan_1.json")), Error)) << *Error;
	EXPECT_NE(ReadText(Dir.File(TEXT("plan_1.json"))).find("\"name\": \"grid_0/t.jpg\""), std::string::npos);

	FString ContentType;
	ASSERT_TRUE(FOstraLib::UploadFormBuildFile(TEXT("{\"fields\": {\"key\": \"k/${filename}\"}}"), TEXT("grid_0/t.jpg"),
	                                           Version / TEXT("grid_0/t.jpg"), Dir.File(TEXT("0_1.body")), ContentType,
	                                           Error))
	    << *Error;
	EXPECT_TRUE(ContentType.StartsWith(TEXT("multipart/form-data; boundary="))) << *ContentType;
	EXPECT_NE(ReadText(Dir.File(TEXT("0_1.body"))).find("k/grid_0/t.jpg"), std::string::npos);

	WriteText(Dir.File(TEXT("graph.json")),
	          R"({"graph": [{"name": "Cube", "hash": 2835146853, "type": "mesh", "children": []}]})");
	WriteText(Dir.File(TEXT("tags_1.json")), R"([{"version_id": "v-cube", "node": 2835146853}])");
	ASSERT_TRUE(FOstraLib::EmbedsBuildFile(Dir.File(TEXT("graph.json")), Dir.File(TEXT("tags_1.json")),
	                                       Dir.File(TEXT("embeds_1.json")), Error))
	    << *Error;
	EXPECT_NE(ReadText(Dir.File(TEXT("embeds_1.json"))).find("v-cube"), std::string::npos);
}

TEST(OstraLibFull, TilesThroughTheLibrary)
{
	FScratchDir Dir;
	// A 16 x 8 half-float EXR is enough for the library's grid of 2 x 2 tiles.
	const FString Input = Dir.File(TEXT("h_equirect.exr"));
	ASSERT_TRUE(WriteTestExr(Input, 16, 8));
	FString TileHash;
	FString Error;
	ASSERT_TRUE(FOstraLib::TileAndEncode(Input, EOstraLibColorSource::EquirectRender, Dir.File(TEXT("node")),
	                                     EOstraLibTileFormat::Jpeg, FString(), TileHash, Error))
	    << *Error;
	EXPECT_EQ(TileHash.Len(), 64);
	EXPECT_TRUE(FPaths::FileExists(Dir.File(TEXT("node")) / TEXT("2") / (TileHash + TEXT("_7_3.jpg"))));
	EXPECT_TRUE(FPaths::FileExists(Dir.File(TEXT("node")) / (TileHash + TEXT("_preview.jpg"))));

	// KTX2 without a tool path reaches the library as none, which it refuses.
	EXPECT_FALSE(FOstraLib::TileAndEncode(Input, EOstraLibColorSource::EquirectRender, Dir.File(TEXT("node")),
	                                      EOstraLibTileFormat::Ktx2, FString(), TileHash, Error));
	EXPECT_EQ(Error, TEXT("ostra-lib error 1: KTX2 tiles need the path of the KTX tool"));
}

TEST(OstraLibFull, UuidsComeFromTheLibraryAndDiffer)
{
	FHostLogCapture Capture;
	std::set<std::wstring> Seen;
	for (int32 i = 0; i < 100; ++i)
	{
		const FString Uuid = FOstraLib::NewUuid();
		EXPECT_TRUE(IsUuidV4(Uuid)) << *Uuid;
		Seen.insert(*Uuid);
	}
	EXPECT_EQ(Seen.size(), 100u);
	EXPECT_EQ(Capture.Count(), 0);
}

TEST(OstraLibFull, AFailingLibraryUuidFallsBackWithAWarning)
{
	FHostLogCapture Capture;
	SetRandomGeneratorFails(true); // fails the library's generator and the secure-random fallback
	const FString Uuid = FOstraLib::NewUuid();
	SetRandomGeneratorFails(false);
	EXPECT_TRUE(IsUuidV4(Uuid)) << *Uuid;
	EXPECT_EQ(
	    Capture.GetMessages(TEXT("LogTemp"), ELogVerbosity::Warning),
	    TArray<FString>{TEXT("Ostra Lib: ostra-lib error 6: the random number generator failed, falling back to the "
	                         "Unreal UUID")});
	EXPECT_TRUE(
	    Capture.HasMessage(TEXT("Ostra: the platform random number generator is unavailable; refusing to sign in.")));
}

TEST(OstraLibUuidFormat, SetsVersionAndVariantBits)
{
	struct Case
	{
		uint8 First;
		uint8 Step;
		const TCHAR* Expected;
	};
	const Case Cases[] = {
	    {0x00, 0x11, TEXT("00112233-4455-4677-8899-aabbccddeeff")},
	    {0xFF, 0x00, TEXT("ffffffff-ffff-4fff-bfff-ffffffffffff")},
	    {0x00, 0x00, TEXT("00000000-0000-4000-8000-000000000000")},
	};
	for (const Case& C : Cases)
	{
		TArray<uint8> Bytes;
		for (int32 i = 0; i < 16; ++i)
		{
			Bytes.Add(static_cast<uint8>(C.First + C.Step * i));
		}
		EXPECT_EQ(FOstraLib::FormatUuidV4(Bytes), C.Expected);
	}
}

TEST(OstraLibUuidFormatDeathTest, RequiresSixteenBytes)
{
	TArray<uint8> Fifteen;
	Fifteen.SetNumZeroed(15);
	EXPECT_DEATH(FOstraLib::FormatUuidV4(Fifteen), "Bytes.Num\\(\\) == 16");
}
