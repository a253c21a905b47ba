#include "ExrGuard.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

namespace ostra
{
	namespace
	{
		enum Compression : uint8_t
		{
			CompressionNone = 0,
			CompressionRle = 1,
			CompressionZips = 2,
			CompressionZip = 3,
			CompressionPiz = 4,
		};
		enum LevelMode : uint8_t
		{
			OneLevel = 0,
			MipmapLevels = 1,
			RipmapLevels = 2,
		};
		constexpr uint8_t PixelTypeHalf = 1;
		constexpr uint8_t PixelTypeFloat = 2;

		// tinyexr reads at most 1024 attributes and takes whatever follows them for the offset table.
		constexpr size_t MaxAttributes = 1023;
		// Beyond this a side's tile count times the tile size overflows tinyexr's int arithmetic.
		constexpr int64_t MaxTileSide = int64_t(1) << 16;
		// Level sizes are computed with 1 << level in an int.
		constexpr int64_t MaxDataSide = int64_t(1) << 30;
		constexpr size_t ScanlineChunkHeader = 8; // first row, data size
		constexpr size_t TileChunkHeader = 20;    // tile x and y, level x and y, data size
		// What one small allocation costs besides its bytes, so that a million tiny tiles count too.
		constexpr uint64_t AllocationCost = 64;
		// Longest attribute or channel name quoted in an error.
		constexpr size_t QuotedLength = 64;

		/** The attributes tinyexr interprets, with the type and, where fixed, the size each must have. */
		struct KnownAttribute
		{
			const char* Name;
			const char* Type;
			uint32_t Size; // 0: any
		};
		constexpr KnownAttribute KnownAttributes[] = {
		    {"channels", "chlist", 0},
		    {"compression", "compression", 1},
		    {"dataWindow", "box2i", 16},
		    {"displayWindow", "box2i", 16},
		    {"lineOrder", "lineOrder", 1},
		    {"pixelAspectRatio", "float", 4},
		    {"screenWindowCenter", "v2f", 8},
		    {"screenWindowWidth", "float", 4},
		    {"tiles", "tiledesc", 9},
		    {"chunkCount", "int", 4},
		    {"type", "string", 0},
		    {"name", "string", 0},
		};
		constexpr const char* RequiredAttributes[] = {"channels",           "compression",      "dataWindow",
		                                              "displayWindow",      "lineOrder",        "pixelAspectRatio",
		                                              "screenWindowCenter", "screenWindowWidth"};

		struct Attribute
		{
			std::string Name;
			std::string Type;
			const uint8_t* Value = nullptr;
			uint32_t Size = 0;
		};

		uint32_t ReadU32(const uint8_t* P)
		{
			return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
		}

		int32_t ReadI32(const uint8_t* P)
		{
			const uint32_t Bits = ReadU32(P);
			int32_t Value;
			std::memcpy(&Value, &Bits, 4);
			return Value;
		}

		uint64_t ReadU64(const uint8_t* P)
		{
			return uint64_t(ReadU32(P)) | uint64_t(ReadU32(P + 4)) << 32;
		}

		uint16_t ReadU16(const uint8_t* P)
		{
			return uint16_t(P[0] | P[1] << 8);
		}

		/** Products and sums that stop at the largest value instead of wrapping. */
		uint64_t Times(uint64_t A, uint64_t B)
		{
			return (A != 0 && B > std::numeric_limits<uint64_t>::max() / A) ? std::numeric_limits<uint64_t>::max()
			                                                                : A * B;
		}
		uint64_t Plus(uint64_t A, uint64_t B)
		{
			return B > std::numeric_limits<uint64_t>::max() - A ? std::numeric_limits<uint64_t>::max() : A + B;
		}

		std::string Quoted(const std::string& Text)
		{
			return "'" + (Text.size() > QuotedLength ? Text.substr(0, QuotedLength) + "..." : Text) + "'";
		}

		/** A zero-terminated text at At, which moves past it; false when the file ends first. */
		bool ReadText(const uint8_t* Data, size_t Size, size_t& At, std::string& Out)
		{
			const void* End = At < Size ? std::memchr(Data + At, 0, Size - At) : nullptr;
			if (!End)
			{
				return false;
			}
			const size_t Length = static_cast<const uint8_t*>(End) - (Data + At);
			Out.assign(reinterpret_cast<const char*>(Data + At), Length);
			At += Length + 1;
			return true;
		}

