// Image files and textures: saving and loading by extension, importing bytes as a texture, and
// texture brushes drawn by the painter and released with their last brush.

#include "Engine/Texture2D.h"
#include "HAL/FileManager.h"
#include "Host/HostObjects.h"
#include "Host/HostSlate.h"
#include "IImageWrapperModule.h"
#include "ImageUtils.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Slate/DeferredCleanupSlateBrush.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "Widgets/Images/SImage.h"
#include <gtest/gtest.h>

namespace
{
	/** A 4 x 2 image: red on the left half, blue on the right. */
	FImage MakeHalves()
	{
		FImage Image(4, 2, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		for (int32 Index = 0; Index < 8; ++Index)
		{
			Image.AsBGRA8()[Index] = Index % 4 < 2 ? FColor(255, 0, 0, 255) : FColor(0, 0, 255, 255);
		}
		return Image;
	}

	TArray64<uint8> Encode(EImageFormat Format, const FImage& Image)
	{
		TArray64<uint8> Bytes;
		FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")))
		    .CompressImage(Bytes, Format, Image, 95);
		return Bytes;
	}

	class HostEngineImages : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// A folder per test: ctest runs the tests of this suite at once, and each removes its folder.
			const FString TestName = UTF8_TO_TCHAR(::testing::UnitTest::GetInstance()->current_test_info()->name());
			Folder = FPaths::Combine(FString(TEXT(OSTRA_BINARY_DIR)), TEXT("Testing"), TEXT("EngineImages"), TestName);
			IFileManager::Get().MakeDirectory(*Folder, true);
		}
		void TearDown() override { IFileManager::Get().DeleteDirectory(*Folder, false, true); }
		FString Folder;
	};
} // namespace

TEST_F(HostEngineImages, SavedImagesLoadBackInTheFormatTheirExtensionNames)
{
	struct FCase
	{
		const TCHAR* File;
		int32 Tolerance;
	};
	const FCase Cases[] = {{TEXT("halves.png"), 0}, {TEXT("halves.JPG"), 40}, {TEXT("halves.exr"), 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		const FString Path = FPaths::Combine(Folder, Case.File);
		ASSERT_TRUE(FImageUtils::SaveImageByExtension(*Path, MakeHalves(), 95));
		FImage Loaded;
		ASSERT_TRUE(FImageUtils::LoadImage(*Path, Loaded));
		ASSERT_EQ(Loaded.SizeX, 4);
		ASSERT_EQ(Loaded.SizeY, 2);
		const FColor Left = Loaded.GetOnePixelLinear(0, 1).ToFColorSRGB();
		const FColor Right = Loaded.GetOnePixelLinear(3, 0).ToFColorSRGB();
		EXPECT_NEAR(Left.R, 255, Case.Tolerance);
		EXPECT_NEAR(Left.B, 0, Case.Tolerance);
		EXPECT_NEAR(Right.R, 0, Case.Tolerance);
		EXPECT_NEAR(Right.B, 255, Case.Tolerance);
	}
	EXPECT_FALSE(FImageUtils::SaveImageByExtension(*FPaths::Combine(Folder, TEXT("halves.gif")), MakeHalves()));
	FImage Missing;
	EXPECT_FALSE(FImageUtils::LoadImage(*FPaths::Combine(Folder, TEXT("absent.png")), Missing));
}

TEST_F(HostEngineImages, ImportedBytesBecomeATextureOfTheirSizeAndPixels)
{
	for (EImageFormat Format : {EImageFormat::PNG, EImageFormat::JPEG})
	{
		SCOPED_TRACE(int32(Format));
		const TArray64<uint8> Bytes = Encode(Format, MakeHalves());
		UTexture2D* Texture = FImageUtils::ImportBufferAsTexture2D(Bytes);
		ASSERT_NE(Texture, nullptr);
		EXPECT_EQ(Texture->GetSizeX(), 4);
		EXPECT_EQ(Texture->GetSizeY(), 2);
		EXPECT_TRUE(Texture->HasAnyFlags(RF_Transient));
		EXPECT_NEAR(Texture->HostGetPixel(0, 0).R, 255, 40);
		EXPECT_NEAR(Texture->HostGetPixel(3, 1).B, 255, 40);
	}
	const TArray<uint8> Text = {'<', 'h', 't', 'm', 'l', '>'};
	EXPECT_EQ(FImageUtils::ImportBufferAsTexture2D(Text), nullptr);
	EXPECT_EQ(FImageUtils::ImportBufferAsTexture2D(TArray<uint8>()), nullptr);
}

TEST_F(HostEngineImages, TextureBrushIsPaintedAndItsLastReleaseFreesTheTexture)
{
	UTexture2D* Texture = FImageUtils::ImportBufferAsTexture2D(Encode(EImageFormat::PNG, MakeHalves()));
	ASSERT_NE(Texture, nullptr);
	TWeakObjectPtr<UTexture2D> Weak(Texture);
	TSharedPtr<FDeferredCleanupSlateBrush> Brush = FDeferredCleanupSlateBrush::CreateBrush(
	    Texture, FVector2D(320, 180), FLinearColor::White, ESlateBrushTileType::NoTile, ESlateBrushImageType::FullColor,
	    ESlateBrushDrawType::Image, FMargin(0));
	EXPECT_EQ(Brush->GetSlateBrush()->GetImageSize(), FVector2D(320, 180));
	{
		FHostSlate Surface(SNew(SImage).Image(Brush->GetSlateBrush()), FVector2D(320, 180));
		EXPECT_EQ(Surface.GetPixel(40, 90), FColor(255, 0, 0, 255));
		EXPECT_EQ(Surface.GetPixel(280, 90), FColor(0, 0, 255, 255));
	}

	// A second brush on the same texture keeps it after the first is dropped.
	TSharedPtr<FDeferredCleanupSlateBrush> Copy = FDeferredCleanupSlateBrush::CreateBrush(*Brush->GetSlateBrush());
	Brush.Reset();
	FHostObjects::CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	Copy.Reset();
	FHostObjects::CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}
