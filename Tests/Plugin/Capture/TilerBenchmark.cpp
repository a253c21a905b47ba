// Benchmark, run on demand: the panorama tiler beside the reference tools, in one run.
//
//   JPG:  the engine tiler on an 8192 x 4096 PNG render (named by the companion library's content hash)
//         beside `vips dzsave` of the same PNG into 32 JPEG tiles of 1024 x 1024 at quality 90.
//         Goals: the tile set in at most 1.0x vips' time, the whole call (decode, hash, tiles, preview,
//         node image, copy) in at most 1.5x.
//   KTX2: the engine tiler's KTX2 tile set of a 4096 x 2048 EXR render beside `astcenc -ch 4x4 -medium` on
//         the same 32 tiles, run in parallel as the tiler runs its tool. Goal: at most 1.1x, as the median of
//         the runs' own ratios (each run makes its set and then the reference's, seconds apart). Beside it, not a
//         goal: astcenc followed by `zstd -18` of the blocks it wrote, the work of the tool's fixed command line.
//
//   ostra_tiler_benchmark [--runs N] [--vips PROGRAM] [--astcenc PROGRAM]
//
// Each case runs in a child process of its own (--case jpg|ktx2): the companion library binds once per
// process, and only the JPG case uses it. The best of N runs (5 unless told) is reported for every time.