		/** Every attribute up to the end of the header, and where the offset table starts. */
		bool ReadAttributes(const uint8_t* Data, size_t Size, std::vector<Attribute>& Out, size_t& HeaderEnd,
		                    std::string& Error)
		{
			size_t At = 8; // magic number and version field
			for (;;)
			{
				if (At >= Size)
				{
					Error = "invalid EXR header: it has no end";
					return false;
				}
				if (Data[At] == 0)
				{
					HeaderEnd = At + 1;
					return true;
				}
				if (Out.size() == MaxAttributes)
				{
					Error = "invalid EXR header: more than " + std::to_string(MaxAttributes) + " attributes";
					return false;
				}
				Attribute Read;
				if (!ReadText(Data, Size, At, Read.Name) || !ReadText(Data, Size, At, Read.Type) || Size - At < 4)
				{
					Error = "invalid EXR header: truncated attribute";
					return false;
				}
				Read.Size = ReadU32(Data + At);
				At += 4;
				if (Read.Size > Size - At)
				{
					Error = "invalid EXR header: " + Quoted(Read.Name) + " runs past the end of the file";
					return false;
				}
				Read.Value = Data + At;
				At += Read.Size;
				Out.push_back(std::move(Read));
			}
		}

		const Attribute* Find(const std::vector<Attribute>& Attributes, const char* Name)
		{
			for (const Attribute& Each : Attributes)
			{
				if (Each.Name == Name)
				{
					return &Each;
				}
			}
			return nullptr;
		}

		/** Names, types and sizes: tinyexr copies fixed-size values without looking at their size. */
		bool CheckAttributeShapes(const std::vector<Attribute>& Attributes, std::string& Error)
		{
			std::set<std::string> Seen;
			for (const Attribute& Each : Attributes)
			{
				if (!Seen.insert(Each.Name).second)
				{
					Error = "invalid EXR header: repeated attribute " + Quoted(Each.Name);
					return false;
				}
				if (Each.Size == 0 && Each.Type != "string")
				{
					Error = "invalid EXR header: empty attribute " + Quoted(Each.Name);
					return false;
				}
				for (const KnownAttribute& Known : KnownAttributes)
				{
					if (Each.Name != Known.Name)
					{
						continue;
					}
					if (Each.Type != Known.Type)
					{
						Error = "invalid EXR header: " + Quoted(Each.Name) + " is not of type '" + Known.Type + "'";
						return false;
					}
					if (Known.Size != 0 && Each.Size != Known.Size)
					{
						Error = "invalid EXR header: " + Quoted(Each.Name) + " is " + std::to_string(Each.Size) +
						        " bytes, not " + std::to_string(Known.Size);
						return false;
					}
				}
			}
			for (const char* Name : RequiredAttributes)
			{
				if (!Find(Attributes, Name))
				{
					Error = std::string("invalid EXR header: no '") + Name + "'";
					return false;
				}
			}
			return true;
		}

		struct ChannelList
		{
			uint64_t Count = 0;
			uint64_t FileBytesPerPixel = 0; // as stored: 2 for half, 4 for the others
		};

		/** name\0, pixel type, linear flag and three reserved bytes, x and y sampling; a 0 ends the list. */
		bool ReadChannels(const Attribute& List, ChannelList& Out, std::string& Error)
		{
			const uint8_t* At = List.Value;
			const uint8_t* End = List.Value + List.Size;
			while (At < End && *At != 0)
			{
				const void* NameEnd = std::memchr(At, 0, size_t(End - At));
				const std::string Name(reinterpret_cast<const char*>(At),
				                       NameEnd ? static_cast<const uint8_t*>(NameEnd) - At : End - At);
				if (!NameEnd || End - (static_cast<const uint8_t*>(NameEnd) + 1) < 16)
				{
					Error = "invalid EXR header: truncated channel " + Quoted(Name);
					return false;
				}
				const uint8_t* Fields = static_cast<const uint8_t*>(NameEnd) + 1;
				const int32_t PixelType = ReadI32(Fields);
				// The decoders stop the program on any other pixel type.
				if (PixelType < 0 || PixelType > PixelTypeFloat)
				{
					Error = "unsupported EXR pixel type " + std::to_string(PixelType) + " in channel " + Quoted(Name);
					return false;
				}
				// tinyexr reads every channel at full resolution whatever its sampling says.
				if (ReadI32(Fields + 8) != 1 || ReadI32(Fields + 12) != 1)
				{
					Error = "unsupported EXR channel sampling in " + Quoted(Name);
					return false;
				}
				++Out.Count;
				Out.FileBytesPerPixel += PixelType == PixelTypeHalf ? 2 : 4;
				At = Fields + 16;
			}
			if (At == End)
			{
				Error = "invalid EXR header: the channel list has no end";
				return false;
			}
			if (At + 1 != End)
			{
				Error = "invalid EXR header: bytes after the end of the channel list";
				return false;
			}
			if (Out.Count == 0)
			{
				Error = "the EXR has no channels";
				return false;
			}
			return true;
		}

