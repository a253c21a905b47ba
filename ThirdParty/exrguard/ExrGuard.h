#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ostra
{
	/** What a reader is prepared to decode. */
	struct ExrLimits
	{
		/** Widest and tallest data window. */
		int64_t MaxSide = 0;
		/** Pixels of the data window. */
		uint64_t MaxPixels = 0;
		/** Bytes the decoder allocates for the channels of every level (tiles padded to a whole tile) before it
		 * decodes a single chunk, with every channel read as 32 bits. */
		uint64_t MaxDecodedBytes = 0;
		/** tinyexr's PIZ decoder trusts its input: only its chunk preamble is checked here. */
		bool bAllowPiz = false;
	};

	/** The pixel data of one chunk, as the offset table places it. */
	struct ExrChunk
	{
		/** The chunk's stored bytes, after its header. */
		const uint8_t* Data = nullptr;
		uint64_t Size = 0;
		/** What they decode to. */
		uint64_t RawBytes = 0;
	};

	/** How the pixels of a file that passed the check are stored. */
	struct ExrChunks
	{
		/** 0 none, 1 RLE, 2 ZIP of one row, 3 ZIP of 16 rows, 4 PIZ. */
		uint8_t Compression = 0;
		/** Every chunk of every level, in offset table order. */
		std::vector<ExrChunk> Chunks;
	};

	/**
	 * Checks a single-part EXR file, in one bounds-checked pass over its header attributes, its offset table and
	 * the header of every chunk, for everything that would make tinyexr stop the program (its asserts), throw, read
	 * or write out of bounds or allocate without bound. What passes may still fail to decode, with an error.
	 * Returns false with the reason in Error. A file that passes has its chunks listed in OutChunks when given.
	 */
	bool CheckExrForDecode(const uint8_t* Data, size_t Size, const ExrLimits& Limits, std::string& Error,
	                       ExrChunks* OutChunks = nullptr);
} // namespace ostra
