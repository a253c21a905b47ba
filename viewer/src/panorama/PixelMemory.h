#pragma once

#include <cstddef>

namespace ostra::capture
{
	/**
	 * Memory for large pixel buffers: whole mappings of their own on 2 MiB boundaries, with huge pages asked
	 * for, so that touching a tile's 12 MiB for the first time costs six page faults rather than three
	 * thousand. While a PixelMemoryScope is alive, released buffers are kept and handed out again, so that
	 * the tiles of later batches reuse memory that is already in place.
	 */
	class PixelMemory
	{
	public:
		/** Size of a huge page; buffers are rounded up to it. */
		static constexpr std::size_t kHugePage = std::size_t(2) << 20;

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
