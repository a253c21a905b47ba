#include "panorama/TileGrid.h"

#include "panorama/Ktx2Decoder.h"
#include "panorama/PixelMemory.h"

#include <algorithm>
#include <filesystem>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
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

	int TileBatchSize(unsigned usableCpus)
	{
		return static_cast<int>(std::clamp(usableCpus, 1u, 8u));
	}

	namespace
	{
		// The decoding threads and the caller, which hands the tiles to the sink in order. A thread takes the
		// next tile as soon as it is done with one, so a thread slowed down (by another program on its CPU)
		// holds up only its own tile, not a whole batch. No tile starts more than two batches ahead of the
		// sink: that bounds the decoded tiles alive, and one batch would not be enough, since the threads
		// would then wait for the slowest tile of the batch before them as the batches did.
		class TileDecodeQueue
		{
		public:
			TileDecodeQueue(const std::vector<std::string>& names, TileFormat format, int threads)
			    : names_(names), format_(format), window_(2 * threads), slots_(names.size())
			{
				workers_.reserve(static_cast<size_t>(threads));
				try
				{
					for (int i = 0; i < threads; ++i)
					{
						workers_.emplace_back([this] { Work(); });
					}
				}
				catch (...)
				{
					Stop();
					throw;
				}
			}

			// Waits for the threads: a tile still decoding finishes before the caller leaves.
			~TileDecodeQueue() { Stop(); }

			TileDecodeQueue(const TileDecodeQueue&) = delete;
			TileDecodeQueue& operator=(const TileDecodeQueue&) = delete;

			/** Tile t once it is decoded (t counting up from 0); rethrows its failure. */
			capture::HalfRgbImage Take(int t)
			{
				std::unique_lock<std::mutex> lock(mutex_);
				changed_.wait(lock, [&] { return slots_[t].done; });
				Slot slot = std::move(slots_[t]);
				lock.unlock();
				if (slot.error)
				{
					std::rethrow_exception(slot.error);
				}
				return std::move(slot.image);
			}

			/** Tile t has left the sink: one more tile may start. */
			void Release(int t)
			{
				{
					const std::lock_guard<std::mutex> lock(mutex_);
					released_ = t + 1;
				}
				changed_.notify_all();
			}

		private:
			struct Slot
			{
				capture::HalfRgbImage image;
				std::exception_ptr error;
				bool done = false;
			};

			void Work()
			{
				// One decoder per thread: setting one up costs about as much as decoding a tile.
				Ktx2Decoder decoder;
				const int count = static_cast<int>(names_.size());
				for (;;)
				{
					int t = 0;
					{
						std::unique_lock<std::mutex> lock(mutex_);
						changed_.wait(lock, [&] { return stopping_ || next_ >= count || next_ < released_ + window_; });
						if (stopping_ || next_ >= count)
						{
							return;
						}
						t = next_++;
					}
					Slot slot;
					try
					{
						slot.image = DecodeTile(names_[t], format_, &decoder);
					}
					catch (...)
					{
						slot.error = std::current_exception();
					}
					slot.done = true;
					{
						const std::lock_guard<std::mutex> lock(mutex_);
						slots_[t] = std::move(slot);
					}
					changed_.notify_all();
				}
			}

			void Stop()
			{
				{
					const std::lock_guard<std::mutex> lock(mutex_);
					stopping_ = true;
				}
				changed_.notify_all();
				for (std::thread& worker : workers_)
				{
					worker.join();
				}
				workers_.clear();
			}

			const std::vector<std::string>& names_;
			const TileFormat format_;
			const int window_;
			std::mutex mutex_;
			std::condition_variable changed_;
			std::vector<Slot> slots_;
			int next_ = 0;
			int released_ = 0;
			bool stopping_ = false;
			std::vector<std::thread> workers_;
		};
	} // namespace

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
		TileDecodeQueue queue(names, format, std::clamp(batchSize, 1, tileCount));
		int tileSize = 0;
		for (int t = 0; t < tileCount; ++t)
		{
			capture::HalfRgbImage image = queue.Take(t);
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
			queue.Release(t);
		}
	}
} // namespace ostra::viewer
