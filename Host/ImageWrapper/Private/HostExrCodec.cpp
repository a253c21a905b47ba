#include "HostImageCodecs.h"
#include <algorithm>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <vector>

namespace
{
	// Scan-line EXR with ZIP compression, as the engine writes an image at its default quality: chunks of 16
	// rows, each row holding its channels one after the other in name order (A, B, G, R), the chunk's bytes
	// split into even and odd halves, delta-coded and deflated (zlib format) at level 4, the EXR library's
	// default, with the same whole-buffer compressor that library uses.
	constexpr int32 ZipRowsPerChunk = 16;
	constexpr int ZipLevel = 4;

	struct FCompressorFree
	{
		void operator()(libdeflate_compressor* Compressor) const { libdeflate_free_compressor(Compressor); }
	};

	/** One compressor per thread, kept between images: setting one up costs about as much as a small chunk. */
	libdeflate_compressor* ZipCompressor()
	{
		thread_local std::unique_ptr<libdeflate_compressor, FCompressorFree> Compressor(
		    libdeflate_alloc_compressor(ZipLevel));
		return Compressor.get();
	}

	template <typename T> void ExrPut(std::vector<uint8>& Out, const T& Value)
	{
		const uint8* Bytes = reinterpret_cast<const uint8*>(&Value);
		Out.insert(Out.end(), Bytes, Bytes + sizeof(T));
	}

	void ExrText(std::vector<uint8>& Out, const char* Text)
	{
		Out.insert(Out.end(), Text, Text + std::strlen(Text) + 1);
	}

	void ExrAttribute(std::vector<uint8>& Out, const char* Name, const char* Type, const std::vector<uint8>& Value)
	{
		ExrText(Out, Name);
		ExrText(Out, Type);
		ExrPut(Out, int32(Value.size()));
		Out.insert(Out.end(), Value.begin(), Value.end());
	}

	template <typename... T> std::vector<uint8> ExrBytes(const T&... Values)
	{
		std::vector<uint8> Out;
		(ExrPut(Out, Values), ...);
		return Out;
	}

	std::vector<uint8> ExrHeader(int32 Width, int32 Height, int32 PixelType)
	{
		std::vector<uint8> Out = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0};
		std::vector<uint8> Channels;
		for (const char* Name : {"A", "B", "G", "R"})
		{
			ExrText(Channels, Name);
			ExrPut(Channels, PixelType);
			ExrPut(Channels, int32(0)); // not perceptually linear, three reserved bytes
			ExrPut(Channels, int32(1));
			ExrPut(Channels, int32(1));
		}
		Channels.push_back(0);
		ExrAttribute(Out, "channels", "chlist", Channels);
		ExrAttribute(Out, "compression", "compression", {3});
		const std::vector<uint8> Window = ExrBytes(int32(0), int32(0), Width - 1, Height - 1);
		ExrAttribute(Out, "dataWindow", "box2i", Window);
		ExrAttribute(Out, "displayWindow", "box2i", Window);
		ExrAttribute(Out, "lineOrder", "lineOrder", {0});
		ExrAttribute(Out, "pixelAspectRatio", "float", ExrBytes(1.0f));
		ExrAttribute(Out, "screenWindowCenter", "v2f", ExrBytes(0.0f, 0.0f));
		ExrAttribute(Out, "screenWindowWidth", "float", ExrBytes(1.0f));
		Out.push_back(0);
		return Out;
	}
} // namespace

namespace
{
	/**
	 * The same bytes as the ZIP predictor takes them: those at even places of the stored rows first, then those
	 * at odd places. Every value has an even number of bytes, so each byte's place within its value decides
	 * its half, and both halves are gathered straight from the pixels.
	 */
	template <size_t ChannelBytes>
	void SplitChunkRows(const uint8* Pixels, int32 Width, int32 FirstRow, int32 Rows, uint8* __restrict Even,
	                    uint8* __restrict Odd)
	{
		static_assert(ChannelBytes % 2 == 0, "values of an even number of bytes");
		constexpr size_t PixelBytes = 4 * ChannelBytes;
		for (int32 Row = FirstRow; Row < FirstRow + Rows; ++Row)
		{
			const uint8* Source = Pixels + size_t(Row) * Width * PixelBytes;
			for (const int Channel : {3, 2, 1, 0})
			{
				const uint8* From = Source + Channel * ChannelBytes;
				for (int32 X = 0; X < Width; ++X)
				{
					const uint8* Value = From + size_t(X) * PixelBytes;
					for (size_t Byte = 0; Byte < ChannelBytes; Byte += 2)
					{
						*Even++ = Value[Byte];
						*Odd++ = Value[Byte + 1];
					}
				}
			}
		}
	}

