// The cryptomatte pass: which pixels name which objects, the names of instances, the manifest, and one
// whole pass whose EXR a real EXR reader accepts.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "HAL/FileManager.h"
#include "Host/HostStaticMeshes.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RenderTestSupport.h"
#include "Utf8FileExpectations.h"

#include <cstring>

namespace
{
	using OstraRenderTest::RenderTest;
	// The traced panorama is Width columns by Height rows, stored row by row, so pixel (Column,
	// Row) sits at Row * Width + Column.
	constexpr int32 Width = 256;
	constexpr int32 Height = 128;

	// Each 32-bit id hash is kept bit for bit inside a float, so the four bytes are copied rather
	// than converted. For example, pixel (128, 64) is Ids[64 * 256 + 128] = Ids[16512].
	uint32 IdAt(const TArray<float>& Ids, int32 Column, int32 Row)
	{
		uint32 Bits;
		std::memcpy(&Bits, &Ids[Row * Width + Column], 4);
		return Bits;
	}

	TEST_F(RenderTest, PixelsCarryTheNodeIdOfWhatTheySeeAndSkyStaysEmpty)
	{
		Place(TEXT("Cube"), TEXT("Cube"), FVector(0, 500, 0), FVector(2, 2, 2));
		TArray<float> Ids, Coverage;
		TMap<FString, FString> Manifest;
		// Only the width is passed in; the size check below shows the trace fills a panorama half
		// as tall, 256 x 128.
		ASSERT_TRUE(FOstraRenderManager::TraceCryptomattePixels(World, FVector::ZeroVector, nullptr, Width, Ids,
		                                                        Coverage, Manifest));
		ASSERT_EQ(Ids.Num(), Width * Height);
		// The middle column looks along +Y, straight at the cube.
		EXPECT_EQ(IdAt(Ids, Width / 2, Height / 2), 0xa8fce865u);
		EXPECT_EQ(Coverage[Height / 2 * Width + Width / 2], 1.0f);
		// Straight up and along -Y there is only sky.
		for (const int32 Index : {0, Width / 2, Height / 2 * Width})
		{
			// Indexes 0 and 128 lie on the top row, and 16384 is row 64, column 0, the level look
			// along -Y. An empty pixel keeps both its id bits and its coverage at 0.
			EXPECT_EQ(Ids[Index], 0.0f);
			EXPECT_EQ(Coverage[Index], 0.0f);
		}
		ASSERT_EQ(Manifest.Num(), 1);
		// Manifest keys are the id written as eight lowercase hex digits, each mapped to the
		// actor's label.
		EXPECT_EQ(Manifest.FindRef(TEXT("a8fce865")), TEXT("Cube"));
	}

	TEST_F(RenderTest, FromInsideAClosedMeshNothingIsSeenAndTheIgnoredActorIsLookedThrough)
	{
		// Inside a 10 m box every ray meets a face from behind.
		AStaticMeshActor* Room = Place(TEXT("Cube"), TEXT("Room"), FVector::ZeroVector, FVector(10, 10, 10));
		TArray<float> Ids, Coverage;
		TMap<FString, FString> Manifest;
		ASSERT_TRUE(FOstraRenderManager::TraceCryptomattePixels(World, FVector::ZeroVector, nullptr, Width, Ids,
		                                                        Coverage, Manifest));
		// Rays that meet a face from behind count as no hit, so no pixel is fully covered.
		EXPECT_FALSE(Coverage.Contains(1.0f));
		EXPECT_EQ(Manifest.Num(), 0);

		// A box around the origin that the traces ignore hides nothing behind it.
		World->DestroyActor(Room);
		AStaticMeshActor* Shell = Place(TEXT("Cube"), TEXT("Shell"), FVector(0, 0, 0), FVector(2, 2, 2));
		Place(TEXT("Cube"), TEXT("Cube"), FVector(0, 3000, 0), FVector(2, 2, 2));
		// Shell surrounds the origin and is the ignored actor, so rays pass its faces and reach
		// the cube 30 m along +Y. The arrays and the map are reused from the first trace.
		ASSERT_TRUE(FOstraRenderManager::TraceCryptomattePixels(World, FVector(0, 0, 0), Shell, Width, Ids, Coverage,
		                                                        Manifest));
		EXPECT_EQ(IdAt(Ids, Width / 2, Height / 2), 0xa8fce865u);
		TArray<FString> Names;
		Manifest.GenerateValueArray(Names);
		EXPECT_EQ(Names, TArray<FString>{TEXT("Cube")});
	}

