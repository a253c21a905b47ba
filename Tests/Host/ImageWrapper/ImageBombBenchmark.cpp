// Run on demand (not part of the test run): what hostile EXR files from the service cost Host's image wrapper.
// A broken 8192 x 8192 file whose last chunk does not inflate, decoded four times, and two decompression bombs
// (11585 x 11585 and 23170 x 23170 of zeros), each handed over as the Notes flow's photo preview hands it
// (SetCompressed, then the size) and decoded outright; then the plug-in's largest panorama (8192 x 4096) for the
// cost of a decode that succeeds. Prints time, resident memory and its peak for each.
//
//   build/bin/host_image_bomb_benchmark                    every file
//   build/bin/host_image_bomb_benchmark broken panorama    some of them (broken, bombs, panorama)

#include "ExrTestFiles.h"
#include "IImageWrapperModule.h"
#include "Modules/ModuleManager.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace
{
	/** A field of /proc/self/status in MiB. */
	double StatusMiB(const char* Field)
	{
		std::ifstream Status("/proc/self/status");
		std::string Line;
		while (std::getline(Status, Line))
		{
			if (Line.rfind(Field, 0) == 0)
			{
				return std::stod(Line.substr(std::strlen(Field) + 1)) / 1024.0;
			}
		}
		return 0.0;
	}

	/** Starts the peak resident size afresh from the current one. */
	void ResetPeak()
	{
		std::ofstream("/proc/self/clear_refs") << "5";
	}

	IImageWrapperModule& Wrappers()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}

	/** As the photo preview does: the format from the bytes, a wrapper, the header, the size. */
	bool AsThePreview(const TArray64<uint8>& Bytes)
	{
		const EImageFormat Format = Wrappers().DetectImageFormat(Bytes.GetData(), Bytes.Num());
		const TSharedPtr<IImageWrapper> Wrapper =
		    Format == EImageFormat::Invalid ? nullptr : Wrappers().CreateImageWrapper(Format);
		if (!Wrapper.IsValid() || !Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()))
		{
			return false;
		}
		return true;
	}

	bool Decoded(const TArray64<uint8>& Bytes)
	{
		FImage Image;
		return Wrappers().DecompressImage(Bytes.GetData(), Bytes.Num(), Image);
	}

	bool ThroughGetRaw(const TArray64<uint8>& Bytes)
	{
		const TSharedPtr<IImageWrapper> Wrapper = Wrappers().CreateImageWrapper(EImageFormat::EXR);
		TArray64<uint8> Raw;
		return Wrapper->SetCompressed(Bytes.GetData(), Bytes.Num()) && Wrapper->GetRaw(Raw);
	}

	/** Runs Step Times times and prints what it took: its answer, seconds, growth and peak of resident memory. */
	void Measure(const char* Name, const char* Done, int32 Times, const TArray64<uint8>& Bytes,
	             const std::function<bool(const TArray64<uint8>&)>& Step)
	{
		ResetPeak();
		const double Before = StatusMiB("VmRSS:");
		const auto Start = std::chrono::steady_clock::now();
		bool bOk = false;
		for (int32 Round = 0; Round < Times; ++Round)
		{
			bOk = Step(Bytes);
		}
		const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		std::printf("  %-34s x%d: %s, %.2f s, resident %+.0f MiB (%.0f MiB), peak %.0f MiB\n", Name, int(Times),
		            bOk ? Done : "refused", Seconds, StatusMiB("VmRSS:") - Before, StatusMiB("VmRSS:"),
		            StatusMiB("VmHWM:"));
	}

	void MeasureFile(const char* Title, const TArray64<uint8>& Bytes, int32 Times)
	{
		std::printf("%s (%lld bytes)\n", Title, static_cast<long long>(Bytes.Num()));
		Measure("as the photo preview hands it", "header read", Times, Bytes, AsThePreview);
		Measure("DecompressImage", "decoded", Times, Bytes, Decoded);
		Measure("SetCompressed and GetRaw", "decoded", Times, Bytes, ThroughGetRaw);
	}
} // namespace

int main(int Argc, char** Argv)
{
	using namespace HostExrTestFiles;
	const auto Wanted = [Argc, Argv](const char* Name)
	{
		for (int Arg = 1; Arg < Argc; ++Arg)
		{
			if (std::strcmp(Argv[Arg], Name) == 0)
			{
				return true;
			}
		}
		return Argc == 1;
	};
	std::printf("resident at start: %.0f MiB\n", StatusMiB("VmRSS:"));
	if (Wanted("broken"))
	{
		const TArray64<uint8> Whole = ZeroExr(8192, 8192);
		const TArray<uint8> Last = LastChunkData(Whole);
		const TArray64<uint8> Broken = WithLastChunkData(Whole, TArray<uint8>(Last.GetData(), Last.Num() / 2));
		MeasureFile("8192 x 8192, last chunk does not inflate", Broken, 4);
	}
	if (Wanted("bombs"))
	{
		MeasureFile("bomb 11585 x 11585", ZeroExr(11585, 11585), 1);
		MeasureFile("bomb 23170 x 23170", ZeroExr(23170, 23170), 1);
	}
	if (Wanted("panorama"))
	{
		MeasureFile("panorama 8192 x 4096", ZeroExr(8192, 4096), 1);
	}
	return 0;
}
