// The engine tiler's cutter and its three tile writers: 32 tiles cut and encoded in parallel.

#include "Capture/Processing/OstraPanoTiler.h"

#include "Async/ParallelFor.h"
#include "HAL/CriticalSection.h"
#include "HAL/FileManager.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "Modules/ModuleManager.h"

#include <cstring>

namespace
{
	/** Writes one tile (column X, row Y counted from the bottom) and gives its path, or empty on failure. */
	using FTileEncoder = TFunctionRef<FString(int32 X, int32 Y, const TArray<uint8>& TilePixels)>;

	/** Cuts top-down pixels into the 8 x 4 grid and encodes the tiles in parallel. The paths of the tiles written
	 * are appended in tile-index order (top band first); false when any tile failed. */
	bool WriteTileGrid(const uint8* Pixels, int32 Width, int32 Height, int32 BytesPerPixel, TArray<FString>& OutFiles,
	                   FTileEncoder Encode)
	{
		const int32 TileWidth = Width / FOstraPanoTiler::TileColumns;
		const int32 TileHeight = Height / FOstraPanoTiler::TileRows;
		const int64 TileRowBytes = int64(TileWidth) * BytesPerPixel;
		TArray<FString> Slots;
		Slots.SetNum(FOstraPanoTiler::TileColumns * FOstraPanoTiler::TileRows);
		bool bSuccess = true;
		FCriticalSection SuccessLock;
		SuccessLock.SetSpinCount(4000);

		ParallelFor(TEXT("OstraTileGrid"), FOstraPanoTiler::TileColumns * FOstraPanoTiler::TileRows, 1,
		            [&](int32 Index)
		            {
			            const int32 X = Index % FOstraPanoTiler::TileColumns;
			            const int32 Band = Index / FOstraPanoTiler::TileColumns;
			            const int32 Y = FOstraPanoTiler::TileRows - 1 - Band;
			            TArray<uint8> Tile;
			            Tile.SetNumUninitialized(int32(TileRowBytes * TileHeight));
			            for (int32 Row = 0; Row < TileHeight; ++Row)
			            {
				            const int64 SourceOffset = (int64(Band) * TileHeight + Row) * int64(Width) * BytesPerPixel +
				                                       int64(X) * TileRowBytes;
				            std::memcpy(Tile.GetData() + Row * TileRowBytes, Pixels + SourceOffset,
				                        size_t(TileRowBytes));
			            }
			            FString Path = Encode(X, Y, Tile);
			            if (Path.IsEmpty())
			            {
				            FScopeLock Guard(&SuccessLock);
				            bSuccess = false;
			            }
			            else
			            {
				            Slots[Index] = MoveTemp(Path);
			            }
		            });

		for (FString& Slot : Slots)
		{
			if (!Slot.IsEmpty())
			{
				OutFiles.Add(MoveTemp(Slot));
			}
		}
		return bSuccess;
	}

	/** Creates NodeDir / (Width / 8), the tile folder, and gives the tile size. */
	FString MakeTileDir(const FString& NodeDir, int32 Width, int32 Height, int32& OutTileWidth, int32& OutTileHeight)
	{
		OutTileWidth = Width / FOstraPanoTiler::TileColumns;
		OutTileHeight = Height / FOstraPanoTiler::TileRows;
		const FString TileDir = NodeDir / FString::FromInt(OutTileWidth);
		IFileManager::Get().MakeDirectory(*TileDir, true);
		return TileDir;
	}

	FString TilePath(const FString& TileDir, const FString& TileHash, int32 X, int32 Y, const TCHAR* Extension)
	{
		return TileDir / FString::Printf(TEXT("%s_%d_%d.%s"), *TileHash, X, Y, Extension);
	}

	/** The tile's half-float pixels seen as an image where they are: a copy would only touch 2 MB of fresh
	 * pages per 512 x 512 tile before the writer reads them once. */
	FImageView HalfTileView(const TArray<uint8>& TilePixels, int32 TileWidth, int32 TileHeight)
	{
		check(TilePixels.Num() >= int64(TileWidth) * TileHeight * 8);
		return FImageView(reinterpret_cast<const FFloat16Color*>(TilePixels.GetData()), TileWidth, TileHeight);
	}

