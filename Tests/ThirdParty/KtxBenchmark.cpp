// Benchmark, run on demand: encodes 32 HDR EXR tiles of 512 x 512 with the ktx tool and, on the same
// tiles in the same run, with the two steps it stands for: Debian's astcenc (-ch, 4x4, -medium: the same
// profile, block size and search preset) and Debian's zstd (-18) on the ASTC blocks astcenc wrote. The
// three programs take turns tile by tile, so a busy machine slows them alike; each figure is the wall
// time and the CPU time (user + system, all threads) of the program's runs.
//
//   ostra_ktx_benchmark [rounds] [astcenc program] [zstd program]

#include "ThirdPartyTestUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

namespace
{
	constexpr int TileCount = 32;
	constexpr int TileSize = 512;
	constexpr double Goal = 1.1;

	// An .astc file is a 16-byte header followed by the blocks.
	constexpr size_t AstcHeaderSize = 16;

	/** Wall and CPU seconds spent in one program's runs, and the bytes they wrote. */
	struct FCost
	{
		double Wall = 0;
		double Cpu = 0;
		uintmax_t Bytes = 0;
	};

	double ChildCpuSeconds()
	{
		rusage Usage{};
		getrusage(RUSAGE_CHILDREN, &Usage);
		const auto Seconds = [](const timeval& T) { return T.tv_sec + T.tv_usec / 1e6; };
		return Seconds(Usage.ru_utime) + Seconds(Usage.ru_stime);
	}

	uintmax_t SizeOf(const std::string& Path)
	{
		std::error_code Ec;
		const uintmax_t Size = std::filesystem::file_size(Path, Ec);
		return Ec ? 0 : Size;
	}

	/** Runs a program, adds its wall and CPU time to Cost; false when it fails. */
	bool Timed(FCost& Cost, const std::string& Program, const std::vector<std::string>& Args, const std::string& Output)
	{
		const double Cpu0 = ChildCpuSeconds();
		const auto Start = std::chrono::steady_clock::now();
		std::string Err;
		const int Rc = ostratest::RunProgram(Program, Args, &Err);
		Cost.Wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		Cost.Cpu += ChildCpuSeconds() - Cpu0;
		Cost.Bytes += SizeOf(Output);
		if (Rc != 0)
		{
			std::fprintf(stderr, "%s failed (%d): %s\n", Program.c_str(), Rc, Err.c_str());
		}
		return Rc == 0;
	}

	/** The blocks of an .astc file, written alone: the payload the ktx tool supercompresses. */
	bool StripAstcHeader(const std::string& Astc, const std::string& Blocks)
	{
		std::ifstream In(Astc, std::ios::binary);
		const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		if (Bytes.size() <= AstcHeaderSize)
		{
			return false;
		}
		std::ofstream(Blocks, std::ios::binary).write(Bytes.data() + AstcHeaderSize, Bytes.size() - AstcHeaderSize);
		return true;
	}

	void PrintRow(const char* Name, const FCost& Cost, int Runs)
	{
		std::printf("  %-28s %8.1f ms wall  %8.1f ms CPU per tile  %10ju bytes\n", Name, 1000.0 * Cost.Wall / Runs,
		            1000.0 * Cost.Cpu / Runs, Cost.Bytes);
	}
} // namespace

int main(int Argc, char** Argv)
{
	const int Rounds = Argc > 1 ? std::max(1, std::atoi(Argv[1])) : 1;
	const std::string Astcenc = Argc > 2 ? Argv[2] : "/usr/bin/astcenc";
	const std::string Zstd = Argc > 3 ? Argv[3] : "/usr/bin/zstd";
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

	FCost Ktx;
	FCost Astc;
	FCost Zst;
	int Failures = 0;
	for (int Round = 0; Round < Rounds; ++Round)
	{
		for (int t = 0; t < TileCount; ++t)
		{
			const std::string Name = "tile_" + std::to_string(t);
			const std::string KtxOut = Dir / (Name + ".ktx2");
			const std::string AstcOut = Dir / (Name + ".astc");
			const std::string Blocks = Dir / (Name + ".blocks");
			const std::string ZstOut = Blocks + ".zst";
			Failures += !Timed(Ktx, OSTRA_KTX_TOOL,
			                   {"create", "--format", "R16G16B16_SFLOAT", "--assign-tf", "linear", "--zstd", "18",
			                    "--encode", "uastc-hdr-4x4", Tiles[t], KtxOut},
			                   KtxOut);
			Failures += !Timed(Astc, Astcenc, {"-ch", Tiles[t], AstcOut, "4x4", "-medium", "-silent"}, AstcOut);
			if (!StripAstcHeader(AstcOut, Blocks))
			{
				++Failures;
				continue;
			}
			Failures += !Timed(Zst, Zstd, {"-18", "-q", "-f", Blocks, "-o", ZstOut}, ZstOut);
		}
	}

	const int Runs = Rounds * TileCount;
	FCost Both{Astc.Wall + Zst.Wall, Astc.Cpu + Zst.Cpu, Zst.Bytes};
	std::printf("Encoding %d EXR tiles of %d x %d (ASTC 4x4 HDR, medium search preset, Zstandard 18), %d round(s)\n",
	            TileCount, TileSize, TileSize, Rounds);
	PrintRow("ktx create:", Ktx, Runs);
	PrintRow("astcenc -ch 4x4 -medium:", Astc, Runs);
	PrintRow("zstd -18 of its blocks:", Zst, Runs);
	PrintRow("astcenc + zstd:", Both, Runs);
	const double WallRatio = Ktx.Wall / Both.Wall;
	const double CpuRatio = Ktx.Cpu / Both.Cpu;
	std::printf("ktx / (astcenc + zstd): %.2fx wall, %.2fx CPU (goal at most %.2fx): %s\n", WallRatio, CpuRatio, Goal,
	            WallRatio <= Goal ? "met" : "NOT met");
	if (Failures)
	{
		std::printf("  %d run(s) failed\n", Failures);
	}
	return Failures ? 1 : 0;
}