		int RoundLog2(int64_t Value, bool bRoundUp)
		{
			int Log = 0;
			while ((int64_t(1) << (Log + 1)) <= Value)
			{
				++Log;
			}
			return (bRoundUp && (int64_t(1) << Log) < Value) ? Log + 1 : Log;
		}

		int64_t LevelSize(int64_t TopSize, int Level, bool bRoundUp)
		{
			int64_t Size = TopSize >> Level;
			if (bRoundUp && (Size << Level) < TopSize)
			{
				++Size;
			}
			return std::max<int64_t>(Size, 1);
		}

		/** The tile grid of each level along one axis, as tinyexr lays out its offset table. */
		struct TileAxis
		{
			std::vector<int64_t> LevelSizes;
			std::vector<int64_t> TileCounts;
		};

		TileAxis MakeTileAxis(int64_t TopSize, int Levels, int64_t TileSize, bool bRoundUp)
		{
			TileAxis Axis;
			for (int Level = 0; Level < Levels; ++Level)
			{
				const int64_t Size = LevelSize(TopSize, Level, bRoundUp);
				Axis.LevelSizes.push_back(Size);
				Axis.TileCounts.push_back((Size + TileSize - 1) / TileSize);
			}
			return Axis;
		}

		/** One chunk as the offset table must place it. */
		struct ExpectedChunk
		{
			int64_t FirstRow = 0; // scan lines
			int64_t TileX = 0, TileY = 0, LevelX = 0, LevelY = 0;
			int64_t Width = 0, Rows = 0; // pixels it decodes to
		};

		/** The preamble tinyexr's PIZ decoder reads without looking at the chunk's size. */
		bool CheckPizPreamble(const uint8_t* Chunk, uint64_t Length, uint64_t RawBytes)
		{
			if (Length == RawBytes)
			{
				return true; // stored as it is
			}
			if (Length < 4)
			{
				return false;
			}
			const uint16_t MinNonZero = ReadU16(Chunk);
			const uint16_t MaxNonZero = ReadU16(Chunk + 2);
			uint64_t At = 4;
			if (MaxNonZero >= 8192)
			{
				return true; // refused by the decoder itself
			}
			if (MinNonZero <= MaxNonZero)
			{
				At += uint64_t(MaxNonZero - MinNonZero) + 1;
			}
			if (Length - std::min(Length, At) < 4)
			{
				return false;
			}
			const int32_t Compressed = ReadI32(Chunk + At);
			At += 4;
			// The Huffman stream starts with five 32-bit fields.
			return Compressed >= 20 && uint64_t(Compressed) <= Length - At;
		}

		struct Layout
		{
			bool bTiled = false;
			uint8_t Compression = 0;
			ChannelList Channels;
			int64_t MinY = 0;
			int64_t Width = 0, Height = 0;
			int64_t RowsPerChunk = 1;
			int64_t TileWidth = 0, TileHeight = 0;
			uint8_t LevelMode = OneLevel;
			TileAxis X, Y;
		};

