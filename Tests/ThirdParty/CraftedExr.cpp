/*
 * Builds EXR byte streams by hand for tests. Int32s and ChannelList encode attribute values.
 * CraftExr merges Extra into its default attributes, then writes the header, the offset table and
 * the chunks in that order. CraftScanlines and CraftTile pass fixed chunks to CraftExr.
 */
#include "CraftedExr.h"

namespace ostratest
{
	std::string Int32s(std::initializer_list<int32_t> Values)
	{
		std::string Out;
		for (const int32_t Value : Values)
		{
			// Copies the value's in-memory bytes, four per value.
			Out.append(reinterpret_cast<const char*>(&Value), 4);
		}
		return Out;
	}

	std::string ChannelList(std::initializer_list<const char*> Names, int32_t PixelType)
	{
		std::string Out;
		for (const char* Name : Names)
		{
			// Each entry is the name and its NUL, then the pixel type followed by 0, 1, 1.
			Out += std::string(Name) + '\0' + Int32s({PixelType, 0, 1, 1});
		}
		// A lone NUL ends the list.
		return Out + '\0';
	}

	std::string CraftExr(bool bTiled, int Width, int Height, const std::vector<ExrAttribute>& Extra,
	                     const std::vector<std::string>& Chunks)
	{
		const float One = 1.0f;
		std::vector<ExrAttribute> Attributes = {
		    {"channels", "chlist", ChannelList({"Y"}, 2)},
		    {"compression", "compression", std::string(1, '\0')},
		    {"dataWindow", "box2i", Int32s({0, 0, Width - 1, Height - 1})},
		    {"displayWindow", "box2i", Int32s({0, 0, Width - 1, Height - 1})},
		    {"lineOrder", "lineOrder", std::string(1, '\0')},
		    {"pixelAspectRatio", "float", std::string(reinterpret_cast<const char*>(&One), 4)},
		    {"screenWindowCenter", "v2f", std::string(8, '\0')},
		    {"screenWindowWidth", "float", std::string(reinterpret_cast<const char*>(&One), 4)}};
		for (const ExrAttribute& Each : Extra)
		{
			bool bReplaced = false;
			for (ExrAttribute& Default : Attributes)
			{
				if (Default.Name == Each.Name)
				{
					// A replaced attribute keeps the default's position. A later Extra entry of
					// the same name also overwrites an earlier appended one.
					Default = Each;
					bReplaced = true;
				}
			}
			if (!bReplaced)
			{
				Attributes.push_back(Each);
			}
		}
		std::string Out = std::string("\x76\x2F\x31\x01\x02", 5) + char(bTiled ? 0x02 : 0) + std::string(2, '\0');
		for (const ExrAttribute& Each : Attributes)
		{
			Out += Each.Name + '\0' + Each.Type + '\0' + Int32s({int32_t(Each.Value.size())}) + Each.Value;
		}
		Out += '\0';
		// The first chunk starts after the header and 8 bytes per table entry. For example, a
		// 300-byte header with two chunks puts them at 316 and at 316 plus the first chunk's size.
		uint64_t At = Out.size() + Chunks.size() * 8;
		for (const std::string& Chunk : Chunks)
		{
			Out.append(reinterpret_cast<const char*>(&At), 8);
			At += Chunk.size();
		}
		for (const std::string& Chunk : Chunks)
		{
			Out += Chunk;
		}
		return Out;
	}

	std::string CraftScanlines(int Side, const std::vector<ExrAttribute>& Extra)
	{
		// Each chunk is its row number, a byte count of 8, then two zero floats.
		const std::string Row = Int32s({8}) + std::string(8, '\0');
		return CraftExr(false, Side, Side, Extra, {Int32s({0}) + Row, Int32s({1}) + Row});
	}

	std::string CraftTile(char Mode)
	{
		// Tile coordinates 0, 0, level 0, 0, then 16 bytes of four zero floats.
		return CraftExr(true, 2, 2, {{"tiles", "tiledesc", Int32s({2, 2}) + Mode}},
		                {Int32s({0, 0, 0, 0, 16}) + std::string(16, '\0')});
	}
} // namespace ostratest
