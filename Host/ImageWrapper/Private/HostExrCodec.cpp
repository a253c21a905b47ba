#include "HostImageCodecs.h"
#include <ExrGuard.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <string>
#include <tinyexr.h>
#include <vector>

namespace
{
	/** What Host decodes: every layout tinyexr decodes (PIZ too, as the engine does), up to the sizes its RGBA
	 * loader can index (an int per float) and allocate. */
	ostra::ExrLimits DecodableExr()
	{
		ostra::ExrLimits Limits;
		Limits.MaxSide = 1024 * 8192; // tinyexr's own limit
		Limits.MaxPixels = uint64(INT32_MAX) / 4;
		Limits.MaxDecodedBytes = uint64(16) << 30;
		Limits.bAllowPiz = true;
		return Limits;
	}

	/**
	 * Whether tinyexr's RGBA loader takes the file's channels: one channel, or R, G and B. It keeps the decoded
	 * pixels of any other file when it refuses it, so such a file is refused here first.
	 */
	bool HasLoadableChannels(const uint8* Data, size_t Size)
	{
		EXRVersion Version;
		if (ParseEXRVersionFromMemory(&Version, Data, Size) != TINYEXR_SUCCESS)
		{
			return false;
		}
		EXRHeader Header;
		InitEXRHeader(&Header);
		const char* Error = nullptr;
		bool bLoadable = false;
		if (ParseEXRHeaderFromMemory(&Header, &Version, Data, Size, &Error) == TINYEXR_SUCCESS)
		{
			const auto Has = [&Header](const char* Name)
			{
				for (int Channel = 0; Channel < Header.num_channels; ++Channel)
				{
					if (std::strcmp(Header.channels[Channel].name, Name) == 0)
					{
						return true;
					}
				}
				return false;
			};
			bLoadable = Header.num_channels == 1 || (Has("R") && Has("G") && Has("B"));
		}
		else if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		FreeEXRHeader(&Header);
		return bLoadable;
	}
} // namespace

bool HostImageCodecs::DecodeExr(const uint8* Data, int64 Size, FImage& OutImage)
{
	if (Size < 4 || Data[0] != 0x76 || Data[1] != 0x2F || Data[2] != 0x31 || Data[3] != 0x01)
	{
		return false;
	}
	// Thumbnails and note images come from the service: tinyexr would stop the editor on some malformed
	// headers, where the engine's reader refuses them.
	std::string Reason;
	if (!ostra::CheckExrForDecode(Data, size_t(Size), DecodableExr(), Reason) ||
	    !HasLoadableChannels(Data, size_t(Size)))
	{
		return false;
	}
	float* Rgba = nullptr;
	int Width = 0, Height = 0;
	const char* Error = nullptr;
	if (LoadEXRFromMemory(&Rgba, &Width, &Height, Data, size_t(Size), &Error) != TINYEXR_SUCCESS)
	{
		if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		return false;
	}
	OutImage.Init(Width, Height, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
	std::memcpy(OutImage.RawData.GetData(), Rgba, size_t(OutImage.RawData.Num()));
	std::free(Rgba);
	return true;
}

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
	const size_t ChannelBytes = bHalf ? 2 : 4;
	const size_t PixelBytes = 4 * ChannelBytes;
	const int SourceChannel[4] = {3, 2, 1, 0};
	const uint8* Pixels = static_cast<const uint8*>(Image.RawData);

	std::vector<uint8> File = ExrHeader(Width, Height, bHalf ? 1 : 2);
	const int32 Chunks = (Height + ZipRowsPerChunk - 1) / ZipRowsPerChunk;
	const size_t TableAt = File.size();
	File.resize(TableAt + size_t(Chunks) * 8);

	const size_t MaxRaw = size_t(ZipRowsPerChunk) * Width * PixelBytes;
	std::vector<uint8> Raw(MaxRaw);
	std::vector<uint8> Coded(MaxRaw);
	libdeflate_compressor* Compressor = ZipCompressor();
	if (!Compressor)
	{
		return false;
	}
	std::vector<uint8> Deflated(libdeflate_zlib_compress_bound(Compressor, MaxRaw));
	for (int32 Chunk = 0; Chunk < Chunks; ++Chunk)
	{
		const int32 FirstRow = Chunk * ZipRowsPerChunk;
		const int32 Rows = std::min(ZipRowsPerChunk, Height - FirstRow);
		uint8* Write = Raw.data();
		for (int32 Row = FirstRow; Row < FirstRow + Rows; ++Row)
		{
			const uint8* Source = Pixels + size_t(Row) * Width * PixelBytes;
			for (const int Channel : SourceChannel)
			{
				for (int32 X = 0; X < Width; ++X, Write += ChannelBytes)
				{
					std::memcpy(Write, Source + X * PixelBytes + Channel * ChannelBytes, ChannelBytes);
				}
			}
		}
		const size_t RawSize = size_t(Write - Raw.data());

		// Even bytes first, then odd ones, each the difference from the one before it plus 128.
		uint8* Even = Coded.data();
		uint8* Odd = Coded.data() + (RawSize + 1) / 2;
		for (size_t i = 0; i < RawSize; i += 2)
		{
			*Even++ = Raw[i];
			if (i + 1 < RawSize)
			{
				*Odd++ = Raw[i + 1];
			}
		}
		for (size_t i = RawSize - 1; i > 0; --i)
		{
			Coded[i] = uint8(int(Coded[i]) - int(Coded[i - 1]) + 128);
		}
		const size_t DeflatedSize =
		    libdeflate_zlib_compress(Compressor, Coded.data(), RawSize, Deflated.data(), Deflated.size());
		const bool bDeflated = DeflatedSize != 0 && DeflatedSize < RawSize;

		// A chunk that does not shrink is stored as it is.
		const uint64 Offset = File.size();
		std::memcpy(File.data() + TableAt + size_t(Chunk) * 8, &Offset, 8);
		ExrPut(File, FirstRow);
		ExrPut(File, int32(bDeflated ? DeflatedSize : RawSize));
		const uint8* Data = bDeflated ? Deflated.data() : Raw.data();
		File.insert(File.end(), Data, Data + (bDeflated ? DeflatedSize : RawSize));
	}
	OutData.SetNumUninitialized(int64(File.size()));
	std::memcpy(OutData.GetData(), File.data(), File.size());
	return true;
}