	TEST_F(RenderTest, EachInstanceOfAnInstancedMeshIsAnObjectOfItsOwn)
	{
		// The actor stands 100 m below the origin at a tenth of the size, keeping its own cube far
		// from the two instances.
		AStaticMeshActor* Trees = Place(TEXT("Cube"), TEXT("Trees"), FVector(0, 0, -10000), FVector(0.1, 0.1, 0.1));
		UInstancedStaticMeshComponent* Instances = NewObject<UInstancedStaticMeshComponent>(Trees);
		Instances->SetupAttachment(Trees->GetRootComponent());
		Instances->RegisterComponent();
		UStaticMesh* Mesh = FHostStaticMeshes::GetBasicShape(TEXT("Cube"));
		Instances->SetStaticMesh(Mesh);
		// Instance 0 along +Y, instance 1 along +X, both level with the origin.
		Instances->AddInstance(FTransform(FRotator::ZeroRotator, FVector(0, 5000, 0), FVector(2)), true);
		// Passing true gives each transform in world space, so the actor's offset and 0.1 scale do
		// not move the instances.
		Instances->AddInstance(FTransform(FRotator::ZeroRotator, FVector(5000, 0, 0), FVector(2)), true);
		TArray<float> Ids, Coverage;
		TMap<FString, FString> Manifest;
		ASSERT_TRUE(FOstraRenderManager::TraceCryptomattePixels(World, FVector::ZeroVector, nullptr, Width, Ids,
		                                                        Coverage, Manifest));
		const FString Along_Y = FString::Printf(TEXT("Trees.%s[0]"), *Mesh->GetName());
		const FString Along_X = FString::Printf(TEXT("Trees.%s[1]"), *Mesh->GetName());
		EXPECT_EQ(Manifest.FindRef(FString::Printf(TEXT("%08x"), IdAt(Ids, Width / 2, Height / 2))), Along_Y);
		// Column Width / 4 = 64 looks along +X, a quarter turn from the middle column's +Y.
		EXPECT_EQ(Manifest.FindRef(FString::Printf(TEXT("%08x"), IdAt(Ids, Width / 4, Height / 2))), Along_X);
		EXPECT_NE(IdAt(Ids, Width / 2, Height / 2), IdAt(Ids, Width / 4, Height / 2));
	}

	TEST(CryptomatteManifest, IsOneLineOfJsonWithItsNamesEscaped)
	{
		TMap<FString, FString> Manifest;
		EXPECT_EQ(FOstraRenderManager::BuildCryptomatteManifestJson(Manifest), TEXT("{}"));
		Manifest.Add(TEXT("a8fce865"), TEXT("Cube"));
		Manifest.Add(TEXT("00000001"), TEXT("Say \"hi\"\\\n\t\x01 — ok"));
		EXPECT_EQ(FOstraRenderManager::BuildCryptomatteManifestJson(Manifest),
		          TEXT("{\"a8fce865\":\"Cube\",\"00000001\":\"Say \\\"hi\\\"\\\\\\n\\t\\u0001 — ok\"}"));
	}

	TEST_F(RenderTest, TheWholePassWritesTheExrAndTheManifestBesideIt)
	{
		Place(TEXT("Cube"), TEXT("Cube"), FVector(0, 500, 0), FVector(2, 2, 2));
		AOstraCaptureMarker* Marker = PlaceMarker(FVector::ZeroVector, TEXT("Crypto"));
		const FString Folder = MakeFolder(TEXT("Crypto"));
		FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder);

