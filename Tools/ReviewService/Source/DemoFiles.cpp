#include "DemoFiles.h"

#include "DemoTiles.h"
#include "StoragePaths.h"

#include <nlohmann/json.hpp>
#include <turbojpeg.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace OstraReview
{
	namespace
	{
		constexpr const char* VersionFolder = "org-demo/prj-harbour/";
		/** Tile edge of the first panorama's JPEG tiles. */
		constexpr int JpegTileSize = 512;
		/** Tile edge of the latest panorama, seeded in all three formats: ASTC HDR encoding is slow, so small. */
		constexpr int HdrTileSize = 128;

		bool Put(const std::filesystem::path& Root, const std::string& StoragePath, const std::string& Bytes)
		{
			std::filesystem::path File;
			// Seeded files are made again from code, so a sync per file (over a hundred tiles) is not worth its wait.
			return StoragePaths::ToLocal(Root, StoragePath, false, File) && StoragePaths::WriteFile(File, Bytes, false);
		}

		void AppendUint32(std::string& Out, uint32_t Value)
		{
			for (int Shift = 0; Shift < 32; Shift += 8)
			{
				Out += char((Value >> Shift) & 0xFF);
			}
		}

		// A panorama version: its manifest, one node's previews and the node's 32 tiles (also in EXR and KTX2).
		bool WritePanorama(const std::filesystem::path& Root, const std::string& VersionId, const std::string& TileHash,
		                   bool bHdrTiles)
		{
			const std::string Base = std::string(VersionFolder) + "ast-lobby/" + VersionId + "/";
			const int TileSize = bHdrTiles ? HdrTileSize : JpegTileSize;
			const nlohmann::json Manifest = {{"capture", {{"tileSize", TileSize}}},
			                                 {"export", {{"tileFormat", "jpg"}}},
			                                 {"grids",
			                                  {{{"name", "grid_0"},
			                                    {"path", "grid_0"},
			                                    {"nodes",
			                                     {{{"indice", {{"u", 0}, {"v", 1}, {"w", 0}}},
			                                       {"position", {{"x", 1.5}, {"y", 2.0}, {"z", 1.2}}},
			                                       {"tileHash", TileHash}}}}}}},
			                                 {"splines", nlohmann::json::array()}};
			bool bOk = Put(Root, Base + TileHash + "_environment.json", Manifest.dump(1, '\t'));
			bOk = bOk && Put(Root, Base + "preview.jpg", DemoFiles::Jpeg(256, 128));
			const std::string NodeFolder = Base + "grid_0/0_1_0/";
			bOk = bOk && Put(Root, NodeFolder + TileHash + "_node.jpg", DemoFiles::Jpeg(512, 256));
			bOk = bOk && Put(Root, NodeFolder + TileHash + "_preview.jpg", DemoFiles::Jpeg(512, 256));
			for (int Row = 0; Row < 4 && bOk; ++Row)
			{
				for (int Column = 0; Column < 8 && bOk; ++Column)
				{
					const std::string Name =
					    TileHash + "_" + std::to_string(Column) + "_" + std::to_string(Row) + ".jpg";
					bOk = Put(Root, NodeFolder + std::to_string(TileSize) + "/" + Name,
					          DemoFiles::Jpeg(TileSize, TileSize, Column, Row, 8, 4));
					// The same node in the two HDR tile formats, under the names a manifest of that format gives.
					if (bHdrTiles)
					{
						const std::string Stem =
						    NodeFolder + std::to_string(TileSize) + "/" + Name.substr(0, Name.size() - 3);
						const std::string Exr = DemoTiles::Exr(TileSize, Column, Row, 8, 4);
						const std::string Ktx2 = DemoTiles::Ktx2(TileSize, Column, Row, 8, 4);
						bOk = !Exr.empty() && !Ktx2.empty() && Put(Root, Stem + "exr", Exr) &&
						      Put(Root, Stem + "ktx2", Ktx2);
					}
				}
			}
			return bOk;
		}
	} // namespace

	std::string DemoFiles::Jpeg(int Width, int Height, int Column, int Row, int Columns, int Rows)
	{
		std::vector<unsigned char> Pixels(size_t(Width) * size_t(Height) * 3);
		// The pattern's waves depend on the column only: compute them once per column.
		std::vector<double> Red(Width), Blue(Width);
		for (int X = 0; X < Width; ++X)
		{
			const double U = (Column + (X + 0.5) / Width) / Columns;
			Red[X] = 40 * std::sin(U * 6.2831853 * 4);
			Blue[X] = 120 + 60 * std::cos(U * 6.2831853 * 8);
		}
		for (int Y = 0; Y < Height; ++Y)
		{
			// Row 3 is the panorama's top band, so the sky lies at high rows.
			const double V = (Row + 1.0 - (Y + 0.5) / Height) / Rows;
			for (int X = 0; X < Width; ++X)
			{
				unsigned char* Pixel = &Pixels[(size_t(Y) * Width + X) * 3];
				Pixel[0] = (unsigned char)(90 + 80 * V + Red[X]);
				Pixel[1] = (unsigned char)(110 + 90 * V);
				Pixel[2] = (unsigned char)(V > 0.5 ? 230 : Blue[X]);
			}
		}
		tjhandle Compressor = tjInitCompress();
		unsigned char* Jpeg = nullptr;
		unsigned long Size = 0;
		std::string Out;
		if (Compressor && tjCompress2(Compressor, Pixels.data(), Width, 0, Height, TJPF_RGB, &Jpeg, &Size, TJSAMP_420,
		                              85, TJFLAG_ACCURATEDCT) == 0)
		{
			Out.assign(reinterpret_cast<const char*>(Jpeg), Size);
		}
		tjFree(Jpeg);
		if (Compressor)
		{
			tjDestroy(Compressor);
		}
		return Out;
	}

	std::string DemoFiles::Png(int Width, int Height)
	{
		// A vertical gradient with a lighter disc, so that a thumbnail of it is recognisably a picture.
		std::vector<unsigned char> Pixels(size_t(Width) * size_t(Height) * 4);
		for (int Y = 0; Y < Height; ++Y)
		{
			for (int X = 0; X < Width; ++X)
			{
				const double Dx = (X + 0.5) / Width - 0.5, Dy = (Y + 0.5) / Height - 0.5;
				const bool bDisc = Dx * Dx + Dy * Dy < 0.09;
				unsigned char* Pixel = &Pixels[(size_t(Y) * Width + X) * 4];
				Pixel[0] = (unsigned char)(bDisc ? 220 : 60 + 120 * Y / Height);
				Pixel[1] = (unsigned char)(bDisc ? 180 : 70);
				Pixel[2] = (unsigned char)(bDisc ? 120 : 90);
				Pixel[3] = 255;
			}
		}
		std::string Out;
		stbi_write_png_to_func([](void* Context, void* Data, int Size)
		                       { static_cast<std::string*>(Context)->append(static_cast<const char*>(Data), Size); },
		                       &Out, Width, Height, 4, Pixels.data(), Width * 4);
		return Out;
	}

	std::string DemoFiles::TriangleGlb(const std::string& NodeName)
	{
		const float Positions[9] = {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f};
		std::string Json = nlohmann::json({{"asset", {{"version", "2.0"}}},
		                                   {"scene", 0},
		                                   {"scenes", {{{"nodes", {0}}}}},
		                                   {"nodes", {{{"mesh", 0}, {"name", NodeName}}}},
		                                   {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
		                                   {"accessors",
		                                    {{{"bufferView", 0},
		                                      {"componentType", 5126},
		                                      {"count", 3},
		                                      {"type", "VEC3"},
		                                      {"min", {0, 0, 0}},
		                                      {"max", {1, 1, 0}}}}},
		                                   {"bufferViews", {{{"buffer", 0}, {"byteLength", sizeof(Positions)}}}},
		                                   {"buffers", {{{"byteLength", sizeof(Positions)}}}}})
		                       .dump();
		Json.append((4 - Json.size() % 4) % 4, ' ');
		std::string Out;
		AppendUint32(Out, 0x46546C67); // "glTF"
		AppendUint32(Out, 2);
		AppendUint32(Out, uint32_t(12 + 8 + Json.size() + 8 + sizeof(Positions)));
		AppendUint32(Out, uint32_t(Json.size()));
		AppendUint32(Out, 0x4E4F534A); // "JSON"
		Out += Json;
		AppendUint32(Out, uint32_t(sizeof(Positions)));
		AppendUint32(Out, 0x004E4942); // "BIN"
		Out.append(reinterpret_cast<const char*>(Positions), sizeof(Positions));
		return Out;
	}

	bool DemoFiles::Write(const std::filesystem::path& StorageFolder)
	{
		if (StorageFolder.empty())
		{
			return true;
		}
		const std::string Base = VersionFolder;
		bool bOk = WritePanorama(StorageFolder, "ver-lobby-1", "lobby1", false);
		bOk = bOk && WritePanorama(StorageFolder, "ver-lobby-2", "lobby2", true);
		bOk = bOk && Put(StorageFolder, Base + "ast-chair/ver-chair-1/chair1.glb", TriangleGlb("Armrest"));
		bOk = bOk && Put(StorageFolder, Base + "ast-chair/ver-chair-1/chair1_thumb.png", Png(256, 256));
		bOk = bOk && Put(StorageFolder, Base + "ast-facade/ver-facade-1/facade1.jpg", Jpeg(640, 360));
		bOk = bOk && Put(StorageFolder, Base + "ast-flythrough/ver-flythrough-1/flythrough1_thumb.jpg", Jpeg(320, 180));
		return bOk;
	}
} // namespace OstraReview