		/** Calls Visit with every chunk in offset table order, until it returns false. */
		template <typename VisitChunk> bool ForEachChunk(const Layout& File, const VisitChunk& Visit)
		{
			ExpectedChunk Chunk;
			if (!File.bTiled)
			{
				for (int64_t Row = 0; Row < File.Height; Row += File.RowsPerChunk)
				{
					Chunk.FirstRow = File.MinY + Row;
					Chunk.Width = File.Width;
					Chunk.Rows = std::min(File.RowsPerChunk, File.Height - Row);
					if (!Visit(Chunk))
					{
						return false;
					}
				}
				return true;
			}
			const auto VisitLevel = [&](size_t LevelX, size_t LevelY)
			{
				Chunk.LevelX = int64_t(LevelX);
				Chunk.LevelY = int64_t(LevelY);
				for (Chunk.TileY = 0; Chunk.TileY < File.Y.TileCounts[LevelY]; ++Chunk.TileY)
				{
					for (Chunk.TileX = 0; Chunk.TileX < File.X.TileCounts[LevelX]; ++Chunk.TileX)
					{
						Chunk.Width =
						    std::min(File.TileWidth, File.X.LevelSizes[LevelX] - Chunk.TileX * File.TileWidth);
						Chunk.Rows =
						    std::min(File.TileHeight, File.Y.LevelSizes[LevelY] - Chunk.TileY * File.TileHeight);
						if (!Visit(Chunk))
						{
							return false;
						}
					}
				}
				return true;
			};
			if (File.LevelMode != RipmapLevels)
			{
				for (size_t Level = 0; Level < File.X.TileCounts.size(); ++Level)
				{
					if (!VisitLevel(Level, Level))
					{
						return false;
					}
				}
				return true;
			}
			for (size_t LevelY = 0; LevelY < File.Y.TileCounts.size(); ++LevelY)
			{
				for (size_t LevelX = 0; LevelX < File.X.TileCounts.size(); ++LevelX)
				{
					if (!VisitLevel(LevelX, LevelY))
					{
						return false;
					}
				}
			}
			return true;
		}

		/** Chunks of every level and what tinyexr allocates for them before decoding any. */
		void CountChunks(const Layout& File, uint64_t& Chunks, uint64_t& DecodedBytes)
		{
			const uint64_t Channels = File.Channels.Count;
			if (!File.bTiled)
			{
				Chunks = uint64_t((File.Height + File.RowsPerChunk - 1) / File.RowsPerChunk);
				DecodedBytes =
				    Times(Channels, Plus(Times(uint64_t(File.Width) * uint64_t(File.Height), 4), AllocationCost));
				return;
			}
			const uint64_t PerTile =
			    Plus(Times(Channels, Plus(uint64_t(File.TileWidth) * uint64_t(File.TileHeight) * 4, AllocationCost)),
			         2 * AllocationCost);
			uint64_t Tiles = 0;
			if (File.LevelMode == RipmapLevels)
			{
				for (const int64_t Rows : File.Y.TileCounts)
				{
					for (const int64_t Columns : File.X.TileCounts)
					{
						Tiles = Plus(Tiles, uint64_t(Rows) * uint64_t(Columns));
					}
				}
			}
			else
			{
				for (size_t Level = 0; Level < File.X.TileCounts.size(); ++Level)
				{
					Tiles = Plus(Tiles, uint64_t(File.X.TileCounts[Level]) * uint64_t(File.Y.TileCounts[Level]));
				}
			}
			Chunks = Tiles;
			DecodedBytes = Times(Tiles, PerTile);
		}