	/** The image as RGBA16F linear: a view of it when it already is, else a converted copy held in Storage. */
	const FImage& AsHalfFloat(const FImage& Image, FImage& Storage)
	{
		if (Image.Format == ERawImageFormat::RGBA16F && Image.NumSlices == 1)
		{
			return Image;
		}
		Image.CopyTo(Storage, ERawImageFormat::RGBA16F, EGammaSpace::Linear);
		return Storage;
	}
} // namespace

bool FOstraPanoTiler::WriteJpgTiles(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& NodeDir,
                                    const FString& TileHash, TArray<FString>& OutFiles)
{
	int32 TileWidth = 0;
	int32 TileHeight = 0;
	const FString TileDir = MakeTileDir(NodeDir, Width, Height, TileWidth, TileHeight);
	if (Pixels.Num() < int64(Width) * Height * 4)
	{
		return false;
	}
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	return WriteTileGrid(
	    Pixels.GetData(), Width, Height, 4, OutFiles,
	    [&Module, TileWidth, TileHeight, &TileDir, &TileHash](int32 X, int32 Y, const TArray<uint8>& Tile) -> FString
	    {
		    const FString Path = TilePath(TileDir, TileHash, X, Y, TEXT("jpg"));
		    // One wrapper per tile: wrappers are not shared between threads.
		    const TSharedPtr<IImageWrapper> Jpeg = Module.CreateImageWrapper(EImageFormat::JPEG);
		    if (!Jpeg.IsValid() ||
		        !Jpeg->SetRaw(Tile.GetData(), Tile.Num(), TileWidth, TileHeight, ERGBFormat::BGRA, 8))
		    {
			    return FString();
		    }
		    const TArray64<uint8> Compressed = Jpeg->GetCompressed(90);
		    if (Compressed.IsEmpty() || !FFileHelper::SaveArrayToFile(Compressed, *Path))
		    {
			    return FString();
		    }
		    return Path;
	    });
}

bool FOstraPanoTiler::WriteExrTiles(const FImage& Image, const FString& NodeDir, const FString& TileHash,
                                    TArray<FString>& OutFiles)
{
	int32 TileWidth = 0;
	int32 TileHeight = 0;
	const FString TileDir = MakeTileDir(NodeDir, Image.SizeX, Image.SizeY, TileWidth, TileHeight);
	FImage Converted;
	const FImage& Half = AsHalfFloat(Image, Converted);
	return WriteTileGrid(
	    Half.RawData.GetData(), Half.SizeX, Half.SizeY, 8, OutFiles,
	    [TileWidth, TileHeight, &TileDir, &TileHash](int32 X, int32 Y, const TArray<uint8>& Tile) -> FString
	    {
		    const FString Path = TilePath(TileDir, TileHash, X, Y, TEXT("exr"));
		    if (!FImageUtils::SaveImageByExtension(*Path, HalfTileView(Tile, TileWidth, TileHeight), 0))
		    {
			    UE_LOG(LogTemp, Error, TEXT("Ostra Tiler: failed to write EXR tile '%s'"), *Path);
			    return FString();
		    }
		    return Path;
	    });
}

bool FOstraPanoTiler::WriteKtxTiles(const FImage& Image, const FString& NodeDir, const FString& TileHash,
                                    TArray<FString>& OutFiles)
{
	int32 TileWidth = 0;
	int32 TileHeight = 0;
	const FString TileDir = MakeTileDir(NodeDir, Image.SizeX, Image.SizeY, TileWidth, TileHeight);
	FImage Converted;
	const FImage& Half = AsHalfFloat(Image, Converted);
	return WriteTileGrid(
	    Half.RawData.GetData(), Half.SizeX, Half.SizeY, 8, OutFiles,
	    [TileWidth, TileHeight, &TileDir, &TileHash](int32 X, int32 Y, const TArray<uint8>& Tile) -> FString
	    {
		    const FString ExrPath = TilePath(TileDir, TileHash, X, Y, TEXT("exr"));
		    const FString KtxPath = TilePath(TileDir, TileHash, X, Y, TEXT("ktx2"));
		    if (!FImageUtils::SaveImageByExtension(*ExrPath, HalfTileView(Tile, TileWidth, TileHeight), 0))
		    {
			    UE_LOG(LogTemp, Error, TEXT("Ostra KTX: failed to write tile EXR '%s'"), *ExrPath);
			    return FString();
		    }
		    return EncodeKtx2(ExrPath, KtxPath) ? KtxPath : FString();
	    });
}
