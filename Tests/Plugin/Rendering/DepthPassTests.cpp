// The depth pass: the shared panorama directions, the choice of cube face and the texel within it, the
// grey scale of the depth image, and one whole pass over a small scene.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Rendering/OstraRenderManager.h"
#include "EngineUtils.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "RenderTestSupport.h"

#include <limits>

namespace
{
	using OstraRenderTest::RenderTest;
	constexpr int32 FaceTexels = FOstraRenderManager::DepthFaceSize * FOstraRenderManager::DepthFaceSize;

	TEST(PanoramaDirection, ColumnsAndRowsLookAlongTheWorldAxes)
	{
		struct FCase
		{
			int32 Column;
			int32 Row;
			FVector3f Expected;
		};
		const FCase Cases[] = {
		    {0, 1024, FVector3f(0, -1, 0)},    {1024, 1024, FVector3f(1, 0, 0)},  {2048, 1024, FVector3f(0, 1, 0)},
		    {3072, 1024, FVector3f(-1, 0, 0)}, {4095, 1024, FVector3f(0, -1, 0)}, {2048, 0, FVector3f(0, 0, 1)},
		    {2048, 2047, FVector3f(0, 0, -1)},
		};
		for (const FCase& Case : Cases)
		{
			const FVector3f D = FOstraRenderManager::PanoramaDirection(Case.Column, Case.Row);
			SCOPED_TRACE(testing::Message() << "column " << Case.Column << " row " << Case.Row);
			EXPECT_NEAR(D.X, Case.Expected.X, 2e-3);
			EXPECT_NEAR(D.Y, Case.Expected.Y, 2e-3);
			EXPECT_NEAR(D.Z, Case.Expected.Z, 2e-3);
		}
	}

	/** Six faces, each holding one constant depth: the face's index plus one. */
	void FillFaces(TArray<FFloat16Color> (&Faces)[6])
	{
		for (int32 Face = 0; Face < 6; ++Face)
		{
			Faces[Face].Init(FFloat16Color(FLinearColor(float(Face + 1), 0, 0, 1)), FaceTexels);
		}
	}

	TEST(DepthResample, EachDirectionReadsTheFaceItLooksThrough)
	{
		static TArray<FFloat16Color> Faces[6];
		FillFaces(Faces);
		TArray<float> Depth;
		FOstraRenderManager::ResampleDepthFaces(Faces, 64, 32, Depth);
		ASSERT_EQ(Depth.Num(), 64 * 32);
		struct FCase
		{
			int32 Column;
			int32 Row;
			float Face; // index + 1
		};
		const FCase Cases[] = {
		    {16, 16, 1}, // +X
		    {48, 16, 2}, // -X
		    {32, 16, 3}, // +Y
		    {0, 16, 4},  // -Y
		    {32, 31, 5}, // nearly straight down
		    {32, 0, 6},  // straight up
		    {24, 16, 1}, // halfway between +X and +Y: the lower face wins the tie
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(Depth[Case.Row * 64 + Case.Column], Case.Face) << Case.Column << "," << Case.Row;
		}
	}

	TEST(DepthResample, TexelsFollowTheFaceRightAndUpAxes)
	{
		static TArray<FFloat16Color> Faces[6];
		FillFaces(Faces);
		// Face +X holds its texel column in the first pass and its texel row in the second.
		for (const bool bColumn : {true, false})
		{
			for (int32 Index = 0; Index < FaceTexels; ++Index)
			{
				const int32 Texel =
				    bColumn ? Index % FOstraRenderManager::DepthFaceSize : Index / FOstraRenderManager::DepthFaceSize;
				Faces[0][Index] = FFloat16Color(FLinearColor(float(Texel), 0, 0, 1));
			}
			TArray<float> Depth;
			FOstraRenderManager::ResampleDepthFaces(Faces, 64, 32, Depth);
			// One column to the right of +X looks 1/32 of a half turn towards +Y: tan(pi/32) * 512 + 512 = 562.
			// One row up looks as far towards +Z: (1 - tan(pi/32)) * 512 = 461.
			EXPECT_EQ(Depth[16 * 64 + 17], bColumn ? 562.0f : 512.0f);
			// Single-precision pi/2 is a hair past +X, so the level column truncates to the texel left of the middle.
			EXPECT_EQ(Depth[15 * 64 + 16], bColumn ? 511.0f : 461.0f);
		}
		// A face whose readback is missing or of another size gives 0.
		Faces[0].Empty();
		TArray<float> Depth;
		FOstraRenderManager::ResampleDepthFaces(Faces, 64, 32, Depth);
		EXPECT_EQ(Depth[16 * 64 + 16], 0.0f);
		EXPECT_EQ(Depth[16 * 64 + 32], 3.0f);
	}

