/*
 * Builds scan-line EXR files in memory and edits their last chunk. Header writes attributes as
 * name, type, int32 size and value, closed by a zero byte. ZeroExr follows it with one int64 file
 * offset per 16 rows, then chunks of int32 first row, int32 size and deflated rows. LastChunkAt
 * walks that layout back, so the last-chunk functions expect files shaped like ZeroExr's, whose
 * last chunk ends the file.
 */
#include "ExrTestFiles.h"
#include <cstring>
#include <zlib.h>

namespace
{
	constexpr int32 RowsPerChunk = 16;
	constexpr int32 BytesPerPixel = 8; // four half channels

	// Appends Value's bytes in host byte order.
	template <typename T> void Put(TArray64<uint8>& Out, const T& Value)
	{
		Out.Append(reinterpret_cast<const uint8*>(&Value), sizeof(T));
	}

	void PutText(TArray64<uint8>& Out, const char* Text)
	{
		// The +1 keeps the terminating zero byte that LastChunkAt's strlen stops on.
		Out.Append(reinterpret_cast<const uint8*>(Text), int64(std::strlen(Text)) + 1);
	}

	void PutAttribute(TArray64<uint8>& Out, const char* Name, const char* Type, const TArray64<uint8>& Value)
	{
		PutText(Out, Name);
		PutText(Out, Type);
		Put(Out, int32(Value.Num()));
		Out.Append(Value);
	}

	TArray64<uint8> Header(int32 Width, int32 Height)
	{
		TArray64<uint8> Out = {0x76, 0x2F, 0x31, 0x01, 2, 0, 0, 0};
		TArray64<uint8> Channels;
		for (const char* Name : {"A", "B", "G", "R"})
		{
			PutText(Channels, Name);
			Put(Channels, int32(1)); // half
			Put(Channels, int32(0));
			Put(Channels, int32(1));
			Put(Channels, int32(1));
		}
		Channels.Add(0);
		PutAttribute(Out, "channels", "chlist", Channels);
		PutAttribute(Out, "compression", "compression", {3});
		TArray64<uint8> Window;
		Put(Window, int32(0));
		Put(Window, int32(0));
		Put(Window, Width - 1);
		Put(Window, Height - 1);
		PutAttribute(Out, "dataWindow", "box2i", Window);
		PutAttribute(Out, "displayWindow", "box2i", Window);
		PutAttribute(Out, "lineOrder", "lineOrder", {0});
		TArray64<uint8> One;
		Put(One, 1.0f);
		PutAttribute(Out, "pixelAspectRatio", "float", One);
		TArray64<uint8> Centre;
		Put(Centre, 0.0f);
		Put(Centre, 0.0f);
		PutAttribute(Out, "screenWindowCenter", "v2f", Centre);
		PutAttribute(Out, "screenWindowWidth", "float", One);
		Out.Add(0);
		return Out;
	}

	/** Rows of zero pixels as ZIP stores them: split, then coded as differences (a zero first, 128 after). */
	TArray<uint8> DeflatedZeroRows(int32 Width, int32 Rows)
	{
		// For Width 8192 and 16 rows: 8192 * 16 * 8 = 1,048,576 bytes, all but the first equal.
		const uLong RawSize = uLong(Width) * uLong(Rows) * BytesPerPixel;
		TArray<uint8> Raw;
		Raw.Init(128, int32(RawSize));
		Raw[0] = 0;
		uLongf Size = compressBound(RawSize);
		TArray<uint8> Out;
		Out.SetNumUninitialized(int32(Size));
		check(compress2(Out.GetData(), &Size, Raw.GetData(), RawSize, 9) == Z_OK);
		Out.SetNum(int32(Size));
		return Out;
	}

	int32 ReadInt32(const uint8* At)
	{
		int32 Value;
		std::memcpy(&Value, At, 4);
		return Value;
	}