		bool ReadLayout(const std::vector<Attribute>& Attributes, bool bTiledFile, const ExrLimits& Limits,
		                Layout& File, std::string& Error)
		{
			File.bTiled = bTiledFile;
			File.Compression = Find(Attributes, "compression")->Value[0];
			const bool bKnownCompression =
			    File.Compression <= CompressionZip || (File.Compression == CompressionPiz && Limits.bAllowPiz);
			if (!bKnownCompression)
			{
				Error = "unsupported EXR compression " + std::to_string(File.Compression);
				return false;
			}
			File.RowsPerChunk = File.Compression == CompressionZip ? 16 : (File.Compression == CompressionPiz ? 32 : 1);
			const uint8_t LineOrder = Find(Attributes, "lineOrder")->Value[0];
			if (LineOrder > 2)
			{
				Error = "unsupported EXR line order " + std::to_string(LineOrder);
				return false;
			}
			if (!ReadChannels(*Find(Attributes, "channels"), File.Channels, Error))
			{
				return false;
			}

			const uint8_t* Window = Find(Attributes, "dataWindow")->Value;
			const int64_t MinX = ReadI32(Window);
			File.MinY = ReadI32(Window + 4);
			File.Width = int64_t(ReadI32(Window + 8)) - MinX + 1;
			File.Height = int64_t(ReadI32(Window + 12)) - File.MinY + 1;
			if (File.Width < 1 || File.Height < 1)
			{
				Error = "invalid EXR header: empty data window";
				return false;
			}
			const int64_t MaxSide = std::min(Limits.MaxSide, MaxDataSide);
			if (File.Width > MaxSide || File.Height > MaxSide)
			{
				Error = "image is " + std::to_string(File.Width) + " x " + std::to_string(File.Height) +
				        " px, larger than " + std::to_string(MaxSide) + " px a side";
				return false;
			}
			if (uint64_t(File.Width) * uint64_t(File.Height) > Limits.MaxPixels)
			{
				Error = "image is " + std::to_string(File.Width) + " x " + std::to_string(File.Height) +
				        " px, more than " + std::to_string(Limits.MaxPixels) + " px";
				return false;
			}

			const Attribute* Tiles = Find(Attributes, "tiles");
			if (bTiledFile != (Tiles != nullptr))
			{
				Error = bTiledFile ? "invalid EXR header: a tiled file without 'tiles'"
				                   : "invalid EXR header: a scan-line file with 'tiles'";
				return false;
			}
			if (bTiledFile)
			{
				File.TileWidth = ReadU32(Tiles->Value);
				File.TileHeight = ReadU32(Tiles->Value + 4);
				const uint8_t Mode = Tiles->Value[8];
				// Level mode in the low four bits, rounding mode above: tinyexr stops the program on a fourth level
				// mode and drops the other bits.
				if ((Mode & 0x0F) > RipmapLevels || (Mode >> 4) > 1)
				{
					Error = "unsupported EXR tile mode " + std::to_string(Mode);
					return false;
				}
				if (File.TileWidth < 1 || File.TileHeight < 1 || File.TileWidth > MaxTileSide ||
				    File.TileHeight > MaxTileSide)
				{
					Error = "unsupported EXR tile size " + std::to_string(File.TileWidth) + " x " +
					        std::to_string(File.TileHeight);
					return false;
				}
				File.LevelMode = Mode & 0x0F;
				const bool bRoundUp = (Mode >> 4) == 1;
				int LevelsX = 1;
				int LevelsY = 1;
				if (File.LevelMode == MipmapLevels)
				{
					LevelsX = LevelsY = RoundLog2(std::max(File.Width, File.Height), bRoundUp) + 1;
				}
				else if (File.LevelMode == RipmapLevels)
				{
					LevelsX = RoundLog2(File.Width, bRoundUp) + 1;
					LevelsY = RoundLog2(File.Height, bRoundUp) + 1;
				}
				File.X = MakeTileAxis(File.Width, LevelsX, File.TileWidth, bRoundUp);
				File.Y = MakeTileAxis(File.Height, LevelsY, File.TileHeight, bRoundUp);
				// tinyexr's RGBA loader indexes the whole grid of top-level tiles, padding included, with an int.
				const uint64_t GridWidth = uint64_t(File.X.TileCounts[0] * File.TileWidth);
				const uint64_t GridHeight = uint64_t(File.Y.TileCounts[0] * File.TileHeight);
				if (GridWidth * (GridHeight + 1) > uint64_t(std::numeric_limits<int32_t>::max()))
				{
					Error = "unsupported EXR tile size " + std::to_string(File.TileWidth) + " x " +
					        std::to_string(File.TileHeight);
					return false;
				}
			}
			return true;
		}

		/** The offset table and the header of every chunk it points at; Chunks entries fit in the file. */
		bool CheckChunks(const uint8_t* Data, size_t Size, size_t TableAt, uint64_t Chunks, const Layout& File,
		                 std::string& Error, std::vector<ExrChunk>* Listed)
		{
			const size_t ChunkHeader = File.bTiled ? TileChunkHeader : ScanlineChunkHeader;
			const uint64_t TableEnd = TableAt + Chunks * 8;
			uint64_t Index = 0;
			return ForEachChunk(
			    File,
			    [&](const ExpectedChunk& Expected)
			    {
				    const std::string Name = "invalid EXR chunk " + std::to_string(Index) + ": ";
				    const uint64_t Offset = ReadU64(Data + TableAt + Index * 8);
				    ++Index;
				    if (Offset < TableEnd || Size < ChunkHeader || Offset > Size - ChunkHeader)
				    {
					    Error = Name + "its offset lies outside the file";
					    return false;
				    }
				    const uint8_t* Chunk = Data + Offset;
				    const bool bWhereExpected = File.bTiled ? ReadI32(Chunk) == Expected.TileX &&
				                                                  ReadI32(Chunk + 4) == Expected.TileY &&
				                                                  ReadI32(Chunk + 8) == Expected.LevelX &&
				                                                  ReadI32(Chunk + 12) == Expected.LevelY
				                                            : ReadI32(Chunk) == Expected.FirstRow;
				    if (!bWhereExpected)
				    {
					    Error =
					        Name + (File.bTiled ? "not the tile" : "not the rows") + " the offset table places there";
					    return false;
				    }
				    const uint64_t Length = ReadU32(Chunk + ChunkHeader - 4);
				    if (Length == 0 || Length > Size - Offset - ChunkHeader)
				    {
					    Error = Name + "its data does not fit in the file";
					    return false;
				    }
				    const uint64_t RawBytes =
				        uint64_t(Expected.Width) * uint64_t(Expected.Rows) * File.Channels.FileBytesPerPixel;
				    // A chunk that does not shrink is stored as it is, so none is larger than its pixels. tinyexr
				    // reads uncompressed 32-bit values checking only where each starts.
				    if (Length > RawBytes || (File.Compression == CompressionNone && Length != RawBytes))
				    {
					    Error = Name + std::to_string(Length) + " bytes for " + std::to_string(RawBytes) +
					            " bytes of pixels";
					    return false;
				    }
				    if (File.Compression == CompressionPiz && !CheckPizPreamble(Chunk + ChunkHeader, Length, RawBytes))
				    {
					    Error = Name + "truncated PIZ data";
					    return false;
				    }
				    if (Listed)
				    {
					    Listed->push_back({Chunk + ChunkHeader, Length, RawBytes});
				    }
				    return true;
			    });
		}
	} // namespace

