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
		FFileHelper::SaveStringToFile(Manifest + TEXT("}"), *(Folder / TEXT("manifest.json")));
	}

	FOstraPanoramaTiling FixtureTile(const FString& OutputDir, const FString& ExportDir, const FString& GroupPath,
	                                 const FString& NodeFolder, EOstraExportFormat Format)
	{
		FOstraPanoramaTiling Out;
		TArray<FString> Sources;
		IFileManager::Get().FindFiles(Sources, *(OutputDir / TEXT("*_equirect.exr")), true, false);
		if (Sources.IsEmpty())
		{
			return Out;
		}
		const FString Hash = Sources[0].LeftChop(13);
		const FString NodeDir = ExportDir / GroupPath / NodeFolder;
		const TCHAR* Extension = Format == EOstraExportFormat::Jpg   ? TEXT("jpg")
		                         : Format == EOstraExportFormat::Exr ? TEXT("exr")
		                                                             : TEXT("ktx2");
		for (int32 Row = 3; Row >= 0; --Row)
		{
			for (int32 Column = 0; Column < 8; ++Column)
			{
				const FString Tile = NodeDir / FString::Printf(TEXT("8/%s_%d_%d.%s"), *Hash, Column, Row, Extension);
				FFileHelper::SaveStringToFile(FString::Printf(TEXT("tile %d %d of %s"), Column, Row, *Hash), *Tile);
				Out.Files.Add(Tile);
				Out.TotalBytes += IFileManager::Get().FileSize(*Tile);
			}
		}
		Out.FirstTileBytes = IFileManager::Get().FileSize(*Out.Files[0]);
		const FString Preview = NodeDir / (Hash + TEXT("_preview.jpg"));
		FFileHelper::SaveStringToFile(TEXT("preview of ") + Hash, *Preview);
		const FString NodeImage = NodeDir / (Hash + TEXT("_node.jpg"));
		FFileHelper::SaveStringToFile(TEXT("node of ") + Hash, *NodeImage);
		const FString TopPreview = ExportDir / (Hash + TEXT("_preview.jpg"));
		IFileManager::Get().Copy(*TopPreview, *Preview);
		Out.Files.Append({Preview, NodeImage, TopPreview});
		Out.PreviewPath = TopPreview;
		Out.TileHash = Hash;
		Out.bSuccess = true;
		return Out;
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
