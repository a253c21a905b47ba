#pragma once

#include "panorama/PixelMemory.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace ostra::capture
{
	/** Allocates pixel buffers of 2 MiB or more from PixelMemory (reused while a tile grid decodes).
	 * Growing a buffer leaves the new elements uninitialised: the decoders write every one, and
	 * zeroing megabytes first would cost as much again. */
	template <class T> struct PixelAllocator
	{
		using value_type = T;
		static constexpr std::size_t kGrain = PixelMemory::kGrain;

		PixelAllocator() = default;
		template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept {}

		T* allocate(std::size_t count)
		{
			const std::size_t bytes = count * sizeof(T);
			if (bytes < kGrain)
			{
				return static_cast<T*>(::operator new(bytes));
			}
			return static_cast<T*>(PixelMemory::Take(bytes));
		}

		void deallocate(T* pointer, std::size_t count) noexcept
		{
			const std::size_t bytes = count * sizeof(T);
			if (bytes < kGrain)
			{
				::operator delete(pointer);
			}
			else
			{
				PixelMemory::Give(pointer, bytes);
			}
		}

		template <class U> void construct(U* pointer) noexcept { ::new (static_cast<void*>(pointer)) U; }
		template <class U, class... Args> void construct(U* pointer, Args&&... args)
		{
			::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
		}

		template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
		template <class U> bool operator!=(const PixelAllocator<U>&) const noexcept { return false; }
	};

	/** A buffer of large pixel or block data. */
	template <class T> using PixelVector = std::vector<T, PixelAllocator<T>>;

	/** An RGB image, interleaved, rows from the top. */
	template <class T> struct BasicRgbImage
	{
		PixelVector<T> pixels;
		int width = 0;
		int height = 0;
	};

	/** Float RGB. */
	using RgbImage = BasicRgbImage<float>;

	/** One decoded panorama tile: RGB half floats (IEEE binary16 bits). The panorama texture holds half
	 * floats, so the tile is narrowed once where it is decoded, at half the memory of floats. */
	using HalfRgbImage = BasicRgbImage<uint16_t>;
} // namespace ostra::capture