	TEST(DepthGrey, TheFarthestFiniteDepthIsWhiteAndNonFiniteDepthsAreFar)
	{
		const float Inf = std::numeric_limits<float>::infinity();
		const float NaN = std::numeric_limits<float>::quiet_NaN();
		struct FCase
		{
			const char* What;
			TArray<float> Depth;
			TArray<uint8> Grey;
		};
		const FCase Cases[] = {
		    {"scaled to the largest", {0.0f, 100.0f, 400.0f}, {0, 63, 255}},
		    {"sky beside finite depths", {100.0f, Inf, 400.0f, NaN}, {63, 255, 255, 255}},
		    {"nothing but sky", {Inf, Inf}, {255, 255}},
		    {"no depth at all", {0.0f, 0.0f}, {0, 0}},
		    {"tiny depths still reach white", {0.00005f, 0.0001f}, {127, 255}},
		};
		for (const FCase& Case : Cases)
		{
			TArray<uint8> Grey;
			FOstraRenderManager::DepthToGrey(Case.Depth, Grey);
			EXPECT_EQ(Grey, Case.Grey) << Case.What;
		}
	}

	TEST_F(RenderTest, TheDepthPassWritesAGreyPanoramaOfTheScene)
	{
		// A box 2 m across, 3 m along +X; a wall 45 m away along -X; open sky above.
		Place(TEXT("Cube"), TEXT("Near"), FVector(300, 0, 0), FVector(2, 2, 2));
		Place(TEXT("Cube"), TEXT("Far"), FVector(-5000, 0, 0), FVector(10, 10, 10));
		AOstraCaptureMarker* Marker = PlaceMarker(FVector::ZeroVector, TEXT("Depth"));
		const FString Folder = MakeFolder(TEXT("Depth"));
		FOstraRenderManager::RenderDepthPass(World, Marker, Folder);

		TArray<uint8> Jpeg;
		ASSERT_TRUE(FFileHelper::LoadFileToArray(Jpeg, *FPaths::Combine(Folder, TEXT("depth_tmp.jpg"))));
		IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>("ImageWrapper");
		const TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(EImageFormat::JPEG);
		ASSERT_TRUE(Wrapper->SetCompressed(Jpeg.GetData(), Jpeg.Num()));
		ASSERT_EQ(Wrapper->GetWidth(), 4096);
		ASSERT_EQ(Wrapper->GetHeight(), 2048);
		TArray64<uint8> Grey;
		ASSERT_TRUE(Wrapper->GetRaw(ERGBFormat::Gray, 8, Grey));
		const auto At = [&Grey](int32 Column, int32 Row) { return int32(Grey[int64(Row) * 4096 + Column]); };
		// 2 m of 45 m is about 11 of 255; JPEG blurs a little.
		EXPECT_NEAR(At(1024, 1024), 11, 4);
		EXPECT_GE(At(3072, 1024), 248);
		// The sky has no finite depth: drawn as far, it neither blackens the rest nor reads as near.
		EXPECT_GE(At(2048, 10), 248);
		// Nothing is left behind in the world.
		int32 Actors = 0;
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			++Actors;
		}
		EXPECT_EQ(Actors, 3);
	}
} // namespace
