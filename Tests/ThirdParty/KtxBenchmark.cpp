// Benchmark, run on demand: encodes 32 HDR EXR tiles of 512 x 512 with the ktx tool and with
// Debian's astcenc (-ch, 4x4, -medium: the same profile, block size and search preset), and
// prints the wall times side by side.
//
//   ostra_ktx_benchmark [astcenc program]

#include "ThirdPartyTestUtils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace
{
	constexpr int TileCount = 32;
	constexpr int TileSize = 512;

	double Seconds(std::chrono::steady_clock::time_point Start)
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}

	uintmax_t SizeOf(const std::string& Path)
	{
		std::error_code Ec;
		const uintmax_t Size = std::filesystem::file_size(Path, Ec);
		return Ec ? 0 : Size;
	}
} // namespace

int main(int Argc, char** Argv)
{
	const std::string Astcenc = Argc > 1 ? Argv[1] : "/usr/bin/astcenc";
	ostratest::ScratchDir Dir;
	std::vector<std::string> Tiles;
	for (int t = 0; t < TileCount; ++t)
	{
		const std::string Path = Dir / ("tile_" + std::to_string(t) + ".exr");
		// A sky-like gradient with a bright sun and some structure, different per tile.
		ostratest::WriteExr(Path, TileSize, TileSize,
		                    [t](int X, int Y, float* P)
		                    {
			                    const float U = static_cast<float>(X) / TileSize;
			                    const float V = static_cast<float>(Y) / TileSize;
			                    const float Dx = U - 0.3f - 0.01f * static_cast<float>(t);
			                    const float Dy = V - 0.4f;
			                    const float Sun = 40.0f * std::exp(-400.0f * (Dx * Dx + Dy * Dy));
			                    const float Detail =
			                        0.1f * std::sin(40.0f * U + static_cast<float>(t)) * std::cos(30.0f * V);
			                    P[0] = 0.2f + 0.6f * V + Sun + Detail;
			                    P[1] = 0.3f + 0.5f * V + 0.9f * Sun + Detail;
			                    P[2] = 0.8f + 0.2f * U + 0.7f * Sun;
		                    });
		Tiles.push_back(Path);
	}

	int Failures = 0;
	uintmax_t KtxBytes = 0;
	const auto KtxStart = std::chrono::steady_clock::now();
	for (int t = 0; t < TileCount; ++t)
	{
		const std::string Out = Dir / ("tile_" + std::to_string(t) + ".ktx2");
		Failures +=
		    ostratest::RunProgram(OSTRA_KTX_TOOL, {"create", "--format", "R16G16B16_SFLOAT", "--assign-tf", "linear",
		                                           "--zstd", "18", "--encode", "uastc-hdr-4x4", Tiles[t], Out}) != 0;
		KtxBytes += SizeOf(Out);
	}
	const double KtxSeconds = Seconds(KtxStart);

	uintmax_t AstcBytes = 0;
	const auto AstcStart = std::chrono::steady_clock::now();
	for (int t = 0; t < TileCount; ++t)
	{
		const std::string Out = Dir / ("tile_" + std::to_string(t) + ".astc");
		std::string Err;
		Failures += ostratest::RunProgram(Astcenc, {"-ch", Tiles[t], Out, "4x4", "-medium", "-silent"}, &Err) != 0;
		AstcBytes += SizeOf(Out);
	}
	const double AstcSeconds = Seconds(AstcStart);

	std::printf("Encoding %d EXR tiles of %d x %d (ASTC 4x4 HDR, medium search preset)\n", TileCount, TileSize,
	            TileSize);
	std::printf("  ktx create (Zstandard 18): %8.3f s total, %7.1f ms per tile, %10ju bytes\n", KtxSeconds,
	            1000.0 * KtxSeconds / TileCount, KtxBytes);
	std::printf("  astcenc -ch -medium:       %8.3f s total, %7.1f ms per tile, %10ju bytes\n", AstcSeconds,
	            1000.0 * AstcSeconds / TileCount, AstcBytes);
	if (Failures)
	{
		std::printf("  %d run(s) failed\n", Failures);
	}
	return Failures ? 1 : 0;
}
