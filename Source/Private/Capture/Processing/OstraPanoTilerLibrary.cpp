// The library path of the panorama tiler: the companion library tiles, and its output is trusted only
// once everything the tile naming rule expects is on disk.

#include "Capture/Processing/OstraPanoTiler.h"

#include "Core/OstraLib.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include "Notes/OstraViewerSidecar.h"

bool FOstraPanoTiler::TryTileWithOstraLib(const FString& InputPath, const FString& ExportDir, const FString& NodeDir,
                                          EOstraExportFormat Format, FOstraTileResult& OutResult)
{
	if (!FOstraLib::IsAvailable())
	{
		return false;
	}
	const EOstraLibTileFormat LibFormat = Format == EOstraExportFormat::Jpg   ? EOstraLibTileFormat::Jpeg
	                                      : Format == EOstraExportFormat::Exr ? EOstraLibTileFormat::Exr
	                                                                          : EOstraLibTileFormat::Ktx2;
	FString ToolPath;
	if (LibFormat == EOstraLibTileFormat::Ktx2)
	{
		ToolPath = ResolveKtxExePath();
		if (ToolPath.IsEmpty())
		{
			return false;
		}
	}

	IFileManager& FileManager = IFileManager::Get();
	FileManager.MakeDirectory(*NodeDir, true);
	const double Start = FPlatformTime::Seconds();
	FString TileHash;
	FString Error;
	if (!FOstraLib::TileAndEncode(InputPath, EOstraLibColorSource::EquirectRender, NodeDir, LibFormat, ToolPath,
	                              TileHash, Error))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: ostra-lib failed on '%s' (%s), falling back to the Unreal tiler"),
		       *InputPath, *Error);
		return false;
	}
	const double LibrarySeconds = FPlatformTime::Seconds() - Start;
	// The hash names files next to the node folder: one with a separator in it would point elsewhere.
	if (!FOstraSafePaths::IsSeparatorFreeTileHash(TileHash))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: ostra-lib failed on '%s' (%s), falling back to the Unreal tiler"),
		       *InputPath, *FString::Printf(TEXT("tile hash '%s' is not a file name"), *TileHash));
		return false;
	}

	FString TileDir;
	FileManager.IterateDirectory(*NodeDir,
	                             [&TileDir](const TCHAR* Path, bool bIsDirectory)
	                             {
		                             if (bIsDirectory && FPaths::GetCleanFilename(Path).IsNumeric())
		                             {
			                             TileDir = Path;
			                             return false;
		                             }
		                             return true;
	                             });

	const TCHAR* Extension = LibFormat == EOstraLibTileFormat::Jpeg  ? TEXT("jpg")
	                         : LibFormat == EOstraLibTileFormat::Exr ? TEXT("exr")
	                                                                 : TEXT("ktx");
	TArray<FString> Tiles;
	for (const FString& Name : FOstraViewerSidecar::GetTileFileNames(TileHash, Extension))
	{
		const FString Path = FPaths::Combine(TileDir, Name);
		if (TileDir.IsEmpty() || !FPaths::FileExists(Path))
		{
			UE_LOG(LogTemp, Warning,
			       TEXT("Ostra Tiler: ostra-lib output is missing '%s', falling back to the Unreal tiler"), *Path);
			return false;
		}
		Tiles.Add(Path);
	}

	const FString NodePreview = NodeDir / FString::Printf(TEXT("%s_preview.jpg"), *TileHash);
	const FString NodeImage = NodeDir / FString::Printf(TEXT("%s_node.jpg"), *TileHash);
	if (!FPaths::FileExists(NodePreview) || !FPaths::FileExists(NodeImage))
	{
		UE_LOG(LogTemp, Warning,
		       TEXT("Ostra Tiler: ostra-lib wrote no node/preview JPEG in '%s', falling back to the Unreal tiler"),
		       *NodeDir);
		return false;
	}
	const FString RootPreview = ExportDir / FString::Printf(TEXT("%s_preview.jpg"), *TileHash);
	if (FileManager.Copy(*RootPreview, *NodePreview, true) != COPY_OK)
	{
		UE_LOG(LogTemp, Warning,
		       TEXT("Ostra Tiler: failed to copy thumbnail '%s' → '%s', falling back to the Unreal tiler"),
		       *NodePreview, *RootPreview);
		return false;
	}

	OutResult.TilingSeconds = LibrarySeconds;
	for (const FString& Tile : Tiles)
	{
		const int64 Size = FileManager.FileSize(*Tile);
		if (Size > 0)
		{
			OutResult.TotalBytes += Size;
			if (OutResult.FirstTileBytes == 0)
			{
				OutResult.FirstTileBytes = Size;
			}
		}
	}
	OutResult.Files.Append(Tiles);
	OutResult.Files.Add(NodePreview);
	OutResult.Files.Add(NodeImage);
	OutResult.Files.Add(RootPreview);
	OutResult.PreviewPath = RootPreview;
	OutResult.TileHash = TileHash;
	OutResult.bSuccess = true;
	UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: ostra-lib tiled '%s' → hash %s, %d output files"), *InputPath, *TileHash,
	       OutResult.Files.Num());
	return true;
}