	/** Where the last chunk starts: after the header, the offset table holds one entry per 16 rows. */
	int64 LastChunkAt(const TArray64<uint8>& File)
	{
		int64 At = 8;
		int32 Height = 0;
		while (File[At] != 0)
		{
			const char* Name = reinterpret_cast<const char*>(File.GetData() + At);
			At += int64(std::strlen(Name)) + 1;
			At += int64(std::strlen(reinterpret_cast<const char*>(File.GetData() + At))) + 1;
			const int32 Size = ReadInt32(File.GetData() + At);
			At += 4;
			if (std::strcmp(Name, "dataWindow") == 0)
			{
				// Header wrote 0, 0, Width - 1, Height - 1, so the int32 at +12 minus the one at
				// +4, plus one, is the row count.
				Height = ReadInt32(File.GetData() + At + 12) - ReadInt32(File.GetData() + At + 4) + 1;
			}
			At += Size;
		}
		const int64 Chunks = (Height + RowsPerChunk - 1) / RowsPerChunk;
		int64 Offset;
		// At sits on the header's closing zero byte; +1 skips it, and entry Chunks - 1 of the
		// 8-byte table is the last chunk's offset.
		std::memcpy(&Offset, File.GetData() + At + 1 + (Chunks - 1) * 8, 8);
		return Offset;
	}
} // namespace

TArray64<uint8> HostExrTestFiles::ZeroExr(int32 Width, int32 Height)
{
	TArray64<uint8> File = Header(Width, Height);
	const int32 Chunks = (Height + RowsPerChunk - 1) / RowsPerChunk;
	const TArray<uint8> Whole = DeflatedZeroRows(Width, RowsPerChunk);
	// For Height 11585: 725 chunks, and 11585 - 724 * 16 = 1 row in the last.
	const int32 LastRows = Height - (Chunks - 1) * RowsPerChunk;
	const TArray<uint8> Last = LastRows == RowsPerChunk ? Whole : DeflatedZeroRows(Width, LastRows);
	// The first chunk starts right after the table; each entry adds 8 bytes of chunk header plus
	// that chunk's data.
	int64 Offset = File.Num() + int64(Chunks) * 8;
	for (int32 Chunk = 0; Chunk < Chunks; ++Chunk)
	{
		Put(File, Offset);
		Offset += 8 + (Chunk + 1 < Chunks ? Whole : Last).Num();
	}
	for (int32 Chunk = 0; Chunk < Chunks; ++Chunk)
	{
		const TArray<uint8>& Data = Chunk + 1 < Chunks ? Whole : Last;
		Put(File, int32(Chunk * RowsPerChunk));
		Put(File, int32(Data.Num()));
		File.Append(Data.GetData(), Data.Num());
	}
	return File;
}

TArray<uint8> HostExrTestFiles::LastChunkData(const TArray64<uint8>& File)
{
	const int64 At = LastChunkAt(File);
	const int32 Size = ReadInt32(File.GetData() + At + 4);
	return TArray<uint8>(File.GetData() + At + 8, Size);
}

TArray64<uint8> HostExrTestFiles::WithLastChunkData(const TArray64<uint8>& File, const TArray<uint8>& Data)
{
	const int64 At = LastChunkAt(File);
	// Keeps the last chunk's first-row int32 and replaces its size and data; its start does not
	// move, so the offset table stays valid.
	TArray64<uint8> Out(File.GetData(), At + 4);
	Put(Out, int32(Data.Num()));
	Out.Append(Data.GetData(), Data.Num());
	return Out;
}

TArray<uint8> HostExrTestFiles::StoredZlib(const TArray<uint8>& Bytes)
{
	TArray<uint8> Out = {0x78, 0x01};
	int32 At = 0;
	// A do-while, so empty input still gets one final block of length 0.
	do
	{
		const int32 Length = FMath::Min(Bytes.Num() - At, 65535);
		const bool bLast = At + Length == Bytes.Num();
		Out.Add(bLast ? 1 : 0);
		Out.Add(uint8(Length));
		Out.Add(uint8(Length >> 8));
		// Each stored block carries its length and that length's ones' complement, low byte first.
		Out.Add(uint8(~Length));
		Out.Add(uint8(~Length >> 8));
		Out.Append(Bytes.GetData() + At, Length);
		At += Length;
	} while (At < Bytes.Num());
	const uLong Adler = adler32(adler32(0, nullptr, 0), Bytes.GetData(), uInt(Bytes.Num()));
	// The Adler-32 of the input closes the stream, high byte first.
	for (int32 Shift = 24; Shift >= 0; Shift -= 8)
	{
		Out.Add(uint8(Adler >> Shift));
	}
	return Out;
}
