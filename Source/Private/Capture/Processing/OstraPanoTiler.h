// Cuts a marker's rendered equirectangular panorama into the published form: the 8 x 4 tile grid
// (JPG, EXR or KTX2), a preview and a node JPEG, and a preview copy in the version's output root.

#pragma once

#include "CoreMinimal.h"
#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraConstants.h"
#include "ImageCore.h"

class IImageWrapperModule;

/** What one tiling call produced; read by the panorama upload. */
struct FOstraTileResult
{
	/** Prefix of every tile, preview and node file name; set only on success. */
	FString TileHash;
	/** Full paths of the files produced: 32 tiles, the node-folder preview, the node image, the output-root preview. */
	TArray<FString> Files;
	/** Full path of the preview copy in the output root; set only on success. */
	FString PreviewPath;
	/** All 32 tiles written and the preview copied to the output root. */
	bool bSuccess = false;
	/** Wall time of the tile writing (engine tiler) or of the library call (library path). */
	double TilingSeconds = 0.0;
	/** Sum of the sizes of the successful attempt's tile files. */
	int64 TotalBytes = 0;
	/** Size of the first tile, in list order, with a positive size. */
	int64 FirstTileBytes = 0;
};

/** The panorama tiler: the companion library when it delivers, else the engine's own tiler. */
struct FOstraPanoTiler
{
	/** The published tile grid: columns around the panorama, rows from the bottom up. */
	static constexpr int32 TileColumns = OstraTileGrid::Columns;
	static constexpr int32 TileRows = OstraTileGrid::Rows;

	/**
	 * Tiles the newest usable render found in OutputDir ("*_equirect.exr" for EXR and KTX2 tiles, "*.png" for JPG)
	 * into ExportDir / GroupPath / NodeFolder and copies its preview to ExportDir. GroupPath and NodeFolder are
	 * single folder names. Runs on the caller's thread and blocks until done.
	 */
	static FOstraTileResult TileRenderOutput(const FString& OutputDir, const FString& ExportDir,
	                                         const FString& GroupPath, const FString& NodeFolder,
	                                         EOstraExportFormat Format);

private:
	friend struct FOstraPanoTilerTestAccess;

	static bool TryTileWithOstraLib(const FString& InputPath, const FString& ExportDir, const FString& NodeDir,
	                                EOstraExportFormat Format, FOstraTileResult& OutResult);

	static bool WriteJpgTiles(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& NodeDir,
	                          const FString& TileHash, TArray<FString>& OutFiles);
	static bool WriteExrTiles(const FImage& Image, const FString& NodeDir, const FString& TileHash,
	                          TArray<FString>& OutFiles);
	static bool WriteKtxTiles(const FImage& Image, const FString& NodeDir, const FString& TileHash,
	                          TArray<FString>& OutFiles);

	static bool TryLoadEquirectExr(const FString& Path, int32 ExpectedWidth, int32 ExpectedHeight, FImage& OutImage);
	static void ConvertRec709ToACEScgInPlace(FImage& Image);
	static void TonemapLinearToBGRA8(const FImage& Image, TArray<uint8>& OutPixels);
	static void ConvertEquirectToBGRA8(const FImage& Image, TArray<uint8>& OutPixels);

	static bool WriteJpeg(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& Path, int32 Quality);
	/** The JPEG bytes of the pixels, made with a wrapper of its own from Module: safe on a worker thread. */
	static bool EncodeJpeg(IImageWrapperModule& Module, const TArray<uint8>& Pixels, int32 Width, int32 Height,
	                       int32 Quality, TArray64<uint8>& OutJpeg);
	static bool WritePreviewJpeg(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& Path);
	static bool EncodeKtx2(const FString& InputPath, const FString& OutputPath);
	static FString ResolveKtxExePath();

	/** A name that joins onto a folder as exactly one entry of it: not empty, ".", ".." and without separators. */
	static bool IsSingleFolderName(const FString& Name);
	/** A tile hash whose derived file names stay inside their folder: no path separators. */
	static bool IsSafeTileHash(const FString& TileHash);
};
