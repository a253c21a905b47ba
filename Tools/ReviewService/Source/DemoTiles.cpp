#include "DemoTiles.h"

#include "AstcHdrEncoder.h"
#include "Ktx2Writer.h"

#include <tinyexr.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

namespace OstraReview
{
	std::vector<float> DemoTiles::Pattern(int Size, int Column, int Row, int Columns, int Rows)
	{
		std::vector<float> Rgb(size_t(Size) * size_t(Size) * 3);
		for (int Y = 0; Y < Size; ++Y)
		{
			// Row 3 is the panorama's top band, as in the JPEG tiles.
			const double V = (Row + 1.0 - (Y + 0.5) / Size) / Rows;
			for (int X = 0; X < Size; ++X)
			{
				const double U = (Column + (X + 0.5) / Size) / Columns;
				float* Pixel = &Rgb[(size_t(Y) * Size + X) * 3];
				const double Sky = V > 0.5 ? 2.0 + 4.0 * (V - 0.5) : 0.0;
				Pixel[0] = float(0.25 + 0.3 * V + 0.15 * std::sin(U * 6.2831853 * 4) + Sky);
				Pixel[1] = float(0.3 + 0.35 * V + Sky);
				Pixel[2] = float(0.45 + 0.2 * std::cos(U * 6.2831853 * 8) + 1.2 * Sky);
			}
		}
		return Rgb;
	}

	std::string DemoTiles::Exr(int Size, int Column, int Row, int Columns, int Rows)
	{
		const std::vector<float> Rgb = Pattern(Size, Column, Row, Columns, Rows);
		const size_t Count = size_t(Size) * size_t(Size);
		// EXR readers expect the channels by name in alphabetical order: B, G, R.
		std::vector<float> Planes[3];
		for (int Channel = 0; Channel < 3; ++Channel)
		{
			Planes[Channel].resize(Count);
			for (size_t At = 0; At < Count; ++At)
			{
				Planes[Channel][At] = Rgb[At * 3 + (2 - Channel)];
			}
		}
		float* Pointers[3] = {Planes[0].data(), Planes[1].data(), Planes[2].data()};

		EXRHeader Header;
		InitEXRHeader(&Header);
		EXRImage Image;
		InitEXRImage(&Image);
		Image.images = reinterpret_cast<unsigned char**>(Pointers);
		Image.width = Size;
		Image.height = Size;
		Image.num_channels = 3;

		EXRChannelInfo Channels[3] = {};
		Channels[0].name[0] = 'B';
		Channels[1].name[0] = 'G';
		Channels[2].name[0] = 'R';
		int PixelTypes[3] = {TINYEXR_PIXELTYPE_FLOAT, TINYEXR_PIXELTYPE_FLOAT, TINYEXR_PIXELTYPE_FLOAT};
		int StoredTypes[3] = {TINYEXR_PIXELTYPE_HALF, TINYEXR_PIXELTYPE_HALF, TINYEXR_PIXELTYPE_HALF};
		Header.num_channels = 3;
		Header.channels = Channels;
		Header.pixel_types = PixelTypes;
		Header.requested_pixel_types = StoredTypes;
		Header.compression_type = TINYEXR_COMPRESSIONTYPE_ZIP;

		unsigned char* Memory = nullptr;
		const char* Error = nullptr;
		const size_t Bytes = SaveEXRImageToMemory(&Image, &Header, &Memory, &Error);
		std::string Out;
		if (Bytes > 0 && Memory)
		{
			Out.assign(reinterpret_cast<const char*>(Memory), Bytes);
		}
		std::free(Memory);
		if (Error)
		{
			FreeEXRErrorMessage(Error);
		}
		return Out;
	}

	std::string DemoTiles::Ktx2(int Size, int Column, int Row, int Columns, int Rows)
	{
		// ASTC HDR encoding takes far longer than the rest of the seeding: a server seeded again in the
		// same process (the tests' restarts) reuses the tiles it made before.
		static std::mutex Mutex;
		static std::map<std::tuple<int, int, int, int, int>, std::string> Made;
		const auto Key = std::make_tuple(Size, Column, Row, Columns, Rows);
		{
			std::lock_guard Lock(Mutex);
			if (const auto Found = Made.find(Key); Found != Made.end())
			{
				return Found->second;
			}
		}
		const std::vector<float> Rgb = Pattern(Size, Column, Row, Columns, Rows);
		std::vector<float> Rgba(size_t(Size) * size_t(Size) * 4, 1.0f);
		for (size_t At = 0; At < size_t(Size) * size_t(Size); ++At)
		{
			for (int Channel = 0; Channel < 3; ++Channel)
			{
				Rgba[At * 4 + Channel] = Rgb[At * 3 + Channel];
			}
		}
		std::vector<uint8_t> Blocks;
		std::string Error, Out;
		if (!EncodeAstcHdr4x4(Rgba, Size, Size, Blocks, Error) ||
		    !BuildKtx2(uint32_t(Size), uint32_t(Size), Blocks, 3, Out, Error))
		{
			return std::string();
		}
		std::lock_guard Lock(Mutex);
		Made[Key] = Out;
		return Out;
	}
} // namespace OstraReview
