// ktx: makes the KTX2 tiles of a panorama from half-float EXR tiles.
//
//   ktx create --format R16G16B16_SFLOAT --assign-tf linear --zstd <level> --encode uastc-hdr-4x4 in.exr out.ktx2
//
// Any other command line, or an input that cannot be read, prints a message to standard error
// and exits with a non-zero code; the output file is written under a temporary name and
// renamed into place, so it never exists half-written.

#include "AstcHdrEncoder.h"
#include "KtxCommandLine.h"
#include "KtxInput.h"
#include "Ktx2Writer.h"
#include "ZstdStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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
	FKtxInput Input;
	const bool bLoaded = LoadKtxInput(Options.InputPath, Input, Error);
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
