#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ostra::capture
{
	/** Allocates large pixel buffers on 2 MiB boundaries and asks for huge pages: a tile's first touch then
	 * costs a few page faults instead of thousands, which would otherwise serialise the parallel decoders.
	 * Growing a buffer leaves the new elements uninitialised: the decoders write every one, and zeroing
	 * megabytes first would cost as much again. */
	template <class T> struct PixelAllocator
	{
		using value_type = T;
		static constexpr std::size_t kHugePage = std::size_t(2) << 20;

		PixelAllocator() = default;
		template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

		T* allocate(std::size_t count)
		{
			const std::size_t bytes = count * sizeof(T);
			if (bytes < kHugePage)
			{
				return static_cast<T*>(::operator new(bytes));
			}
			const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
			void* memory = std::aligned_alloc(kHugePage, rounded);
			if (!memory)
			{
				throw std::bad_alloc();
			}
#if defined(__linux__)
			madvise(memory, rounded, MADV_HUGEPAGE);
#endif
			return static_cast<T*>(memory);
		}

		void deallocate(T* pointer, std::size_t count) noexcept
		{
			if (count * sizeof(T) < kHugePage)
			{
				::operator delete(pointer);
			}
			else
			{
				std::free(pointer);
			}
		}

		template <class U> void construct(U* pointer) noexcept
		{
			::new (static_cast<void*>(pointer)) U;
		}
		template <class U, class... Args> void construct(U* pointer, Args&&... args)
		{
			::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
		}

		template <class U> bool operator==(const PixelAllocator<U>&) const noexcept
		{
			return true;
		}
		template <class U> bool operator!=(const PixelAllocator<U>&) const noexcept
		{
			return false;
		}
	};

	/** A buffer of large pixel or block data, on huge pages. */
	template <class T> using PixelVector = std::vector<T, PixelAllocator<T>>;

	/** One decoded tile: float RGB, interleaved, rows from the top. */
	struct RgbImage
	{
		PixelVector<float> pixels;
		int width = 0;
		int height = 0;
	};
} // namespace ostra::capture