	/** The rows as stored uncompressed, from their even and odd halves. */
	void Interleave(const uint8* Even, const uint8* Odd, size_t Size, uint8* Out)
	{
		for (size_t i = 0; i < Size; i += 2)
		{
			Out[i] = *Even++;
			Out[i + 1] = *Odd++;
		}
	}

	/** Each byte after the first as the difference from the one before it, plus 128. */
	void DeltaCode(const uint8* __restrict In, uint8* __restrict Out, size_t Size)
	{
		if (Size == 0)
		{
			return;
		}
		Out[0] = In[0];
		for (size_t i = 1; i < Size; ++i)
		{
			Out[i] = uint8(In[i] - In[i - 1] + 128);
		}
	}
} // namespace

bool HostImageCodecs::EncodeExr(const FImageView& Image, TArray64<uint8>& OutData)
{
	OutData.Empty();
	const bool bHalf = Image.Format == ERawImageFormat::RGBA16F;
	check(bHalf || Image.Format == ERawImageFormat::RGBA32F);
	if (Image.SizeX <= 0 || Image.SizeY <= 0)
	{
		return false;
	}
	const int32 Width = Image.SizeX;
	const int32 Height = Image.SizeY;
	const size_t PixelBytes = bHalf ? 8 : 16;
	const uint8* Pixels = static_cast<const uint8*>(Image.RawData);

	const std::vector<uint8> Header = ExrHeader(Width, Height, bHalf ? 1 : 2);
	const int32 Chunks = (Height + ZipRowsPerChunk - 1) / ZipRowsPerChunk;
	const size_t TableAt = Header.size();
	const size_t MaxRaw = size_t(ZipRowsPerChunk) * Width * PixelBytes;
	libdeflate_compressor* Compressor = ZipCompressor();
	if (!Compressor)
	{
		return false;
	}
	// Room for every chunk's largest form, left unfilled: the file is written in place and never moves, and
	// only the pages it uses are touched.
	const size_t Capacity =
	    TableAt + size_t(Chunks) * (8 + 8 + std::max(MaxRaw, libdeflate_zlib_compress_bound(Compressor, MaxRaw)));
	const std::unique_ptr<uint8[]> File(new uint8[Capacity]);
	std::memcpy(File.get(), Header.data(), TableAt);
	size_t End = TableAt + size_t(Chunks) * 8;
	std::vector<uint8> Split(MaxRaw);
	std::vector<uint8> Coded(MaxRaw);
	for (int32 Chunk = 0; Chunk < Chunks; ++Chunk)
	{
		const int32 FirstRow = Chunk * ZipRowsPerChunk;
		const int32 Rows = std::min(ZipRowsPerChunk, Height - FirstRow);
		const size_t RawSize = size_t(Rows) * Width * PixelBytes;
		uint8* Even = Split.data();
		uint8* Odd = Split.data() + RawSize / 2;
		if (bHalf)
		{
			SplitChunkRows<2>(Pixels, Width, FirstRow, Rows, Even, Odd);
		}
		else
		{
			SplitChunkRows<4>(Pixels, Width, FirstRow, Rows, Even, Odd);
		}
		DeltaCode(Split.data(), Coded.data(), RawSize);

		const uint64 Offset = End;
		std::memcpy(File.get() + TableAt + size_t(Chunk) * 8, &Offset, 8);
		const int32 Row = FirstRow;
		std::memcpy(File.get() + End, &Row, 4);
		uint8* Data = File.get() + End + 8;
		const size_t DeflatedSize =
		    libdeflate_zlib_compress(Compressor, Coded.data(), RawSize, Data, Capacity - End - 8);
		int32 Stored = int32(DeflatedSize);
		if (DeflatedSize == 0 || DeflatedSize >= RawSize)
		{
			// A chunk that does not shrink is stored as it is.
			Interleave(Even, Odd, RawSize, Data);
			Stored = int32(RawSize);
		}
		std::memcpy(File.get() + End + 4, &Stored, 4);
		End += 8 + size_t(Stored);
	}
	OutData.SetNumUninitialized(int64(End));
	std::memcpy(OutData.GetData(), File.get(), End);
	return true;
}
