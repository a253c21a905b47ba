#pragma once

#include <cstddef>

namespace ostra::capture
{
	/**
	 * Memory for large pixel buffers: whole mappings of their own, in small pages. A fresh huge page costs
	 * far more to fault in than the small pages it replaces on a virtual machine whose host takes freed
	 * memory back (measured: 0.13 GB/s against 2 GB/s), and these buffers are written once and read once,
	 * so fewer TLB misses never pay that back. While a PixelMemoryScope is alive, released buffers are kept
	 * and handed out again, so that the tiles of later batches reuse memory that is already in place.
	 */
	class PixelMemory
	{
	public:
		/** Buffers are whole multiples of this: a kept buffer then serves every later request of about its
		 * size, and smaller requests go to the heap. */
		static constexpr std::size_t kGrain = std::size_t(2) << 20;

		/** A buffer of at least `bytes` bytes (its contents undefined); throws bad_alloc. */
		static void* Take(std::size_t bytes);

		/** Gives back a buffer from Take with the same `bytes`. */
		static void Give(void* memory, std::size_t bytes) noexcept;
	};

	/** Keeps released pixel buffers for reuse while alive; frees them all when the last scope ends. */
	class PixelMemoryScope
	{
	public:
		PixelMemoryScope();
		~PixelMemoryScope();
		PixelMemoryScope(const PixelMemoryScope&) = delete;
		PixelMemoryScope& operator=(const PixelMemoryScope&) = delete;
	};
} // namespace ostra::capture
