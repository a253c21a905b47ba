// Decodes a grid of 32 KTX2 tiles of 1024 x 1024 (ASTC 4x4 HDR, Zstandard) the way the viewer does, in
// batches of parallel tasks, and again one tile at a time, and prints both times.
#include "ViewerTestSupport.h"

#include "panorama/TileGrid.h"

#include <astcenc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/resource.h>

using namespace ostra::viewer;

namespace
{
	// User plus system time of the whole process, to tell a busy machine from work that does not scale.
	double ProcessCpuSeconds()
	{
		rusage usage{};
		getrusage(RUSAGE_SELF, &usage);
		const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
		return seconds(usage.ru_utime) + seconds(usage.ru_stime);
	}
} // namespace

int main()
{
	constexpr int kSize = 1024;
	const unsigned cores = std::thread::hardware_concurrency();
	const auto dir = test::MakeTestDir("TileBench");
	std::printf("Encoding one %dx%d tile with astcenc and writing it 32 times...\n", kSize, kSize);
	const std::vector<uint8_t> file = test::MakeKtx2(
	    kSize, kSize,
	    test::EncodeAstcHdr(test::GradientImage(kSize, kSize, 0.7f), std::max(1u, cores), ASTCENC_PRE_FASTEST), 2);
	for (int r = 0; r < kTileRows; ++r)
	{
		for (int c = 0; c < kTileColumns; ++c)
		{
			test::WriteBytes(TileFileName(dir.string(), "bench", c, r, TileFormat::Ktx2), file);
		}
	}

	using Clock = std::chrono::steady_clock;
	const int batch = TileBatchSize(cores);
	size_t checksum = 0;
	const double cpu0 = ProcessCpuSeconds();
	const auto t0 = Clock::now();
	DecodeTileGrid(dir.string(), "bench", TileFormat::Ktx2, batch,
	               [&](int, int, ostra::capture::RgbImage&& image) { checksum += image.pixels.size(); });
	const auto t1 = Clock::now();
	const double cpu1 = ProcessCpuSeconds();
	// Batches of one: the tiles decode one after another, as on a machine with a single hardware thread.
	DecodeTileGrid(dir.string(), "bench", TileFormat::Ktx2, 1,
	               [&](int, int, ostra::capture::RgbImage&& image) { checksum += image.pixels.size(); });
	const auto t2 = Clock::now();
	const double cpu2 = ProcessCpuSeconds();

	const double batched = std::chrono::duration<double>(t1 - t0).count();
	const double single = std::chrono::duration<double>(t2 - t1).count();
	const double speedUp = single / batched;
	const double target = 0.7 * std::min(std::max(cores, 1u), 8u);
	std::printf("hardware threads: %u, batch size: %d\n", cores, batch);
	std::printf("batched decode of 32 tiles: %.3f s\n", batched);
	std::printf("one-thread decode of 32 tiles: %.3f s\n", single);
	std::printf("speed-up: %.2fx (target at least %.2fx): %s\n", speedUp, target,
	            speedUp >= target ? "met" : "NOT met");
	std::printf("CPU time: batched %.3f s, one-thread %.3f s (similar figures with a low speed-up mean the machine "
	            "was busy)\n",
	            cpu1 - cpu0, cpu2 - cpu1);
	std::printf("(checksum %zu)\n", checksum);
	std::filesystem::remove_all(dir);
	return 0;
}