#include "CoreMinimal.h"
#include "Capture/Processing/OstraPanoTiler.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Host/HostLogCapture.h"
#include "Host/HostPlugins.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Misc/Paths.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	namespace fs = std::filesystem;

	struct FOptions
	{
		int Runs = 5;
		std::string Vips = "vips";
		std::string Astcenc = "astcenc";
		std::string Case;
	};

	double Now()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	/** CPU seconds (user + system) of this process's threads and of its children that have ended. */
	double CpuSeconds()
	{
		double Total = 0;
		for (const int Who : {RUSAGE_SELF, RUSAGE_CHILDREN})
		{
			rusage Usage{};
			getrusage(Who, &Usage);
			Total += Usage.ru_utime.tv_sec + Usage.ru_utime.tv_usec / 1e6 + Usage.ru_stime.tv_sec +
			         Usage.ru_stime.tv_usec / 1e6;
		}
		return Total;
	}

	/** Runs a program with an argument vector, its output discarded; its exit code, -1 when it did not start. */
	int Run(const std::vector<std::string>& Args)
	{
		std::vector<char*> Argv;
		for (const std::string& Arg : Args)
		{
			Argv.push_back(const_cast<char*>(Arg.c_str()));
		}
		Argv.push_back(nullptr);
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
		posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
		pid_t Pid = -1;
		const int Rc = posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		if (Rc != 0)
		{
			return -1;
		}
		int Status = 0;
		waitpid(Pid, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128;
	}

	/** A plug-in folder with the staged descriptor, the ktx tool and, when asked, the companion library. */
	fs::path MakePluginFolder(const fs::path& Root, bool bWithLibrary)
	{
		const fs::path Folder = Root / "plugin";
		fs::create_directories(Folder / "Binaries/ThirdParty/toktx/Linux");
		fs::create_directories(Folder / "Binaries/ThirdParty/ostra/Linux");
		fs::copy_file(fs::path(OSTRA_PLUGIN_STAGE_DIR) / "OstraPlugin.uplugin", Folder / "OstraPlugin.uplugin");
		fs::create_symlink(OSTRA_KTX_TOOL_PATH, Folder / "Binaries/ThirdParty/toktx/Linux/ktx");
		if (bWithLibrary)
		{
			fs::create_symlink(OSTRA_COMPANION_LIBRARY, Folder / "Binaries/ThirdParty/ostra/Linux/libostra.so");
		}
		return Folder;
	}

	/** A daylight scene: sky gradient, a sun, clouds and a textured ground, so that encoders see real detail. */
	FLinearColor Scene(float U, float V)
	{
		const float Elevation = (0.5f - V) * 3.14159265f;
		const float Azimuth = U * 6.2831853f;
		if (Elevation < 0.0f)
		{
			const float Grain = 0.5f + 0.5f * std::sin(U * 900.0f) * std::cos(V * 700.0f + std::sin(U * 53.0f) * 4.0f);
			const float Path = std::exp(-std::pow((U - 0.5f) * 40.0f + std::sin(V * 30.0f), 2.0f));
			return FLinearColor(0.12f + 0.08f * Grain + 0.3f * Path, 0.10f + 0.06f * Grain + 0.25f * Path,
			                    0.06f + 0.03f * Grain + 0.2f * Path);
		}
		const float Sky = std::exp(-Elevation * 1.5f);
		const float Cloud = FMath::Max(0.0f, std::sin(Azimuth * 7.0f + std::sin(Elevation * 13.0f) * 3.0f) *
		                                         std::cos(Elevation * 17.0f + Azimuth * 3.0f)) *
		                    std::exp(-Elevation * 2.0f);
		const float Dx = Azimuth - 2.0f;
		const float Dy = Elevation - 0.6f;
		const float Sun = 50.0f * std::exp(-(Dx * Dx + Dy * Dy) * 300.0f);
		return FLinearColor(0.25f + 0.35f * Sky + 0.6f * Cloud + Sun, 0.4f + 0.35f * Sky + 0.6f * Cloud + 0.95f * Sun,
		                    0.9f + 0.2f * Sky + 0.6f * Cloud + 0.85f * Sun);
	}

	FImage MakePanorama(int32 Width, int32 Height)
	{
		FImage Image(Width, Height, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		FLinearColor* Pixels = reinterpret_cast<FLinearColor*>(Image.RawData.GetData());
		std::vector<std::thread> Threads;
		const int32 Count = FPlatformMisc::NumberOfCoresIncludingHyperthreads();
		for (int32 T = 0; T < Count; ++T)
		{
			Threads.emplace_back(
			    [=]
			    {
				    for (int32 Y = T; Y < Height; Y += Count)
				    {
					    for (int32 X = 0; X < Width; ++X)
					    {
						    Pixels[int64(Y) * Width + X] = Scene((X + 0.5f) / Width, (Y + 0.5f) / Height);
					    }
				    }
			    });
		}
		for (std::thread& Thread : Threads)
		{
			Thread.join();
		}
		return Image;
	}

	void Ratio(const char* What, double Ours, double Reference, double Goal, double R)
	{
		std::printf("  %-34s %7.3f s   reference %7.3f s   %5.2fx  (goal <= %.1fx: %s)\n", What, Ours, Reference, R,
		            Goal, R <= Goal ? "met" : "NOT met");
	}

	void Ratio(const char* What, double Ours, double Reference, double Goal)
	{
		Ratio(What, Ours, Reference, Goal, Ours / Reference);
	}

	/** The middle value (the mean of the two middle ones for an even count). */
	double Median(std::vector<double> Values)
	{
		std::sort(Values.begin(), Values.end());
		const size_t Middle = Values.size() / 2;
		return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
	}

	int RunJpg(const FOptions& Options, const fs::path& Root)
	{
		const fs::path Render = Root / "render";
		fs::create_directories(Render);
		const FString Png = FString(UTF8_TO_TCHAR((Render / "frame.png").c_str()));
		std::printf("JPG: writing an 8192 x 4096 PNG render...\n");
		FImage Eight;
		MakePanorama(8192, 4096).CopyTo(Eight, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		if (!FImageUtils::SaveImageByExtension(*Png, Eight))
		{
			std::fprintf(stderr, "cannot write the PNG\n");
			return 1;
		}

		double BestTiles = 1e9, BestCall = 1e9, BestVips = 1e9;
		for (int Run_ = 0; Run_ < Options.Runs; ++Run_)
		{
			const fs::path Export = Root / ("export_" + std::to_string(Run_));
			const double Start = Now();
			const FOstraTileResult Result =
			    FOstraPanoTiler::TileRenderOutput(UTF8_TO_TCHAR(Render.c_str()), UTF8_TO_TCHAR(Export.c_str()),
			                                      TEXT("grid_0"), TEXT("0_0_0"), EOstraExportFormat::Jpg);
			const double Call = Now() - Start;
			if (!Result.bSuccess || Result.Files.Num() != 35)
			{
				std::fprintf(stderr, "the tiler failed\n");
				return 1;
			}
			BestTiles = std::min(BestTiles, Result.TilingSeconds);
			BestCall = std::min(BestCall, Call);
			fs::remove_all(Export);

			const fs::path Out = Root / ("vips_" + std::to_string(Run_));
			const double VipsStart = Now();
			const int Rc = Run({Options.Vips, "dzsave", TCHAR_TO_UTF8(*Png), Out.string(), "--tile-size", "1024",
			                    "--overlap", "0", "--depth", "one", "--suffix", ".jpg[Q=90]"});
			const double Vips = Now() - VipsStart;
			int Tiles = 0;
			std::error_code Ec;
			for (const auto& Entry :
			     fs::recursive_directory_iterator(Root / ("vips_" + std::to_string(Run_) + "_files"), Ec))
			{
				Tiles += Entry.path().extension() == ".jpg";
			}
			if (Rc != 0 || Tiles != 32)
			{
				std::fprintf(stderr, "vips dzsave failed (exit %d, %d tiles); is libvips-tools installed?\n", Rc,
				             Tiles);
				return 1;
			}
			BestVips = std::min(BestVips, Vips);
			fs::remove_all(Root / ("vips_" + std::to_string(Run_) + "_files"));
			fs::remove(Root / ("vips_" + std::to_string(Run_) + ".dzi"), Ec);
		}
		std::printf("JPG tiles of an 8192 x 4096 panorama, best of %d:\n", Options.Runs);
		Ratio("tile set (32 JPEG, q90)", BestTiles, BestVips, 1.0);
		Ratio("whole call (with preview and node)", BestCall, BestVips, 1.5);
		return 0;
	}

	int RunKtx2(const FOptions& Options, const fs::path& Root)
	{
		const fs::path Render = Root / "render";
		fs::create_directories(Render);
		const FString Exr = FString(UTF8_TO_TCHAR((Render / "bench_equirect.exr").c_str()));
		std::printf("KTX2: writing a 4096 x 2048 EXR render...\n");
		if (!FImageUtils::SaveImageByExtension(*Exr, MakePanorama(4096, 2048)))
		{
			std::fprintf(stderr, "cannot write the EXR\n");
			return 1;
		}
		// As many at once as the tiler runs its tool: its task workers and the calling thread.
		const int Parallel = FPlatformMisc::NumberOfWorkerThreadsToSpawn() + 1;
		double BestTiles = 1e9, BestAstc = 1e9, BestAstcZstd = 1e9, TilesCpu = 1e9, AstcCpu = 1e9;
		// Each run's own ratio compares two sets made seconds apart: a machine whose speed drifts between runs
		// (a shared host) moves both sides of it alike.
		std::vector<double> RunRatios, RunRatiosSameWork;
		for (int Run_ = 0; Run_ < Options.Runs; ++Run_)
		{
			const fs::path Export = Root / ("export_" + std::to_string(Run_));
			const double CpuBefore = CpuSeconds();
			const FOstraTileResult Result =
			    FOstraPanoTiler::TileRenderOutput(UTF8_TO_TCHAR(Render.c_str()), UTF8_TO_TCHAR(Export.c_str()),
			                                      TEXT("grid_0"), TEXT("0_0_0"), EOstraExportFormat::Ktx2);
			if (!Result.bSuccess)
			{
				std::fprintf(stderr, "the tiler failed\n");
				return 1;
			}
			BestTiles = std::min(BestTiles, Result.TilingSeconds);
			TilesCpu = std::min(TilesCpu, CpuSeconds() - CpuBefore);

			// The reference encodes the very tiles the tiler handed to its tool, as many at once as it ran.
			std::vector<std::string> Inputs;
			for (const auto& Entry : fs::directory_iterator(Export / "grid_0/0_0_0/512"))
			{
				if (Entry.path().extension() == ".exr")
				{
					Inputs.push_back(Entry.path().string());
				}
			}
			if (Inputs.size() != 32)
			{
				std::fprintf(stderr, "expected 32 intermediate EXR tiles, found %zu\n", Inputs.size());
				return 1;
			}
			std::atomic<int> Failures{0};
			// Runs Command on every tile, as many at once as the tiler ran its tool; the wall time.
			const auto OnEveryTile = [&](const std::function<std::vector<std::string>(const std::string&)>& Command)
			{
				std::atomic<int> Next{0};
				const double Start = Now();
				std::vector<std::thread> Workers;
				for (int W = 0; W < Parallel; ++W)
				{
					Workers.emplace_back(
					    [&]
					    {
						    for (int I = Next++; I < int(Inputs.size()); I = Next++)
						    {
							    Failures += Run(Command(Inputs[I])) != 0;
						    }
					    });
				}
				for (std::thread& Worker : Workers)
				{
					Worker.join();
				}
				return Now() - Start;
			};
			const double AstcCpuBefore = CpuSeconds();
			const double Astc =
			    OnEveryTile([&](const std::string& Tile) -> std::vector<std::string>
			                { return {Options.Astcenc, "-ch", Tile, Tile + ".astc", "4x4", "-medium", "-silent"}; });
			AstcCpu = std::min(AstcCpu, CpuSeconds() - AstcCpuBefore);
			const double Zstd = OnEveryTile(
			    [&](const std::string& Tile) -> std::vector<std::string> {
				    return {"zstd", "-18", "-q", "-f", Tile + ".astc"};
			    });
			if (Failures != 0)
			{
				std::fprintf(stderr, "astcenc or zstd failed on %d tiles\n", Failures.load());
				return 1;
			}
			BestAstc = std::min(BestAstc, Astc);
			BestAstcZstd = std::min(BestAstcZstd, Astc + Zstd);
			RunRatios.push_back(Result.TilingSeconds / Astc);
			RunRatiosSameWork.push_back(Result.TilingSeconds / (Astc + Zstd));
			fs::remove_all(Export);
		}
		std::printf("KTX2 tiles of a 4096 x 2048 panorama, best of %d, %d at a time; ratios are the median of the "
		            "runs' own:\n",
		            Options.Runs, Parallel);
		Ratio("tile set (32 UASTC HDR 4x4 + zstd)", BestTiles, BestAstc, 1.1, Median(RunRatios));
		// Not a goal: the reference with the supercompression that the tool's command line asks for.
		std::printf("  %-34s %7.3f s   reference %7.3f s   %5.2fx  (beside astcenc, then zstd -18 of its blocks)\n",
		            "tile set, same work", BestTiles, BestAstcZstd, Median(RunRatiosSameWork));
		// Not a goal: tells work that does not scale from work that costs more.
		std::printf("  %-34s %7.3f s   reference %7.3f s   %5.2fx  (whole call and tools, beside astcenc's)\n",
		            "CPU time, least of the runs", TilesCpu, AstcCpu, TilesCpu / AstcCpu);
		return 0;
	}

	int RunChild(const char* Self, const FOptions& Options, const char* Case)
	{
		const std::string Runs = std::to_string(Options.Runs);
		std::vector<std::string> Args = {Self,     "--case",     Case,        "--runs",       Runs,
		                                 "--vips", Options.Vips, "--astcenc", Options.Astcenc};
		std::vector<char*> Argv;
		for (std::string& Arg : Args)
		{
			Argv.push_back(Arg.data());
		}
		Argv.push_back(nullptr);
		std::fflush(stdout);
		pid_t Pid = -1;
		if (posix_spawn(&Pid, "/proc/self/exe", nullptr, nullptr, Argv.data(), environ) != 0)
		{
			return 1;
		}
		int Status = 0;
		waitpid(Pid, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 1;
	}
} // namespace

int main(int Argc, char** Argv)
{
	FOptions Options;
	for (int I = 1; I < Argc; ++I)
	{
		const std::string Arg = Argv[I];
		if (I + 1 < Argc && Arg == "--runs")
		{
			Options.Runs = std::max(1, std::atoi(Argv[++I]));
		}
		else if (I + 1 < Argc && Arg == "--vips")
		{
			Options.Vips = Argv[++I];
		}
		else if (I + 1 < Argc && Arg == "--astcenc")
		{
			Options.Astcenc = Argv[++I];
		}
		else if (I + 1 < Argc && Arg == "--case")
		{
			Options.Case = Argv[++I];
		}
		else
		{
			std::fprintf(stderr, "usage: %s [--runs N] [--vips PROGRAM] [--astcenc PROGRAM]\n", Argv[0]);
			return 2;
		}
	}
	if (Options.Case.empty())
	{
		const int Jpg = RunChild(Argv[0], Options, "jpg");
		const int Ktx2 = RunChild(Argv[0], Options, "ktx2");
		return Jpg != 0 || Ktx2 != 0;
	}

	char Pattern[] = "/tmp/ostra-tiler-bench-XXXXXX";
	const fs::path Root(mkdtemp(Pattern));
	const bool bJpg = Options.Case == "jpg";
	FHostLogCapture::SetEchoToStderr(false);
	if (!FHostPlugins::Mount(UTF8_TO_TCHAR(MakePluginFolder(Root, bJpg).c_str())))
	{
		std::fprintf(stderr, "cannot mount the benchmark plug-in folder\n");
		return 1;
	}
	const int Result = bJpg ? RunJpg(Options, Root) : RunKtx2(Options, Root);
	fs::remove_all(Root);
	return Result;
}
