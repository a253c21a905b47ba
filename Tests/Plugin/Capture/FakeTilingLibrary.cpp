// A build of the companion library for the tiler tests: its tiling call reports success but leaves
// output that breaks one of the tiler's checks, chosen by the environment variable OSTRA_FAKE_TILING:
//   missing-tile        tile column 3 of row 2 is not written
//   non-numeric-folder  the tiles go to a folder named "tiles"
//   no-preview          no "<hash>_preview.jpg"
//   no-node             no "<hash>_node.jpg"
//   unsafe-hash         the hash names a parent folder
//   fail                the call fails with code 5
// Files hold placeholder bytes: the tiler never looks inside the library's output.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace
{
	const char* FakeHash = "fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000fa4e0000";

	std::string Mode()
	{
		const char* Value = std::getenv("OSTRA_FAKE_TILING");
		return Value ? Value : "";
	}

	void Put(const std::filesystem::path& Path)
	{
		std::ofstream(Path, std::ios::binary) << "placeholder";
	}

	int CopyHash(const char* Hash, char* Out, size_t Size)
	{
		if (!Out || Size < std::strlen(Hash) + 1)
		{
			return 2;
		}
		std::snprintf(Out, Size, "%s", Hash);
		return 0;
	}
} // namespace

FAKE_API const char* ostra_last_error_message(void)
{
	return "fake failure";
}

FAKE_API int ostra_gltf_normalize_file(const char*, const char*, char*, size_t)
{
	return 6;
}

FAKE_API int ostra_content_hash_file(const char*, char* out_hash, size_t out_size)
{
	return CopyHash(FakeHash, out_hash, out_size);
}

FAKE_API int ostra_capture_tile_and_encode(const char*, int, const char* out_dir, int tile_format, const char*,
                                           char* out_hash, size_t out_size)
{
	const std::string M = Mode();
	if (M == "fail")
	{
		return 5;
	}
	const std::filesystem::path Out(out_dir);
	const std::filesystem::path Tiles = Out / (M == "non-numeric-folder" ? "tiles" : "512");
	std::filesystem::create_directories(Tiles);
	const char* Extension = tile_format == 0 ? "jpg" : tile_format == 1 ? "exr" : "ktx2";
	for (int Row = 0; Row < 4; ++Row)
	{
		for (int Column = 0; Column < 8; ++Column)
		{
			if (M == "missing-tile" && Column == 3 && Row == 2)
			{
				continue;
			}
			Put(Tiles /
			    (std::string(FakeHash) + "_" + std::to_string(Column) + "_" + std::to_string(Row) + "." + Extension));
		}
	}
	if (M != "no-preview")
	{
		Put(Out / (std::string(FakeHash) + "_preview.jpg"));
	}
	if (M != "no-node")
	{
		Put(Out / (std::string(FakeHash) + "_node.jpg"));
	}
	return CopyHash(M == "unsafe-hash" ? "../escape" : FakeHash, out_hash, out_size);
}
