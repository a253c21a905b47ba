#include "DashboardTestSupport.h"

#include "Host/HostSlateImage.h"
#include "Misc/FileHelper.h"

namespace OstraDashboardTest
{
	FOstraAsset MakeAsset(const FString& Id, const FString& Name, const FString& Type, int32 LatestVersion,
	                      const FString& DateModified, const FString& ThumbnailPath)
	{
		FOstraAsset Asset;
		Asset.Id = Id;
		Asset.Name = Name;
		Asset.AssetType = Type;
		Asset.LatestVersion = LatestVersion;
		Asset.DateModified = DateModified;
		Asset.ThumbnailPath = ThumbnailPath;
		return Asset;
	}

	TArray<uint8> MakePng(int32 Width, int32 Height, const FColor& Colour)
	{
		const FString Path = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
		                                                TEXT("Thumb"), TEXT(".png"));
		FHostSlateImage Image(Width, Height, Colour);
		Image.SavePng(Path);
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		IFileManager::Get().Delete(*Path);
		return Bytes;
	}

	FColor Srgb(uint8 R, uint8 G, uint8 B)
	{
		return FLinearColor(FColor(R, G, B, 255)).ToFColor(true);
	}

	::testing::AssertionResult PixelNear(const FColor& Actual, const FColor& Expected, int32 Tolerance)
	{
		if (FMath::Abs(Actual.R - Expected.R) <= Tolerance && FMath::Abs(Actual.G - Expected.G) <= Tolerance &&
		    FMath::Abs(Actual.B - Expected.B) <= Tolerance)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure()
		       << "pixel " << int(Actual.R) << "," << int(Actual.G) << "," << int(Actual.B) << " is not near "
		       << int(Expected.R) << "," << int(Expected.G) << "," << int(Expected.B);
	}
} // namespace OstraDashboardTest
