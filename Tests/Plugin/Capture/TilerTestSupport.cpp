#include "TilerTestSupport.h"

#include "Core/OstraLib.h"
#include "HAL/FileManager.h"
#include "Host/HostPlugins.h"
#include "ImageUtils.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

// OpenSSL's type UI is renamed while its headers are read: the engine's object macros hold that name.
#define UI UI_ST
THIRD_PARTY_INCLUDES_START
#include <openssl/evp.h>
THIRD_PARTY_INCLUDES_END
#undef UI

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace TilerTest
{
	namespace
	{
		FString GPluginDir;

		std::string Utf8(const FString& Text)
		{
			return std::string(TCHAR_TO_UTF8(*Text));
		}

		FString MakeTempDir(const char* Prefix)
		{
			std::string Pattern = (std::filesystem::temp_directory_path() / (std::string(Prefix) + "XXXXXX")).string();
			return FString(UTF8_TO_TCHAR(mkdtemp(Pattern.data())));
		}

		void RemoveTree(const FString& Path)
		{
			std::error_code Ec;
			std::filesystem::remove_all(Utf8(Path), Ec);
		}

		/** Copies the staged descriptor, links the library under test and the real ktx tool. */
		bool MakePluginFolder(const FString& Folder, const std::string& Library)
		{
			namespace fs = std::filesystem;
			const fs::path Root(Utf8(Folder));
			std::error_code Ec;
			fs::copy_file(fs::path(OSTRA_PLUGIN_STAGE_DIR) / "OstraPlugin.uplugin", Root / "OstraPlugin.uplugin", Ec);
			if (Ec)
			{
				return false;
			}
			fs::create_directories(Root / "Binaries/ThirdParty/toktx/Linux", Ec);
			fs::create_directories(Root / "Binaries/ThirdParty/ostra/Linux", Ec);
			if (!Library.empty())
			{
				fs::create_symlink(Library, Root / "Binaries/ThirdParty/ostra/Linux/libostra.so", Ec);
			}
			return !Ec;
		}
	} // namespace

	const FString& PluginDir()
	{
		return GPluginDir;
	}

	FString KtxToolPath()
	{
		return GPluginDir / TEXT("Binaries/ThirdParty/toktx/Linux/ktx");
	}

	void RemoveKtxTool()
	{
		std::error_code Ec;
		std::filesystem::remove(Utf8(KtxToolPath()), Ec);
	}

	void UseRealKtxTool()
	{
		RemoveKtxTool();
		std::error_code Ec;
		std::filesystem::create_symlink(OSTRA_KTX_TOOL_PATH, Utf8(KtxToolPath()), Ec);
		ASSERT_FALSE(Ec) << Ec.message();
	}

	void UseFakeKtxTool(const std::string& ScriptBody, bool bExecutable)
	{
		RemoveKtxTool();
		const std::string Path = Utf8(KtxToolPath());
		std::ofstream(Path, std::ios::binary) << "#!/bin/sh\n" << ScriptBody << "\n";
		chmod(Path.c_str(), bExecutable ? 0755 : 0644);
	}

	FScratchDir::FScratchDir() : Root(MakeTempDir("ostra-tiler-test-")) {}

	FScratchDir::~FScratchDir()
	{
		RemoveTree(Root);
	}

	FLinearColor TileColour(int32 X, int32 Band, float U, float V)
	{
		// Every tile differs in red (column) and green (band); blue and the gradient show orientation inside it.
		return FLinearColor(0.05f + 0.12f * X + 0.05f * U, 0.1f + 0.25f * Band + 0.05f * V, 0.3f + 0.2f * U, 1.0f);
	}

	FImage MakeFloatPanorama(int32 Width, int32 Height, float Scale)
	{
		FImage Image(Width, Height, 1, ERawImageFormat::RGBA32F, EGammaSpace::Linear);
		const int32 Tile = FMath::Max(1, Width / 8);
		FLinearColor* Pixels = reinterpret_cast<FLinearColor*>(Image.RawData.GetData());
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				const float U = float(X % Tile) / Tile;
				const float V = float(Y % Tile) / Tile;
				FLinearColor C = TileColour(FMath::Min(X / Tile, 7), FMath::Min(Y / Tile, 3), U, V);
				C.R *= Scale;
				C.G *= Scale;
				C.B *= Scale;
				Pixels[int64(Y) * Width + X] = C;
			}
		}
		return Image;
	}

	bool WriteExr(const FString& Path, const FImage& Image)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		return FImageUtils::SaveImageByExtension(*Path, Image, 0);
	}

	bool WritePng(const FString& Path, const FImage& Image)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
		return FImageUtils::SaveImageByExtension(*Path, Image, 0);
	}

	void SetFileAge(const FString& Path, int32 SecondsAfter)
	{
		ASSERT_TRUE(
		    IFileManager::Get().SetTimeStamp(*Path, FDateTime(2026, 1, 1) + FTimespan::FromSeconds(SecondsAfter)));
	}

	FImage LoadImageFile(const FString& Path)
	{
		FImage Image;
		EXPECT_TRUE(FImageUtils::LoadImage(*Path, Image)) << Utf8(Path);
		return Image;
	}

	TArray<FString> FileNames(const TArray<FString>& Paths)
	{
		TArray<FString> Names;
		for (const FString& Path : Paths)
		{
			Names.Add(FPaths::GetCleanFilename(Path));
		}
		return Names;
	}

	TArray<FString> EngineTileOrder(const FString& TileHash, const TCHAR* Extension)
	{
		TArray<FString> Names;
		for (int32 Band = 0; Band < 4; ++Band)
		{
			for (int32 X = 0; X < 8; ++X)
			{
				Names.Add(FString::Printf(TEXT("%s_%d_%d.%s"), *TileHash, X, 3 - Band, Extension));
			}
		}
		return Names;
	}

	FString Sha256OfFile(const FString& Path)
	{
		std::ifstream In(Utf8(Path), std::ios::binary);
		const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		unsigned char Digest[32];
		unsigned int Length = 0;
		EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Length, EVP_sha256(), nullptr);
		FString Hex;
		for (unsigned int Index = 0; Index < Length; ++Index)
		{
			Hex += FString::Printf(TEXT("%02x"), Digest[Index]);
		}
		return Hex;
	}
} // namespace TilerTest

int main(int Argc, char** Argv)
{
	::testing::InitGoogleTest(&Argc, Argv);
	const FString Folder = TilerTest::MakeTempDir("ostra-tiler-plugin-");
	if (!TilerTest::MakePluginFolder(Folder, OSTRA_TILER_TEST_LIBRARY))
	{
		std::fprintf(stderr, "cannot lay out the test plug-in folder\n");
		return 1;
	}
	TilerTest::GPluginDir = Folder;
	TilerTest::UseRealKtxTool();
	FString Error;
	if (!FHostPlugins::Mount(Folder, &Error))
	{
		std::fprintf(stderr, "cannot mount the test plug-in: %s\n", TCHAR_TO_UTF8(*Error));
		return 1;
	}
	// The binding's first load logs what it found; it happens here so that no test sees it.
	FOstraLib::IsAvailable();
	const int Result = RUN_ALL_TESTS();
	TilerTest::RemoveTree(Folder);
	return Result;
}
