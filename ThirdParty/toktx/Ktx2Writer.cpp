/*
 * Builds a KTX2 file that holds one 2D level of ASTC 4 x 4 blocks with Zstandard supercompression.
 * BuildKtx2 compresses the blocks in one call and passes the frame to BuildKtx2FromLevel.
 * BuildKtx2FromLevel writes the identifier, the header fields, one level index entry, the data
 * format descriptor and the key/value data. It then pads with zeros to a 16-byte boundary and
 * appends the level.
 */
#include "Ktx2Writer.h"

#include <zstd.h>

#include <cstring>

namespace
{
	const uint8_t Identifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x32, 0x30, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};

	constexpr uint32_t SupercompressionZstd = 2;
	constexpr uint32_t HeaderSize = 80; // identifier, header fields and index
	// One entry for each level: byte offset, byte length and uncompressed length, 8 bytes each.
	// With one level, the data format descriptor starts at 80 + 24 = 104.
	constexpr uint32_t LevelIndexSize = 24;

	// Khronos data format descriptor values.
	constexpr uint32_t DfModelAstc = 162;
	constexpr uint32_t DfPrimariesBt709 = 1;
	constexpr uint32_t DfTransferLinear = 1;
	constexpr uint32_t DfSampleFloat = 0x80;
	constexpr uint32_t DfSampleSigned = 0x40;

	void PutU32(std::string& Out, uint32_t V)
	{
		Out.append(reinterpret_cast<const char*>(&V), 4);
	}

	void PutU64(std::string& Out, uint64_t V)
	{
		Out.append(reinterpret_cast<const char*>(&V), 8);
	}

	// Appends zeros until the size is a multiple of Alignment. A size that is already aligned gets
	// nothing.
	void PadTo(std::string& Out, size_t Alignment)
	{
		while (Out.size() % Alignment != 0)
		{
			Out.push_back('\0');
		}
	}

	// Laid out as a 4-byte total size, then a basic block of 24 bytes of fields and one 16-byte
	// sample. That makes 40 bytes of block and 44 bytes in all.
	std::string DataFormatDescriptor()
	{
		std::string Block;
		PutU32(Block, 0);                // vendor Khronos, descriptor type basic
		PutU32(Block, 2u | (40u << 16)); // version 2, block of 24 + one 16-byte sample
		PutU32(Block, DfModelAstc | (DfPrimariesBt709 << 8) | (DfTransferLinear << 16)); // straight alpha
		PutU32(Block, 3u | (3u << 8)); // texel block 4 x 4 x 1 x 1 (sizes minus one)
		PutU32(Block, 16);             // 16 bytes per block in plane 0
		PutU32(Block, 0);
		// One sample covering the whole 128-bit block, ASTC data channel, signed float.
		const uint32_t ChannelType = (DfSampleFloat | DfSampleSigned) << 24;
		PutU32(Block, 0u | (127u << 16) | ChannelType);
		PutU32(Block, 0);           // sample position
		PutU32(Block, 0xBF800000u); // lower: -1.0f
		PutU32(Block, 0x3F800000u); // upper: 1.0f
		std::string Dfd;
		// The total size counts its own 4 bytes: 4 + 40 = 44.
		PutU32(Dfd, static_cast<uint32_t>(4 + Block.size()));
		return Dfd + Block;
	}

	// One entry: a 4-byte length, then the key and the value, each ended by a NUL, padded to 4
	// bytes. Here the entry is 10 + 14 = 24 bytes, so the result is 28 bytes and needs no padding.
	std::string KeyValueData()
	{
		const std::string Key = "KTXwriter";
		const std::string Value = "Ostra ktx 1.0";
		std::string Entry = Key;
		Entry.push_back('\0');
		Entry += Value;
		Entry.push_back('\0');
		std::string Kvd;
		PutU32(Kvd, static_cast<uint32_t>(Entry.size()));
		Kvd += Entry;
		PadTo(Kvd, 4);
		return Kvd;
	}
} // namespace

bool BuildKtx2(uint32_t Width, uint32_t Height, const std::vector<uint8_t>& Blocks, int ZstdLevel, std::string& Out,
               std::string& Error)
{
	// Sized to ZSTD_compressBound, so one ZSTD_compress call fits the worst case. The string is
	// cut to the real frame size once compression succeeds.
	std::string Compressed(ZSTD_compressBound(Blocks.size()), '\0');
	const size_t Size = ZSTD_compress(Compressed.data(), Compressed.size(), Blocks.data(), Blocks.size(), ZstdLevel);
	if (ZSTD_isError(Size))
	{
		Error = std::string("Zstandard compression failed: ") + ZSTD_getErrorName(Size);
		return false;
	}
	Compressed.resize(Size);
	// The level index records the block bytes' count as the uncompressed size, not the frame's
	// size.
	BuildKtx2FromLevel(Width, Height, Compressed, Blocks.size(), Out);
	return true;
}

void BuildKtx2FromLevel(uint32_t Width, uint32_t Height, const std::string& Compressed, uint64_t UncompressedSize,
                        std::string& Out)
{
	const std::string Dfd = DataFormatDescriptor();
	const std::string Kvd = KeyValueData();
	const uint32_t DfdOffset = HeaderSize + LevelIndexSize;
	const uint32_t KvdOffset = DfdOffset + static_cast<uint32_t>(Dfd.size());
	uint64_t LevelOffset = KvdOffset + Kvd.size();
	// Rounds up to a multiple of 16 by adding 15 and clearing the low four bits. With the sizes
	// above, the key/value data ends at 104 + 44 + 28 = 176, which is already aligned; 177 would
	// become 192.
	LevelOffset = (LevelOffset + 15) & ~uint64_t(15);

	Out.assign(reinterpret_cast<const char*>(Identifier), sizeof(Identifier));
	PutU32(Out, VkFormatAstc4x4Sfloat);
	PutU32(Out, 1); // typeSize of block-compressed data
	PutU32(Out, Width);
	PutU32(Out, Height);
	PutU32(Out, 0); // pixelDepth
	PutU32(Out, 0); // layerCount
	PutU32(Out, 1); // faceCount
	PutU32(Out, 1); // levelCount
	PutU32(Out, SupercompressionZstd);
	PutU32(Out, DfdOffset);
	PutU32(Out, static_cast<uint32_t>(Dfd.size()));
	PutU32(Out, KvdOffset);
	PutU32(Out, static_cast<uint32_t>(Kvd.size()));
	PutU64(Out, 0); // no supercompression global data
	PutU64(Out, 0);
	PutU64(Out, LevelOffset);
	PutU64(Out, Compressed.size());
	PutU64(Out, UncompressedSize);
	Out += Dfd;
	Out += Kvd;
	// Fills zeros from the end of the key/value data up to LevelOffset, so the level starts
	// exactly where the index says.
	Out.resize(LevelOffset, '\0');
	Out += Compressed;
}
