/*
 * Hands out large buffers as mappings of their own, rounded up to kGrain. While any
 * PixelMemoryScope is alive, released buffers are kept in one process-wide pool for reuse. Take
 * looks for a kept buffer of exactly the rounded size and maps fresh memory only when none
 * matches. Give keeps a buffer while a scope is open and unmaps it otherwise. One mutex guards the
 * scope count and the kept list.
 */
#include "panorama/PixelMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostra::capture
{
	namespace
	{
		std::size_t Rounded(std::size_t bytes)
		{
			// Rounds up to whole grains: 3 MiB becomes 4 MiB, and exact multiples stay as they
			// are.
			return (bytes + PixelMemory::kGrain - 1) / PixelMemory::kGrain * PixelMemory::kGrain;
		}

		// Buffers released while a scope is alive, by size; the tiles of one grid all have the same.
		struct Pool
		{
			std::mutex mutex;
			int scopes = 0;
			std::vector<std::pair<void*, std::size_t>> kept;
		};

		Pool& ThePool()
		{
			// A function-local static, made on first use under the language's thread-safe
			// initialisation.
			static Pool pool;
			return pool;
		}

		void* Map(std::size_t size)
		{
#if defined(__linux__)
			void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
			if (memory == MAP_FAILED)
			{
				throw std::bad_alloc();
			}
			// Small pages even where huge pages are the system's default (see the class comment).
			madvise(memory, size, MADV_NOHUGEPAGE);
			return memory;
#else
			void* memory = std::malloc(size);
			if (!memory)
			{
				throw std::bad_alloc();
			}
			return memory;
#endif
		}

		void Unmap(void* memory, std::size_t size) noexcept
		{
#if defined(__linux__)
			munmap(memory, size);
#else
			(void)size;
			std::free(memory);
#endif
		}
	} // namespace

	void* PixelMemory::Take(std::size_t bytes)
	{
		const std::size_t size = Rounded(bytes);
		{
			Pool& pool = ThePool();
			const std::lock_guard<std::mutex> lock(pool.mutex);
			for (auto it = pool.kept.begin(); it != pool.kept.end(); ++it)
			{
				// Only an exact size matches, so a 4 MiB request never takes a 6 MiB buffer.
				if (it->second == size)
				{
					void* memory = it->first;
					pool.kept.erase(it);
					return memory;
				}
			}
		}
		return Map(size);
	}

	void PixelMemory::Give(void* memory, std::size_t bytes) noexcept
	{
		// Rounding the same way as Take recovers the mapping's real size, which holds only if the
		// caller passes the bytes it asked Take for.
		const std::size_t size = Rounded(bytes);
		{
			Pool& pool = ThePool();
			const std::lock_guard<std::mutex> lock(pool.mutex);
			if (pool.scopes > 0)
			{
				try
				{
					// Growing the list can throw bad_alloc; the buffer is then unmapped instead of
					// kept.
					pool.kept.emplace_back(memory, size);
					return;
				}
				catch (const std::bad_alloc&)
				{
					// Not kept: released below.
				}
			}
		}
		Unmap(memory, size);
	}

	PixelMemoryScope::PixelMemoryScope()
	{
		Pool& pool = ThePool();
		const std::lock_guard<std::mutex> lock(pool.mutex);
		++pool.scopes;
	}

	PixelMemoryScope::~PixelMemoryScope()
	{
		std::vector<std::pair<void*, std::size_t>> released;
		{
			Pool& pool = ThePool();
			const std::lock_guard<std::mutex> lock(pool.mutex);
			if (--pool.scopes == 0)
			{
				// Swapping the list out lets the unmapping below run after the lock is released.
				released.swap(pool.kept);
			}
		}
		for (const auto& [memory, size] : released)
		{
			Unmap(memory, size);
		}
	}
} // namespace ostra::capture
