#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

	/**
	 * Checks a single-part EXR file, in one bounds-checked pass over its header attributes, its offset table and
	 * the header of every chunk, for everything that would make tinyexr stop the program (its asserts), throw, read
	 * or write out of bounds or allocate without bound. What passes may still fail to decode, with an error.
	 * Returns false with the reason in Error.
	 */
	bool CheckExrForDecode(const uint8_t* Data, size_t Size, const ExrLimits& Limits, std::string& Error);
} // namespace ostra
