#include "KtxInput.h"

#include <tinyexr.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	/** Header and image of one decode, freed on every way out. */
	struct FExrParts
	{
		EXRHeader Header;
		EXRImage Image;
		bool bImageLoaded = false;

		FExrParts()
		{
			InitEXRHeader(&Header);
			InitEXRImage(&Image);
		}
		~FExrParts()
		{
			if (bImageLoaded)
			{
				FreeEXRImage(&Image);
			}
			FreeEXRHeader(&Header);
		}
		FExrParts(const FExrParts&) = delete;
		FExrParts& operator=(const FExrParts&) = delete;
	};

	std::string TakeMessage(const char* Err, const char* Fallback)
	{
		std::string Text = Err ? Err : Fallback;
		if (Err)
		{
			FreeEXRErrorMessage(Err);
		}
		return Text;
	}

	/** Any layout the check passed, as floats. tinyexr's own RGBA loader leaks what it allocated whenever it
	 * fails, so its lower-level calls are used, with the same choice of channels. */
	bool DecodeGeneralExr(const uint8_t* Data, size_t Size, FKtxInput& Input, std::string& Reason)
	{
		EXRVersion Version;
		if (ParseEXRVersionFromMemory(&Version, Data, Size) != TINYEXR_SUCCESS)
		{
			Reason = "not an EXR file";
			return false;
		}
		FExrParts Parts;
		const char* Err = nullptr;
		if (ParseEXRHeaderFromMemory(&Parts.Header, &Version, Data, Size, &Err) != TINYEXR_SUCCESS)
		{
			Reason = TakeMessage(Err, "invalid EXR header");
			return false;
		}
		const int Channels = Parts.Header.num_channels;
		for (int Channel = 0; Channel < Channels; ++Channel)
		{
			if (Parts.Header.pixel_types[Channel] == TINYEXR_PIXELTYPE_HALF)
			{
				Parts.Header.requested_pixel_types[Channel] = TINYEXR_PIXELTYPE_FLOAT;
			}
		}
		// When pixel decoding fails, tinyexr frees the image by its channel count, which it has not set yet at
		// that point: set it first so that the channel buffers are freed too.
		Parts.Image.num_channels = Channels;
		if (LoadEXRImageFromMemory(&Parts.Image, &Parts.Header, Data, Size, &Err) != TINYEXR_SUCCESS)
		{
			// tinyexr has already released (but not cleared) what it allocated.
			InitEXRImage(&Parts.Image);
			Reason = TakeMessage(Err, "invalid EXR pixel data");
			return false;
		}
		Parts.bImageLoaded = true;

		static const char* const Names[3] = {"R", "G", "B"};
		int Place[3] = {-1, -1, -1};
		for (int Channel = 0; Channel < Channels; ++Channel)
		{
			for (int Rgb = 0; Rgb < 3; ++Rgb)
			{
				if (std::strcmp(Parts.Header.channels[Channel].name, Names[Rgb]) == 0)
				{
					Place[Rgb] = Channel;
				}
			}
		}
		for (int Rgb = 0; Rgb < 3; ++Rgb)
		{
			if (Channels == 1)
			{
				Place[Rgb] = 0; // grey
			}
			else if (Place[Rgb] < 0)
			{
				Reason = std::string(Names[Rgb]) + " channel not found";
				return false;
			}
		}

		const EXRImage& Image = Parts.Image;
		const size_t Width = size_t(Image.width);
		const size_t Height = size_t(Image.height);
		// Filled where it is: a zeroed buffer would touch as many fresh pages again.
		std::unique_ptr<float[]> Rgba(new float[Width * Height * 4]);
		const auto CopyPixel = [&](unsigned char* const* Planes, size_t From, size_t To)
		{
			float* Pixel = Rgba.get() + To * 4;
			for (int Rgb = 0; Rgb < 3; ++Rgb)
			{
				Pixel[Rgb] = reinterpret_cast<const float*>(Planes[Place[Rgb]])[From];
			}
			Pixel[3] = 1.0f;
		};
		if (Parts.Header.tiled)
		{
			// The check placed every tile of the top level, yet the output must not depend on what the
			// allocator left behind.
			std::fill(Rgba.get(), Rgba.get() + Width * Height * 4, 0.0f);
			const size_t TileWidth = size_t(Parts.Header.tile_size_x);
			const size_t TileHeight = size_t(Parts.Header.tile_size_y);
			for (int Index = 0; Index < Image.num_tiles; ++Index)
			{
				const EXRTile& Tile = Image.tiles[Index];
				for (size_t J = 0; J < TileHeight; ++J)
				{
					for (size_t I = 0; I < TileWidth; ++I)
					{
						const size_t X = size_t(Tile.offset_x) * TileWidth + I;
						const size_t Y = size_t(Tile.offset_y) * TileHeight + J;
						if (X < Width && Y < Height)
						{
							CopyPixel(Tile.images, J * TileWidth + I, Y * Width + X);
						}
					}
				}
			}
		}
		else
		{
			for (size_t Pixel = 0; Pixel < Width * Height; ++Pixel)
			{
				CopyPixel(Image.images, Pixel, Pixel);
			}
		}
		Input.Float = std::move(Rgba);
		Input.Width = Image.width;
		Input.Height = Image.height;
		return true;
	}

	/** The whole file, once it is known to be a regular file no larger than a tile can be. */
	bool ReadInputFile(const std::string& Path, std::vector<uint8_t>& Bytes, std::string& Reason)
	{
		// Opening a pipe that has no writer would wait for one: nothing waits before the file type is known.
		const int Fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		if (Fd < 0)
		{
			Reason = std::strerror(errno);
			return false;
		}
		struct stat Info;
		bool bRead = false;
		if (fstat(Fd, &Info) != 0)
		{
			Reason = std::strerror(errno);
		}
		else if (!S_ISREG(Info.st_mode))
		{
			Reason = "not a regular file";
		}
		else if (uint64_t(Info.st_size) > KtxMaxInputBytes)
		{
			Reason = std::to_string(Info.st_size) + " bytes, more than a tile of " + std::to_string(KtxMaxTileSide) +
			         " px a side can take (" + std::to_string(KtxMaxInputBytes) + " bytes)";
		}
		else
		{
			Bytes.resize(size_t(Info.st_size));
			size_t Done = 0;
			bRead = true;
			while (bRead && Done < Bytes.size())
			{
				const ssize_t Got = read(Fd, Bytes.data() + Done, Bytes.size() - Done);
				if (Got < 0 && errno == EINTR)
				{
					continue;
				}
				bRead = Got > 0;
				if (Got < 0)
				{
					Reason = std::strerror(errno);
				}
				else if (Got == 0)
				{
					Reason = "the file became shorter while it was read";
				}
				Done += bRead ? size_t(Got) : 0;
			}
		}
		close(Fd);
		return bRead;
	}
} // namespace

bool DecodeKtxInput(const uint8_t* Data, size_t Size, FKtxInput& Input, std::string& Reason)
{
	// The tile reader runs the same check, but cannot tell its refusal from a layout it does not take.
	if (!ostra::CheckExrForDecode(Data, Size, KtxTileExrLimits(), Reason))
	{
		return false;
	}
	if (ReadHalfRgbExr(Data, Size, Input.Half, Input.Width, Input.Height))
	{
		return true;
	}
	std::vector<uint16_t>().swap(Input.Half);
	return DecodeGeneralExr(Data, Size, Input, Reason);
}

bool LoadKtxInput(const std::string& Path, FKtxInput& Input, std::string& Error)
{
	std::vector<uint8_t> Bytes;
	std::string Reason;
	if (!ReadInputFile(Path, Bytes, Reason) || !DecodeKtxInput(Bytes.data(), Bytes.size(), Input, Reason))
	{
		Error = "cannot read '" + Path + "' as an EXR image: " + Reason;
		return false;
	}
	return true;
}
