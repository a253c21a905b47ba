#include "panorama/TileGrid.h"

#include "panorama/Ktx2Decoder.h"
#include "panorama/PixelMemory.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ostra::viewer
{
	namespace
	{
		// Every tile allocates and frees tens of megabytes. Handed back to the system each time, that
		// memory has to be faulted in afresh by the next task, and the page faults of parallel tasks
		// serialise in the kernel; so freed memory stays in the heap while the grid decodes and is
		// returned once it is done.
		class TileHeapScope
		{
		public:
			TileHeapScope()
			{
#ifdef __GLIBC__
				mallopt(M_MMAP_THRESHOLD, 256 << 20);
				mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
			}
			~TileHeapScope()
			{
#ifdef __GLIBC__
				mallopt(M_MMAP_THRESHOLD, 128 << 10);
				mallopt(M_TRIM_THRESHOLD, 128 << 10);
				malloc_trim(0);
#endif
			}
			TileHeapScope(const TileHeapScope&) = delete;
			TileHeapScope& operator=(const TileHeapScope&) = delete;
		};
	} // namespace

	int TileBatchSize(unsigned hardwareThreads)
	{
		return static_cast<int>(std::clamp(hardwareThreads, 1u, 8u));
	}

	void DecodeTileGrid(const std::string& folder, const std::string& hash, TileFormat format, int batchSize,
	                    const TileSink& sink)
	{
		constexpr int tileCount = kTileColumns * kTileRows;
		std::vector<std::string> names;
		names.reserve(tileCount);
		for (int row = 0; row < kTileRows; ++row)
		{
			for (int column = 0; column < kTileColumns; ++column)
			{
				names.push_back(TileFileName(folder, hash, column, row, format));
				std::error_code ec;
				if (!std::filesystem::exists(std::filesystem::u8path(names.back()), ec))
				{
					throw std::runtime_error("Missing panorama tile: " + names.back());
				}
			}
		}

		const TileHeapScope heap;
		// Tile pixels and decoder buffers released during the grid are reused by the tiles after them.
		const capture::PixelMemoryScope pixelMemory;
		batchSize = std::max(batchSize, 1);
		// One decoder per place in the batch, each used by one task at a time: setting one up costs about as
		// much as decoding a tile, so it is done once per place instead of once per tile.
		std::vector<Ktx2Decoder> decoders(static_cast<size_t>(std::min(batchSize, tileCount)));
		int tileSize = 0;
		for (int first = 0; first < tileCount; first += batchSize)
		{
			const int last = std::min(first + batchSize, tileCount);
			std::vector<std::future<capture::RgbImage>> tasks;
			for (int t = first; t < last; ++t)
			{
				tasks.push_back(std::async(std::launch::async, DecodeTile, names[t], format, &decoders[t - first]));
			}
			try
			{
				for (int t = first; t < last; ++t)
				{
					capture::RgbImage image = tasks[t - first].get();
					if (image.width != image.height)
					{
						throw std::runtime_error("Panorama tile isn't square: " + names[t]);
					}
					if (t > 0 && image.width != tileSize)
					{
						throw std::runtime_error("Panorama tile " + names[t] + " is " + std::to_string(image.width) +
						                         "px, the rest of the grid is " + std::to_string(tileSize) + "px");
					}
					tileSize = image.width;
					sink(t % kTileColumns, t / kTileColumns, std::move(image));
				}
			}
			catch (...)
			{
				// Tasks of this batch still running must finish before the failure leaves.
				for (auto& task : tasks)
				{
					if (task.valid())
					{
						task.wait();
					}
				}
				throw;
			}
		}
	}
} // namespace ostra::viewer