		FString Json;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Json, *FPaths::Combine(Folder, TEXT("manifest.json"))));
		EXPECT_EQ(Json, TEXT("{\"a8fce865\":\"Cube\"}"));
		const FString Exr = FPaths::Combine(Folder, TEXT("cryptomatte_tmp.exr"));
		const int64 N = 19;
		// The header takes 532 + 19 = 551 bytes: the manifest value spans bytes 531 to 549 and one
		// byte follows. Then come 2048 eight-byte row offsets, and 2048 rows of 65544 bytes, each
		// an 8-byte prefix plus four float channels of 4096 pixels.
		EXPECT_EQ(IFileManager::Get().FileSize(*Exr), 532 + N + 2048 * 8 + 2048 * 65544LL);
		TArray<uint8> Bytes;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Exr));
		// The manifest attribute's value is the same text, and the id of the middle pixel is the cube's.
		EXPECT_EQ(std::memcmp(Bytes.GetData() + 531, "{\"a8fce865\":\"Cube\"}", N), 0);
		const int64 Row = 1024;
		const int64 Block = 532 + N + 2048 * 8 + Row * 65544;
		uint32 Id;
		// Row 1024, column 2048 is the level look along +Y at the cube. Its id lies past the
		// 8-byte row prefix and three 4096-pixel float channels, at pixel 2048 of the fourth.
		std::memcpy(&Id, Bytes.GetData() + Block + 8 + 4096 * 12 + 2048 * 4, 4);
		EXPECT_EQ(Id, 0xa8fce865u);
	}

	TEST_F(RenderTest, TheManifestIsUtf8WithoutAByteOrderMarkWhateverTheNames)
	{
		// The engine's default encoding would write a name that is not ASCII as UTF-16.
		Place(TEXT("Cube"), TEXT("C\x00E1mara"), FVector(0, 500, 0), FVector(2, 2, 2));
		AOstraCaptureMarker* Marker = PlaceMarker(FVector::ZeroVector, TEXT("Crypto"));
		// The actor label and the output folder both hold non-ASCII characters.
		const FString Folder = MakeFolder(TEXT("S\x00E4v\x00E9d"));
		FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder);
		EXPECT_TRUE(OstraTest::IsUtf8WithoutBom(FPaths::Combine(Folder, TEXT("manifest.json")), {TEXT("C\x00E1mara")}));
	}
	TEST_F(RenderTest, TheManifestListsItsIdsInOrderWhicheverRowFindsThemFirst)
	{
		// Objects above, level with and below the marker are found by different rows, merged as they finish.
		for (int32 Index = 0; Index < 8; ++Index)
		{
			const FString Name = FString::Printf(TEXT("Block %d"), Index);
			// x runs from -1200 to 900 in 3 m steps and z cycles through -250, 0 and 250, so
			// blocks lie above, at and below the horizon.
			Place(TEXT("Cube"), Name, FVector(300.0 * (Index - 4), 600, 250.0 * (Index % 3 - 1)), FVector(1, 1, 1));
		}
		AOstraCaptureMarker* Marker = PlaceMarker(FVector::ZeroVector, TEXT("Crypto"));
		const FString Folder = MakeFolder(TEXT("Ordered"));
		FOstraRenderManager::RenderCryptomattePass(World, Marker, Folder);

		FString Json;
		ASSERT_TRUE(FFileHelper::LoadFileToString(Json, *FPaths::Combine(Folder, TEXT("manifest.json"))));
		TArray<FString> Ids;
		for (int32 At = Json.Find(TEXT("\"")); At != INDEX_NONE;
		     At = Json.Find(TEXT(",\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
		{
			// A match on a comma skips two characters and the opening quote one. For example, a
			// JSON starting with {" gives At = 1 and Start = 2.
			const int32 Start = Json[At] == TEXT(',') ? At + 2 : At + 1;
			Ids.Add(Json.Mid(Start, 8));
		}
		ASSERT_GE(Ids.Num(), 4) << *Json;
		for (int32 Index = 1; Index < Ids.Num(); ++Index)
		{
			// Every key is eight lowercase hex digits, so string order is the ids' numeric order.
			EXPECT_LT(Ids[Index - 1], Ids[Index]) << *Json;
		}
	}
} // namespace
