// ktx: makes the KTX2 tiles of a panorama from half-float EXR tiles.
//
//   ktx create --format R16G16B16_SFLOAT --assign-tf linear --zstd <level> --encode uastc-hdr-4x4 in.exr out.ktx2
//
// Any other command line, or an input that cannot be read, prints a message to standard error
// and exits with a non-zero code; the output file is written under a temporary name and
// renamed into place, so it never exists half-written.

#include "AstcHdrEncoder.h"
#include "ExrTileReader.h"
#include "KtxCommandLine.h"
#include "Ktx2Writer.h"
#include "ZstdStream.h"

#include <tinyexr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	constexpr int ExitUsage = 2;
	constexpr int ExitInput = 3;
	constexpr int ExitEncode = 4;
	constexpr int ExitOutput = 5;

	int Complain(int Code, const std::string& Message)
	{
		std::fprintf(stderr, "ktx: %s\n", Message.c_str());
		return Code;
	}

	std::string FolderOf(const std::string& Path)
	{
		const size_t Slash = Path.find_last_of('/');
		return Slash == std::string::npos ? "." : (Slash == 0 ? "/" : Path.substr(0, Slash));
	}

	bool WriteAtomically(const std::string& Path, const std::string& Bytes, std::string& Error)
	{
		std::string Pattern = FolderOf(Path) + "/.ktx-XXXXXX";
		std::vector<char> Temp(Pattern.begin(), Pattern.end());
		Temp.push_back('\0');
		const int Fd = mkostemp(Temp.data(), O_CLOEXEC);
		if (Fd < 0)
		{
			Error = "cannot create '" + Path + "': " + std::strerror(errno);
			return false;
		}
		size_t Done = 0;
		while (Done < Bytes.size())
		{
			const ssize_t Put = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
			if (Put < 0 && errno == EINTR)
			{
				continue;
			}
			if (Put <= 0)
			{
				Error = "cannot write '" + Path + "': " + std::strerror(errno);
				close(Fd);
				unlink(Temp.data());
				return false;
			}
			Done += static_cast<size_t>(Put);
		}
		fchmod(Fd, 0644);
		if (close(Fd) != 0 || rename(Temp.data(), Path.c_str()) != 0)
		{
			Error = "cannot write '" + Path + "': " + std::strerror(errno);
			unlink(Temp.data());
			return false;
		}
		return true;
	}

	/** The general reader's own pixel buffer, freed as it was allocated. */
	using FPixels = std::unique_ptr<float, decltype(&std::free)>;

	/** The input's RGB: half floats straight from a tile laid out as the tiler writes them, else floats from the
	 * general EXR reader (each value rounded through half precision by its own storage). Alpha is 1. */
	struct FInput
	{
		std::vector<uint16_t> Half;
		FPixels Float{nullptr, &std::free};
		int Width = 0;
		int Height = 0;
	};

	bool ReadWholeFile(const std::string& Path, std::vector<uint8_t>& Bytes)
	{
		const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
		if (Fd < 0)
		{
			return false;
		}
		// Larger files than any tile are left to the general reader, which reads them its own way.
		constexpr off_t MaxBytes = off_t(1) << 31;
		struct stat Info;
		bool bRead = fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_size <= MaxBytes;
		if (bRead)
		{
			Bytes.resize(static_cast<size_t>(Info.st_size));
			size_t Done = 0;
			while (bRead && Done < Bytes.size())
			{
				const ssize_t Got = read(Fd, Bytes.data() + Done, Bytes.size() - Done);
				if (Got < 0 && errno == EINTR)
				{
					continue;
				}
				bRead = Got > 0;
				Done += bRead ? static_cast<size_t>(Got) : 0;
			}
		}
		close(Fd);
		return bRead;
	}

	bool LoadInput(const std::string& Path, FInput& Input, std::string& Error)
	{
		std::vector<uint8_t> Bytes;
		const bool bRead = ReadWholeFile(Path, Bytes);
		if (bRead && ReadHalfRgbExr(Bytes.data(), Bytes.size(), Input.Half, Input.Width, Input.Height))
		{
			return true;
		}
		float* Pixels = nullptr;
		const char* Err = nullptr;
		const int Rc = bRead ? LoadEXRFromMemory(&Pixels, &Input.Width, &Input.Height, Bytes.data(), Bytes.size(), &Err)
		                     : LoadEXR(&Pixels, &Input.Width, &Input.Height, Path.c_str(), &Err);
		if (Rc != TINYEXR_SUCCESS)
		{
			Error = "cannot read '" + Path + "' as an EXR image" + (Err ? std::string(": ") + Err : std::string());
			if (Err)
			{
				FreeEXRErrorMessage(Err);
			}
			return false;
		}
		Input.Float.reset(Pixels);
		if (Input.Width <= 0 || Input.Height <= 0)
		{
			return false;
		}
		// The reader's buffer is used where it is: a copy would touch as many fresh pages again.
		const size_t Count = static_cast<size_t>(Input.Width) * Input.Height;
		for (size_t i = 0; i < Count; ++i)
		{
			Pixels[4 * i + 3] = 1.0f;
		}
		return true;
	}
} // namespace

int main(int Argc, char** Argv)
{
	const std::vector<std::string> Args(Argv + 1, Argv + Argc);
	FKtxCreateOptions Options;
	std::string Error;
	if (!ParseKtxCommandLine(Args, Options, Error))
	{
		std::fprintf(stderr, "ktx: %s\n%s\n", Error.c_str(), KtxUsage());
		return ExitUsage;
	}

	// Setting up the encoder's tables takes about as long as reading the input: both run at once.
	FAstcHdrEncoder Encoder;
	std::string SetupError;
	bool bSetUp = false;
	std::thread Setup([&] { bSetUp = Encoder.Init(SetupError); });
	FInput Input;
	const bool bLoaded = LoadInput(Options.InputPath, Input, Error);
	const int Width = Input.Width;
	const int Height = Input.Height;
	Setup.join();
	if (!bLoaded)
	{
		return Complain(ExitInput, Error);
	}
	if (!bSetUp)
	{
		return Complain(ExitEncode, SetupError);
	}

	// The blocks are supercompressed band by band while the encoder makes the next bands.
	std::vector<uint8_t> Blocks(FAstcHdrEncoder::BlockBytes(Width, Height));
	FZstdStream Zstd;
	if (!Zstd.Start(Blocks.data(), Blocks.size(), Options.ZstdLevel, Error))
	{
		return Complain(ExitEncode, Error);
	}
	const auto OnBand = [&](size_t Final) { Zstd.Available(Final); };
	const bool bEncoded = Input.Float ? Encoder.Encode(Input.Float.get(), Width, Height, Blocks.data(), OnBand, Error)
	                                  : Encoder.Encode(Input.Half.data(), Width, Height, Blocks.data(), OnBand, Error);
	if (!bEncoded)
	{
		Zstd.Abandon();
		return Complain(ExitEncode, Error);
	}
	std::string Level;
	if (!Zstd.Finish(Level, Error))
	{
		return Complain(ExitEncode, Error);
	}
	std::string File;
	BuildKtx2FromLevel(static_cast<uint32_t>(Width), static_cast<uint32_t>(Height), Level, Blocks.size(), File);
	if (!WriteAtomically(Options.OutputPath, File, Error))
	{
		return Complain(ExitOutput, Error);
	}
	return 0;
}
