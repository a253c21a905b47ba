#include "PanoramaPublishTestSupport.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <tinyexr.h>

#include <vector>

namespace OstraPublishingTest
{
	void WriteRenderFolder(const FString& Folder, const FString& Hash, const TMap<FString, FString>& Objects)
	{
		IFileManager::Get().MakeDirectory(*Folder, true);
		constexpr int Width = 64;
		constexpr int Height = 32;
		std::vector<float> Rgba(Width * Height * 4, 0.5f);
		for (int I = 0; I < Width * Height; ++I)
		{
			Rgba[4 * I] = float(I % Width) / Width;
		}
		const char* Error = nullptr;
		const FString Exr = Folder / (Hash + TEXT("_equirect.exr"));
		if (SaveEXR(Rgba.data(), Width, Height, 4, 1, TCHAR_TO_UTF8(*Exr), &Error) != TINYEXR_SUCCESS)
		{
			FreeEXRErrorMessage(Error);
		}
		FFileHelper::SaveStringToFile(TEXT("depth of ") + Hash, *(Folder / TEXT("depth_tmp.jpg")));
		FFileHelper::SaveStringToFile(TEXT("ids of ") + Hash, *(Folder / TEXT("cryptomatte_tmp.exr")));
		FString Manifest = TEXT("{");
		for (const TPair<FString, FString>& Object : Objects)
		{
			Manifest += FString::Printf(TEXT("%s\"%s\": \"%s\""), Manifest.Len() > 1 ? TEXT(", ") : TEXT(""),
			                            *Object.Key, *Object.Value);
		}
		FFileHelper::SaveStringToFile(Manifest + TEXT("}"), *(Folder / TEXT("manifest.json")),
		                              FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}

	FOstraPanoramaMinimap FixtureMinimap(const FString& ExportDir)
	{
		FOstraPanoramaMinimap Out;
		Out.FileName = TEXT("mm_minimap.jpg");
		Out.FilePath = ExportDir / Out.FileName;
		Out.MaxX = 20;
		Out.MaxY = 20;
		Out.bSuccess = FFileHelper::SaveStringToFile(TEXT("minimap"), *Out.FilePath);
		return Out;
	}
} // namespace OstraPublishingTest
