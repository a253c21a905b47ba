// Decodes a grid of 32 KTX2 tiles of 1024 x 1024 (ASTC 4x4 HDR, Zstandard) the way the viewer does, in
// batches of parallel tasks, and again one tile after another on one thread, and prints both times.
#include "ViewerTestSupport.h"

#include "panorama/TileGrid.h"

#include <astcenc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace ostra::viewer;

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
	const auto t0 = Clock::now();
	DecodeTileGrid(dir.string(), "bench", TileFormat::Ktx2, batch,
	               [&](int, int, ostra::capture::RgbImage&& image) { checksum += image.pixels.size(); });
	const auto t1 = Clock::now();
	for (int t = 0; t < kTileColumns * kTileRows; ++t)
	{
		checksum +=
		    DecodeTile(TileFileName(dir.string(), "bench", t % kTileColumns, t / kTileColumns, TileFormat::Ktx2),
		               TileFormat::Ktx2)
		        .pixels.size();
	}
	const auto t2 = Clock::now();

	const double batched = std::chrono::duration<double>(t1 - t0).count();
	const double single = std::chrono::duration<double>(t2 - t1).count();
	const double speedUp = single / batched;
	const double target = 0.7 * std::min(std::max(cores, 1u), 8u);
	std::printf("hardware threads: %u, batch size: %d\n", cores, batch);
	std::printf("batched decode of 32 tiles: %.3f s\n", batched);
	std::printf("one-thread decode of 32 tiles: %.3f s\n", single);
	std::printf("speed-up: %.2fx (target at least %.2fx): %s\n", speedUp, target,
	            speedUp >= target ? "met" : "NOT met");
	std::printf("(checksum %zu)\n", checksum);
	return 0;
}
