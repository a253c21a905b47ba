// EXR files written byte by byte, for layouts and damage that no EXR writer produces.

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ostratest
{
	/** Little-endian bytes of each value in turn. */
	std::string Int32s(std::initializer_list<int32_t> Values);

	struct ExrAttribute
	{
		std::string Name;
		std::string Type;
		std::string Value;
	};

	/** The value of a "chlist" attribute: each named channel of the pixel type (1 half, 2 float), unsampled. */
	std::string ChannelList(std::initializer_list<const char*> Names, int32_t PixelType);

	/** A single-part EXR, by default of one float channel, uncompressed; an attribute of Extra replaces the default
	 * of its name or comes after them. Its offset table points at each of Chunks in turn (chunks carry their own
	 * headers). */
	std::string CraftExr(bool bTiled, int Width, int Height, const std::vector<ExrAttribute>& Extra,
	                     const std::vector<std::string>& Chunks);

	/** Side x Side px declared, two rows of 2 px, a row a chunk. */
	std::string CraftScanlines(int Side, const std::vector<ExrAttribute>& Extra);

	/** 2 x 2 px in one tile whose level mode is Mode. */
	std::string CraftTile(char Mode);
} // namespace ostratest
