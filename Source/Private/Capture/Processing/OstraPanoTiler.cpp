#include "Capture/Processing/OstraPanoTiler.h"

#include "Async/ParallelFor.h"
#include "Core/OstraLib.h"
#include "Core/OstraSafePaths.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformTime.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageUtils.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

namespace
{
	const TCHAR* EquirectSuffix = TEXT("_equirect");

	struct FTilerCandidate
	{
		FString Path;
		FDateTime TimeStamp;
		int64 Size = 0;
	};

	/** A candidate made ready for tiling: its hash, its 8-bit picture and, for float tiles, the ACEScg image. */
	struct FPreparedPanorama
	{
		FString TileHash;
		TArray<uint8> Pixels;
		int32 Width = 0;
		int32 Height = 0;
		FImage FloatImage;
	};

	/** "<name>_equirect.exr" names its render "<name>"; other names are kept whole. */
	FString HashFromEquirectName(const FString& Path)
	{
		FString Base = FPaths::GetBaseFilename(Path);
		if (Base.EndsWith(EquirectSuffix, ESearchCase::IgnoreCase))
		{
			Base.LeftChopInline(FCString::Strlen(EquirectSuffix));
		}
		return Base;
	}

	/** Two-to-one, and cut exactly into 8 x 4 square tiles. */
	bool HasPanoramaShape(int32 Width, int32 Height)
	{
		return Width > 0 && Width == 2 * Height && Width % 8 == 0 && Height % 4 == 0;
	}

	TArray<FTilerCandidate> FindTilerSources(const FString& OutputDir, const FString& ExportDir,
	                                         const FString& GroupPath, EOstraExportFormat Format)
	{
		IFileManager& FileManager = IFileManager::Get();
		TArray<FString> Found;
		FileManager.FindFilesRecursive(
		    Found, *OutputDir, Format == EOstraExportFormat::Jpg ? TEXT("*.png") : TEXT("*_equirect.exr"), true, false);
		// Files that this version's own output left inside the render folder are never sources.
		const FString OwnOutput = FPaths::Combine(ExportDir, GroupPath);
		Found.RemoveAll([&OwnOutput](const FString& Path)
		                { return Path.StartsWith(OwnOutput, ESearchCase::IgnoreCase); });

		UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: found %d source file(s) to consider in '%s'"), Found.Num(), *OutputDir);
		TArray<FTilerCandidate> Candidates;
		for (const FString& Path : Found)
		{
			FTilerCandidate& Candidate = Candidates.AddDefaulted_GetRef();
			Candidate.Path = Path;
			Candidate.TimeStamp = FileManager.GetTimeStamp(*Path);
			Candidate.Size = FileManager.FileSize(*Path);
			UE_LOG(LogTemp, Log, TEXT("Ostra Tiler:   candidate: %s (%lld bytes)"), *Path, Candidate.Size);
		}
		Candidates.StableSort([](const FTilerCandidate& A, const FTilerCandidate& B)
		                      { return A.TimeStamp != B.TimeStamp ? A.TimeStamp > B.TimeStamp : A.Size > B.Size; });
		return Candidates;
	}

	/** The newest "*_equirect.exr" directly beside Path; on equal times the first found. Empty when none. */
	FString FindFloatSourceBeside(const FString& Path)
	{
		const FString Folder = FPaths::GetPath(Path);
		TArray<FString> Names;
		IFileManager::Get().FindFiles(Names, *(Folder / TEXT("*_equirect.exr")), true, false);
		FString Best;
		FDateTime BestTime;
		for (const FString& Name : Names)
		{
			const FString Candidate = Folder / Name;
			const FDateTime Time = IFileManager::Get().GetTimeStamp(*Candidate);
			if (Best.IsEmpty() || Time > BestTime)
			{
				Best = Candidate;
				BestTime = Time;
			}
		}
		return Best;
	}
} // namespace

bool FOstraPanoTiler::IsSingleFolderName(const FString& Name)
{
	return !Name.IsEmpty() && Name != TEXT(".") && Name != TEXT("..") && FOstraSafePaths::IsSeparatorFreeTileHash(Name);
}

