// Helpers of the companion-program tests: scratch folders, EXR fixtures, running a program.

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ostratest
{
	/** A fresh folder under the system's temporary folder, removed with its contents. */
	class ScratchDir
	{
	public:
		ScratchDir();
		~ScratchDir();
		const std::filesystem::path& Path() const { return Root; }
		std::string operator/(const std::string& Name) const { return (Root / Name).string(); }

	private:
		std::filesystem::path Root;
	};

	/** Writes a half-float RGBA EXR whose pixel (x, y) (y from the top) is Colour(x, y). */
	bool WriteExr(const std::string& Path, int Width, int Height, const std::function<void(int, int, float*)>& Colour);

	/** Writes a Size x Size EXR of noise whose header is sound and whose pixel chunks in the second
	 * half of the file are garbage, so that decoding fails after the channels were allocated. */
	bool WriteExrWithBadPixels(const std::string& Path, int Size);

	/** Bytes of this process's heap in use (glibc), to see a leak across many calls. */
	size_t HeapBytesInUse();

	/** Reads an EXR as RGBA float. */
	bool ReadExr(const std::string& Path, std::vector<float>& Rgba, int& Width, int& Height);

	/** What RunProgram gives for a program it ended because it ran past its time. */
	constexpr int TimedOut = -2;

	/** Runs a program with an argument vector; gives its exit code (-1 if it could not start, 128 + the signal
	 * that ended it). One still running after TimeoutSeconds (0: no limit) is killed and gives TimedOut. */
	int RunProgram(const std::string& Program, const std::vector<std::string>& Args, std::string* StdErr = nullptr,
	               int TimeoutSeconds = 0);

	/** Every file below Root, as paths relative to it, sorted. */
	std::vector<std::string> ListFiles(const std::filesystem::path& Root);

	std::string ReadText(const std::string& Path);
	void WriteText(const std::string& Path, const std::string& Text);
	std::string Sha256Hex(const std::string& Bytes);
} // namespace ostratest
