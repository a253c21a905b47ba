#include "OstraLibTestSupport.h"

#include <tinyexr.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

namespace OstraLibTest
{
	FScratchDir::FScratchDir()
	{
		std::string Pattern = (std::filesystem::temp_directory_path() / "ostra-lib-test-XXXXXX").string();
		Root = FString(mkdtemp(Pattern.data()));
	}

	FScratchDir::~FScratchDir()
	{
		std::error_code Ec;
		std::filesystem::remove_all(TCHAR_TO_UTF8(*Root), Ec);
	}

	void WriteText(const FString& Path, const char* Text)
	{
		std::ofstream(TCHAR_TO_UTF8(*Path), std::ios::binary) << Text;
	}

	std::string ReadText(const FString& Path)
	{
		std::ifstream In(TCHAR_TO_UTF8(*Path), std::ios::binary);
		std::stringstream S;
		S << In.rdbuf();
		return S.str();
	}

	bool WriteTestExr(const FString& Path, int32 Width, int32 Height)
	{
		std::vector<float> Rgba(static_cast<size_t>(Width) * Height * 4, 1.0f);
		for (int32 i = 0; i < Width * Height; ++i)
		{
			Rgba[4 * i] = static_cast<float>(i % Width) / Width;
			Rgba[4 * i + 1] = static_cast<float>(i / Width) / Height;
		}
		const char* Err = nullptr;
		const int Rc = SaveEXR(Rgba.data(), Width, Height, 4, 1, TCHAR_TO_UTF8(*Path), &Err);
		if (Err)
		{
			FreeEXRErrorMessage(Err);
		}
		return Rc == TINYEXR_SUCCESS;
	}

	bool IsUuidV4(const FString& Text)
	{
		static const std::regex Form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
		return std::regex_match(std::string(TCHAR_TO_UTF8(*Text)), Form);
	}
} // namespace OstraLibTest