FOstraTileResult FOstraPanoTiler::TileRenderOutput(const FString& OutputDir, const FString& ExportDir,
                                                   const FString& GroupPath, const FString& NodeFolder,
                                                   EOstraExportFormat Format)
{
	FOstraTileResult Result;
	// Both names become folders under the version's output; anything else could write outside it.
	if (!IsSingleFolderName(GroupPath) || !IsSingleFolderName(NodeFolder))
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra Tiler: group '%s' / node '%s' are not single folder names; nothing tiled"),
		       *GroupPath, *NodeFolder);
		return Result;
	}
	const TArray<FTilerCandidate> Candidates = FindTilerSources(OutputDir, ExportDir, GroupPath, Format);
	if (Candidates.IsEmpty())
	{
		return Result;
	}
	// The JPEG tile encoders make their wrappers on worker threads: the module must already be loaded.
	IImageWrapperModule& ImageWrapperModule =
	    FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	const FString NodeDir = FPaths::Combine(ExportDir, GroupPath, NodeFolder);

	for (const FTilerCandidate& Candidate : Candidates)
	{
		FPreparedPanorama Panorama;
		if (Format == EOstraExportFormat::Jpg)
		{
			TArray<uint8> Bytes;
			const TSharedPtr<IImageWrapper> Png = ImageWrapperModule.CreateImageWrapper(EImageFormat::PNG);
			if (!FFileHelper::LoadFileToArray(Bytes, *Candidate.Path) || !Png.IsValid() ||
			    !Png->SetCompressed(Bytes.GetData(), Bytes.Num()))
			{
				continue;
			}
			Panorama.Width = int32(Png->GetWidth());
			Panorama.Height = int32(Png->GetHeight());
			UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: evaluating '%s' (%d x %d)"), *Candidate.Path, Panorama.Width,
			       Panorama.Height);
			TArray64<uint8> Raw;
			if (!HasPanoramaShape(Panorama.Width, Panorama.Height) || !Png->GetRaw(ERGBFormat::BGRA, 8, Raw))
			{
				continue;
			}
			Panorama.Pixels = MoveTemp(Raw);

			const FString FloatSource = FindFloatSourceBeside(Candidate.Path);
			if (FloatSource.IsEmpty())
			{
				// A PNG alone is named by its content.
				FString Error;
				if (!FOstraLib::ContentHashFile(Candidate.Path, Panorama.TileHash, Error))
				{
					UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: could not hash '%s': %s"), *Candidate.Path, *Error);
					continue;
				}
			}
			else
			{
				Panorama.TileHash = HashFromEquirectName(FloatSource);
				if (TryTileWithOstraLib(FloatSource, ExportDir, NodeDir, Format, Result))
				{
					return Result;
				}
				FImage Float;
				if (TryLoadEquirectExr(FloatSource, Panorama.Width, Panorama.Height, Float))
				{
					ConvertEquirectToBGRA8(Float, Panorama.Pixels);
					UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: using float-precision EXR '%s' for tiling"), *FloatSource);
				}
			}
		}
		else
		{
			if (TryTileWithOstraLib(Candidate.Path, ExportDir, NodeDir, Format, Result))
			{
				return Result;
			}
			Panorama.TileHash = HashFromEquirectName(Candidate.Path);
			if (!FImageUtils::LoadImage(*Candidate.Path, Panorama.FloatImage))
			{
				UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: found '%s' but could not load it"), *Candidate.Path);
				continue;
			}
			Panorama.Width = Panorama.FloatImage.SizeX;
			Panorama.Height = Panorama.FloatImage.SizeY;
			UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: evaluating '%s' (%d x %d)"), *Candidate.Path, Panorama.Width,
			       Panorama.Height);
			if (!HasPanoramaShape(Panorama.Width, Panorama.Height))
			{
				continue;
			}
			// Previews are the tone-mapped picture; float tiles hold ACEScg.
			TonemapLinearToBGRA8(Panorama.FloatImage, Panorama.Pixels);
			ConvertRec709ToACEScgInPlace(Panorama.FloatImage);
		}
		if (!FOstraSafePaths::IsSeparatorFreeTileHash(Panorama.TileHash))
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra Tiler: tile hash '%s' of '%s' is not a file name, skipping it"),
			       *Panorama.TileHash, *Candidate.Path);
			continue;
		}

		IFileManager::Get().MakeDirectory(*NodeDir, true);
		const int32 FilesBefore = Result.Files.Num();
		bool bTiled = false;
		// The full-size node image takes about as long to encode as all the tiles: it is encoded on a worker
		// while the tiles are made, and written only once they all are.
		TArray64<uint8> NodeJpeg;
		bool bNodeEncoded = false;
		ParallelFor(
		    TEXT("OstraTilesAndNode"), 2, 1,
		    [&](int32 Part)
		    {
			    if (Part == 1)
			    {
				    bNodeEncoded =
				        EncodeJpeg(ImageWrapperModule, Panorama.Pixels, Panorama.Width, Panorama.Height, 80, NodeJpeg);
				    return;
			    }
			    const double Start = FPlatformTime::Seconds();
			    switch (Format)
			    {
			    case EOstraExportFormat::Jpg:
				    bTiled = WriteJpgTiles(Panorama.Pixels, Panorama.Width, Panorama.Height, NodeDir, Panorama.TileHash,
				                           Result.Files);
				    break;
			    case EOstraExportFormat::Exr:
				    bTiled = WriteExrTiles(Panorama.FloatImage, NodeDir, Panorama.TileHash, Result.Files);
				    break;
			    default:
				    bTiled = WriteKtxTiles(Panorama.FloatImage, NodeDir, Panorama.TileHash, Result.Files);
				    break;
			    }
			    Result.TilingSeconds = FPlatformTime::Seconds() - Start;
		    },
		    EParallelForFlags::Unbalanced);
		if (!bTiled)
		{
			// The failed attempt's tiles stay on disk but not in the list, so that a later candidate publishes
			// only its own.
			Result.Files.SetNum(FilesBefore);
			Result.TilingSeconds = 0.0;
			continue;
		}
		for (int32 Index = FilesBefore; Index < Result.Files.Num(); ++Index)
		{
			const int64 Size = IFileManager::Get().FileSize(*Result.Files[Index]);
			if (Size > 0)
			{
				Result.TotalBytes += Size;
				if (Result.FirstTileBytes == 0)
				{
					Result.FirstTileBytes = Size;
				}
			}
		}

		const FString NodePreview = NodeDir / FString::Printf(TEXT("%s_preview.jpg"), *Panorama.TileHash);
		if (WritePreviewJpeg(Panorama.Pixels, Panorama.Width, Panorama.Height, NodePreview))
		{
			Result.Files.Add(NodePreview);
		}
		const FString NodeImage = NodeDir / FString::Printf(TEXT("%s_node.jpg"), *Panorama.TileHash);
		if (bNodeEncoded && FFileHelper::SaveArrayToFile(NodeJpeg, *NodeImage))
		{
			Result.Files.Add(NodeImage);
		}
		const FString RootPreview = ExportDir / FString::Printf(TEXT("%s_preview.jpg"), *Panorama.TileHash);
		if (IFileManager::Get().Copy(*RootPreview, *NodePreview, true) != COPY_OK)
		{
			UE_LOG(LogTemp, Error,
			       TEXT("Ostra Tiler: failed to copy thumbnail '%s' → '%s'; aborting so upload does not proceed "
			            "without a preview"),
			       *NodePreview, *RootPreview);
			return Result;
		}
		Result.Files.Add(RootPreview);
		Result.PreviewPath = RootPreview;
		UE_LOG(LogTemp, Log, TEXT("Ostra Tiler: tiled '%s' → hash %s, %d output files"), *Candidate.Path,
		       *Panorama.TileHash, Result.Files.Num());
		Result.TileHash = Panorama.TileHash;
		Result.bSuccess = true;
		return Result;
	}
	return Result;
}
