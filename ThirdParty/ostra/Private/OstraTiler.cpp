#include "OstraTiler.h"

#include "OstraFiles.h"
#include "OstraImage.h"
#include "OstraParallel.h"
#include "OstraStatus.h"
#include "OstraToolRunner.h"
#include "ostra.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ostra
{
	namespace
	{
		constexpr int Columns = 8;
		constexpr int Rows = 4;

		/** Makes Path a real folder (not a link), creating it when missing. */
		bool EnsureRealFolder(const std::string& Path, std::string& Error)
		{
			struct stat St;
			if (lstat(Path.c_str(), &St) == 0)
			{
				if (!S_ISDIR(St.st_mode))
				{
					Error = "'" + Path + "' is not a folder";
					return false;
				}
				return true;
			}
			if (mkdir(Path.c_str(), 0755) != 0 && errno != EEXIST)
			{
				Error = "cannot create the folder '" + Path + "': " + std::strerror(errno);
				return false;
			}
			return true;
		}

		const char* Extension(int Format)
		{
			switch (Format)
			{
			case OSTRA_TILE_JPEG:
				return "jpg";
			case OSTRA_TILE_EXR:
				return "exr";
			default:
				return "ktx2";
			}
		}

		bool WriteKtxTile(const FloatImage& Tile, const std::string& TileDir, const std::string& Stem,
		                  const std::string& ToolPath, std::string& Error)
		{
			std::string Exr;
			if (!EncodeExrHalf(Tile, Exr, Error))
			{
				return false;
			}
			// The tool's input is a hidden file of the tile folder, removed once the tile is made.
			const std::string Source = TileDir + "/." + Stem + ".source.exr";
			const std::string Output = TileDir + "/" + Stem + ".ktx2";
			if (!WriteFileAtomic(Source, Exr, Error))
			{
				return false;
			}
			const bool bRan = RunTool(ToolPath,
			                          {"create", "--format", "R16G16B16_SFLOAT", "--assign-tf", "linear", "--zstd",
			                           "18", "--encode", "uastc-hdr-4x4", Source, Output},
			                          Error);
			unlink(Source.c_str());
			if (bRan && access(Output.c_str(), F_OK) != 0)
			{
				Error = "the KTX tool wrote no '" + Output + "'";
				return false;
			}
			return bRan;
		}
	} // namespace

	int TileAndEncode(const TileRequest& Request, std::string& OutHash)
	{
		const int Format = Request.TileFormat;
		if (Format == OSTRA_TILE_KTX2 && Request.KtxToolPath.empty())
		{
			return Fail(OSTRA_E_ARGUMENT, "KTX2 tiles need the path of the KTX tool");
		}

		std::string Error;
		// Read once: the tile hash names exactly the bytes that were decoded.
		std::string Bytes;
		if (!ReadWholeFile(Request.InputPath, PanoramaExrFile, Bytes, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		const std::string Hash = Sha256Hex(Bytes.data(), Bytes.size());
		FloatImage Image;
		if (!DecodePanoramaExr(Bytes, Request.InputPath, Image, Error))
		{
			return Fail(OSTRA_E_FORMAT, Error);
		}
		// The file is not needed past its decode, and an 8K one is hundreds of megabytes the tiles can use.
		std::string().swap(Bytes);
		const int W = Image.Width;
		const int H = Image.Height;
		if (W < Columns || W != 2 * H || W % Columns != 0 || H % Rows != 0)
		{
			return Fail(OSTRA_E_FORMAT, "'" + Request.InputPath + "' is " + std::to_string(W) + " x " +
			                                std::to_string(H) + ", not a panorama of width 2 x height divisible by 8");
		}
		const int T = W / Columns;

		std::error_code Ec;
		std::filesystem::create_directories(Request.OutputDir, Ec);
		if (!std::filesystem::is_directory(Request.OutputDir))
		{
			return Fail(OSTRA_E_IO, "cannot create the folder '" + Request.OutputDir + "'");
		}
		const std::string TileDir = Request.OutputDir + "/" + std::to_string(T);
		if (!EnsureRealFolder(TileDir, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}

		// JPEG tiles and images are the clamped picture; float tiles hold ACEScg and the JPEG
		// previews of a float export are tone-mapped.
		const bool bFloatTiles = Format != OSTRA_TILE_JPEG;
		const Rgb8Image Picture = ToSrgb8(Image, bFloatTiles);
		if (bFloatTiles)
		{
			ConvertRec709ToACEScg(Image);
		}

		std::mutex Lock;
		int FailCode = 0;
		std::string FailText;
		ParallelFor(Columns * Rows,
		            [&](int i)
		            {
			            const int X = i % Columns;
			            const int Band = i / Columns; // counted from the top of the image
			            const int Y = Rows - 1 - Band;
			            const std::string Stem = Hash + "_" + std::to_string(X) + "_" + std::to_string(Y);
			            std::string TileError;
			            int Code = 0;
			            if (Format == OSTRA_TILE_JPEG)
			            {
				            std::string Jpeg;
				            if (!EncodeJpeg(CropRgb8(Picture, X * T, Band * T, T), 90, Jpeg, TileError))
				            {
					            Code = OSTRA_E_INTERNAL;
				            }
				            else if (!WriteFileAtomic(TileDir + "/" + Stem + "." + Extension(Format), Jpeg, TileError))
				            {
					            Code = OSTRA_E_IO;
				            }
			            }
			            else if (Format == OSTRA_TILE_EXR)
			            {
				            std::string Exr;
				            if (!EncodeExrHalf(CropFloat(Image, X * T, Band * T, T), Exr, TileError))
				            {
					            Code = OSTRA_E_INTERNAL;
				            }
				            else if (!WriteFileAtomic(TileDir + "/" + Stem + "." + Extension(Format), Exr, TileError))
				            {
					            Code = OSTRA_E_IO;
				            }
			            }
			            else if (!WriteKtxTile(CropFloat(Image, X * T, Band * T, T), TileDir, Stem, Request.KtxToolPath,
			                                   TileError))
			            {
				            Code = OSTRA_E_TOOL;
			            }
			            if (Code != 0)
			            {
				            std::lock_guard<std::mutex> Guard(Lock);
				            if (FailCode == 0)
				            {
					            FailCode = Code;
					            FailText = TileError;
				            }
			            }
		            });
		if (FailCode != 0)
		{
			return Fail(FailCode, FailText);
		}

		std::string Jpeg;
		if (!EncodeJpeg(Decimate4(Picture), 85, Jpeg, Error))
		{
			return Fail(OSTRA_E_INTERNAL, Error);
		}
		if (!WriteFileAtomic(Request.OutputDir + "/" + Hash + "_preview.jpg", Jpeg, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		if (!EncodeJpeg(Picture, 80, Jpeg, Error))
		{
			return Fail(OSTRA_E_INTERNAL, Error);
		}
		if (!WriteFileAtomic(Request.OutputDir + "/" + Hash + "_node.jpg", Jpeg, Error))
		{
			return Fail(OSTRA_E_IO, Error);
		}
		OutHash = Hash;
		return 0;
	}
} // namespace ostra
