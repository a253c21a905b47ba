#pragma once

#include <cstddef>

// Files compiled into the program by the build (see viewer/CMakeLists.txt).
namespace ostra::viewer
{
	/** UI font (DejaVu Sans). */
	extern const unsigned char kUiFontData[];
	extern const std::size_t kUiFontDataSize;
	/** Monospace font (DejaVu Sans Mono). */
	extern const unsigned char kMonoFontData[];
	extern const std::size_t kMonoFontDataSize;
	/** Window icons as PNG files, 16, 32, 48 and 256 px. */
	extern const unsigned char kIcon16Data[];
	extern const std::size_t kIcon16DataSize;
	extern const unsigned char kIcon32Data[];
	extern const std::size_t kIcon32DataSize;
	extern const unsigned char kIcon48Data[];
	extern const std::size_t kIcon48DataSize;
	extern const unsigned char kIcon256Data[];
	extern const std::size_t kIcon256DataSize;
} // namespace ostra::viewer
