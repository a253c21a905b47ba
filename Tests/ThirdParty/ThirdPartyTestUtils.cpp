#include "ThirdPartyTestUtils.h"

#include <openssl/evp.h>
#include <tinyexr.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ostratest
{
	ScratchDir::ScratchDir()
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "ostra-test-XXXXXX").string();
		std::vector<char> Name(Pattern.begin(), Pattern.end());
		Name.push_back('\0');
		Root = mkdtemp(Name.data());
	}

	ScratchDir::~ScratchDir()
	{
		std::error_code Ec;
		std::filesystem::remove_all(Root, Ec);
	}

	bool WriteExr(const std::string& Path, int Width, int Height, const std::function<void(int, int, float*)>& Colour)
	{
		std::vector<float> Rgba(static_cast<size_t>(Width) * Height * 4);
		for (int y = 0; y < Height; ++y)
		{
			for (int x = 0; x < Width; ++x)
			{
				float* P = &Rgba[(static_cast<size_t>(y) * Width + x) * 4];
				P[3] = 1.0f;
				Colour(x, y, P);
			}
		}
		const char* Err = nullptr;
		const int Rc = SaveEXR(Rgba.data(), Width, Height, 4, 1, Path.c_str(), &Err);
		if (Err)
		{
			FreeEXRErrorMessage(Err);
		}
		return Rc == TINYEXR_SUCCESS;
	}

	bool WriteExrWithBadPixels(const std::string& Path, int Size)
	{
		uint32_t Seed = 12345;
		const auto Noise = [&Seed]
		{
			Seed = Seed * 1664525u + 1013904223u;
			return static_cast<float>(Seed >> 8) / 16777216.0f;
		};
		if (!WriteExr(Path, Size, Size, [&](int, int, float* P) { P[0] = Noise(), P[1] = Noise(), P[2] = Noise(); }))
		{
			return false;
		}
		std::string Bytes = ReadText(Path);
		for (size_t I = Bytes.size() / 2; I < Bytes.size(); ++I)
		{
			Bytes[I] = static_cast<char>(0x5A);
		}
		WriteText(Path, Bytes);
		return true;
	}

	size_t HeapBytesInUse()
	{
		const struct mallinfo2 Info = mallinfo2();
		return Info.uordblks + Info.hblkhd;
	}

	bool ReadExr(const std::string& Path, std::vector<float>& Rgba, int& Width, int& Height)
	{
		float* Pixels = nullptr;
		const char* Err = nullptr;
		if (LoadEXR(&Pixels, &Width, &Height, Path.c_str(), &Err) != TINYEXR_SUCCESS)
		{
			if (Err)
			{
				FreeEXRErrorMessage(Err);
			}
			return false;
		}
		Rgba.assign(Pixels, Pixels + static_cast<size_t>(Width) * Height * 4);
		std::free(Pixels);
		return true;
	}

	int RunProgram(const std::string& Program, const std::vector<std::string>& Args, std::string* StdErr,
	               int TimeoutSeconds)
	{
		std::vector<char*> Argv;
		Argv.push_back(const_cast<char*>(Program.c_str()));
		for (const std::string& A : Args)
		{
			Argv.push_back(const_cast<char*>(A.c_str()));
		}
		Argv.push_back(nullptr);
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			return -1;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
		pid_t Pid = 0;
		const int Rc = posix_spawn(&Pid, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		close(Pipe[1]);
		// A program that hangs must fail its test, not hold the whole run: its standard error is read only
		// until the deadline, and then it is killed.
		const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
		bool bTimedOut = false;
		std::string Err;
		char Buf[4096];
		for (;;)
		{
			int WaitMs = -1;
			if (TimeoutSeconds > 0)
			{
				const auto Left =
				    std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
				WaitMs = static_cast<int>(std::max<int64_t>(Left.count(), 0));
			}
			pollfd Wait{Pipe[0], POLLIN, 0};
			const int Ready = poll(&Wait, 1, WaitMs);
			if (Ready < 0 && errno == EINTR)
			{
				continue;
			}
			if (Ready == 0)
			{
				bTimedOut = true;
				break;
			}
			const ssize_t Got = Ready > 0 ? read(Pipe[0], Buf, sizeof(Buf)) : -1;
			if (Got <= 0)
			{
				break;
			}
			Err.append(Buf, static_cast<size_t>(Got));
		}
		close(Pipe[0]);
		if (Rc != 0)
		{
			return -1;
		}
		if (bTimedOut)
		{
			kill(Pid, SIGKILL);
		}
		int Status = 0;
		waitpid(Pid, &Status, 0);
		if (StdErr)
		{
			*StdErr = Err;
		}
		if (bTimedOut)
		{
			return TimedOut;
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
	}

	std::vector<std::string> ListFiles(const std::filesystem::path& Root)
	{
		std::vector<std::string> Out;
		for (const auto& Entry : std::filesystem::recursive_directory_iterator(Root))
		{
			if (!Entry.is_directory())
			{
				Out.push_back(Entry.path().lexically_relative(Root).generic_string());
			}
		}
		std::sort(Out.begin(), Out.end());
		return Out;
	}

	std::string ReadText(const std::string& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		std::stringstream S;
		S << In.rdbuf();
		return S.str();
	}

	void WriteText(const std::string& Path, const std::string& Text)
	{
		std::ofstream(Path, std::ios::binary) << Text;
	}

	std::string Sha256Hex(const std::string& Bytes)
	{
		unsigned char Digest[32];
		unsigned int Len = 0;
		EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Len, EVP_sha256(), nullptr);
		static const char Hex[] = "0123456789abcdef";
		std::string Out;
		for (unsigned char B : Digest)
		{
			Out += Hex[B >> 4];
			Out += Hex[B & 15];
		}
		return Out;
	}
} // namespace ostratest
