// The engine tiler's colour work: loading a float panorama, Rec.709 to ACEScg for the float tiles, and
// the filmic tone map and sRGB encoding of the 8-bit previews.

#include "Capture/Processing/OstraPanoTiler.h"

#include "Async/ParallelFor.h"
#include "ImageUtils.h"
#include "Math/Float16.h"
#include "Misc/Paths.h"

bool FOstraPanoTiler::TryLoadEquirectExr(const FString& Path, int32 ExpectedWidth, int32 ExpectedHeight,
                                         FImage& OutImage)
{
	if (!FPaths::FileExists(Path))
	{
		return false;
	}
	if (!FImageUtils::LoadImage(*Path, OutImage))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: found '%s' but could not load it"), *Path);
		return false;
	}
	if (OutImage.SizeX != ExpectedWidth || OutImage.SizeY != ExpectedHeight)
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: '%s' is %dx%d, expected %dx%d"), *Path, OutImage.SizeX,
		       OutImage.SizeY, ExpectedWidth, ExpectedHeight);
		return false;
	}
	return true;
}

void FOstraPanoTiler::ConvertRec709ToACEScgInPlace(FImage& Image)
{
	FImage Half;
	Image.CopyTo(Half, ERawImageFormat::RGBA16F, EGammaSpace::Linear);
	const int32 PixelCount = int32(Half.RawData.Num() / 8);
	FFloat16* Channels = reinterpret_cast<FFloat16*>(Half.RawData.GetData());
	ParallelFor(TEXT("OstraRec709ToACEScg"), PixelCount, 1,
	            [Channels](int32 Pixel)
	            {
		            FFloat16* P = Channels + int64(Pixel) * 4;
		            const float R = P[0].GetFloat();
		            const float G = P[1].GetFloat();
		            const float B = P[2].GetFloat();
		            // Each sum in this order and in single precision, so every build rounds alike.
		            const float OutR = (0.6131157f * R + 0.33951008f * G) + 0.0473748f * B;
		            const float OutG = (0.07019716f * R + 0.916355f * G) + 0.01344913f * B;
		            const float OutB = (0.10958f * G + 0.02061908f * R) + 0.86980075f * B;
		            P[0].Set(OutR);
		            P[1].Set(OutG);
		            P[2].Set(OutB);
	            });
	Image = MoveTemp(Half);
}

void FOstraPanoTiler::TonemapLinearToBGRA8(const FImage& Image, TArray<uint8>& OutPixels)
{
	FImage Linear;
	Image.CopyTo(Linear, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
	const int32 PixelCount = int32(Linear.RawData.Num() / 16);
	float* Channels = reinterpret_cast<float*>(Linear.RawData.GetData());
	ParallelFor(TEXT("OstraTonemap"), PixelCount, 1,
	            [Channels](int32 Pixel)
	            {
		            float* P = Channels + int64(Pixel) * 4;
		            for (int32 Channel = 0; Channel < 3; ++Channel)
		            {
			            const float X = P[Channel];
			            P[Channel] = ((2.51f * X + 0.03f) * X) / ((2.43f * X + 0.59f) * X + 0.14f);
		            }
	            });
	ConvertEquirectToBGRA8(Linear, OutPixels);
}

void FOstraPanoTiler::ConvertEquirectToBGRA8(const FImage& Image, TArray<uint8>& OutPixels)
{
	FImage Bgra;
	Image.CopyTo(Bgra, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	OutPixels = MoveTemp(Bgra.RawData);
	OutPixels.SetNum(OutPixels.Num() / 4 * 4);
}