	bool CheckExrForDecode(const uint8_t* Data, size_t Size, const ExrLimits& Limits, std::string& Error,
	                       ExrChunks* OutChunks)
	{
		static const uint8_t Magic[4] = {0x76, 0x2F, 0x31, 0x01};
		if (!Data || Size < 8 || std::memcmp(Data, Magic, 4) != 0 || Data[4] != 2)
		{
			Error = "not an EXR file";
			return false;
		}
		const bool bTiledFile = (Data[5] & 0x02) != 0;
		if ((Data[5] & 0x18) != 0)
		{
			Error = "multi-part and deep EXR files are not supported";
			return false;
		}
		std::vector<Attribute> Attributes;
		size_t HeaderEnd = 0;
		if (!ReadAttributes(Data, Size, Attributes, HeaderEnd, Error) || !CheckAttributeShapes(Attributes, Error))
		{
			return false;
		}
		// tinyexr stops the program on a part type it does not know or one that contradicts the tiled flag.
		if (const Attribute* Type = Find(Attributes, "type"))
		{
			const std::string Declared(reinterpret_cast<const char*>(Type->Value),
			                           strnlen(reinterpret_cast<const char*>(Type->Value), Type->Size));
			if (!Declared.empty() && Declared != (bTiledFile ? "tiledimage" : "scanlineimage"))
			{
				Error = "unsupported EXR part type '" + Declared + "'";
				return false;
			}
		}
		Layout File;
		if (!ReadLayout(Attributes, bTiledFile, Limits, File, Error))
		{
			return false;
		}
		uint64_t Chunks = 0;
		uint64_t DecodedBytes = 0;
		CountChunks(File, Chunks, DecodedBytes);
		if (DecodedBytes > Limits.MaxDecodedBytes)
		{
			Error = "unsupported EXR: its " + std::to_string(File.Channels.Count) + " channels of " +
			        std::to_string(File.Width) + " x " + std::to_string(File.Height) + " px take more than " +
			        std::to_string(Limits.MaxDecodedBytes >> 20) + " MiB to decode";
			return false;
		}
		// tinyexr sizes its offset table by chunkCount when there is one, and writes rows past the image when
		// it is larger than the image's.
		if (const Attribute* Count = Find(Attributes, "chunkCount"))
		{
			if (uint64_t(int64_t(ReadI32(Count->Value))) != Chunks)
			{
				Error = "invalid EXR header: chunkCount " + std::to_string(ReadI32(Count->Value)) +
				        " where the image has " + std::to_string(Chunks) + " chunks";
				return false;
			}
		}
		if (Chunks > (Size - HeaderEnd) / 8)
		{
			Error = "invalid EXR offset table: truncated";
			return false;
		}
		std::vector<ExrChunk> Listed;
		if (OutChunks)
		{
			Listed.reserve(size_t(Chunks));
		}
		if (!CheckChunks(Data, Size, HeaderEnd, Chunks, File, Error, OutChunks ? &Listed : nullptr))
		{
			return false;
		}
		if (OutChunks)
		{
			OutChunks->Compression = File.Compression;
			OutChunks->Chunks = std::move(Listed);
		}
		return true;
	}
} // namespace ostra
