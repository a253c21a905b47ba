// The engine tiler's whole-image JPEG writers and the run of the ktx tool that turns an EXR tile into KTX2.

#include "Capture/Processing/OstraPanoTiler.h"

#include "Capture/Processing/OstraToolCommandLine.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"

#include <cstring>

namespace
{
	/** The tool inside the plug-in folder, staged per platform. */
#if PLATFORM_WINDOWS
	const TCHAR* KtxToolRelativePath = TEXT("Binaries/ThirdParty/toktx/Win64/ktx.exe");
#else
	const TCHAR* KtxToolRelativePath = TEXT("Binaries/ThirdParty/toktx/Linux/ktx");
#endif
} // namespace

bool FOstraPanoTiler::EncodeJpeg(IImageWrapperModule& Module, const TArray<uint8>& Pixels, int32 Width, int32 Height,
                                 int32 Quality, TArray64<uint8>& OutJpeg)
{
	if (Width <= 0 || Height <= 0 || Pixels.Num() < int64(Width) * Height * 4)
	{
		return false;
	}
	// Encoded where the pixels are: a wrapper would first copy them, a hundred megabytes for a node image.
	const FImageView View(reinterpret_cast<const FColor*>(Pixels.GetData()), Width, Height, EGammaSpace::sRGB);
	OutJpeg.Reset();
	return Module.CompressImage(OutJpeg, EImageFormat::JPEG, View, Quality) && !OutJpeg.IsEmpty();
}

bool FOstraPanoTiler::WriteJpeg(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& Path,
                                int32 Quality)
{
	IImageWrapperModule& Module = FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	TArray64<uint8> Compressed;
	return EncodeJpeg(Module, Pixels, Width, Height, Quality, Compressed) &&
	       FFileHelper::SaveArrayToFile(Compressed, *Path);
}

bool FOstraPanoTiler::WritePreviewJpeg(const TArray<uint8>& Pixels, int32 Width, int32 Height, const FString& Path)
{
	const int32 PreviewWidth = Width / 4;
	const int32 PreviewHeight = Height / 4;
	if (PreviewWidth <= 0 || PreviewHeight <= 0 || Pixels.Num() < int64(Width) * Height * 4)
	{
		return false;
	}
	// Nearest pixel, every 4th of every 4th row: fast, and the preview is only a thumbnail.
	TArray<uint8> Preview;
	Preview.SetNumUninitialized(PreviewWidth * PreviewHeight * 4);
	for (int32 Row = 0; Row < PreviewHeight; ++Row)
	{
		const uint8* Source = Pixels.GetData() + int64(Row) * 4 * Width * 4;
		uint8* Dest = Preview.GetData() + int64(Row) * PreviewWidth * 4;
		for (int32 Column = 0; Column < PreviewWidth; ++Column)
		{
			std::memcpy(Dest + Column * 4, Source + int64(Column) * 4 * 4, 4);
		}
	}
	return WriteJpeg(Preview, PreviewWidth, PreviewHeight, Path, 85);
}

bool FOstraPanoTiler::EncodeKtx2(const FString& InputPath, const FString& OutputPath)
{
	const FString ToolPath = ResolveKtxExePath();
	if (ToolPath.IsEmpty())
	{
		return false;
	}
	const FString WorkingDir = FPaths::GetPath(ToolPath);
	if (FPaths::FileExists(OutputPath))
	{
		IFileManager::Get().Delete(*OutputPath, false, true, true);
	}

	// An argument vector, quoted per argument: the paths reach the tool as exactly two arguments whatever
	// blanks they hold, and no shell reads the line.
	const TArray<FString> Arguments = {
	    TEXT("create"), TEXT("--format"), TEXT("R16G16B16_SFLOAT"), TEXT("--assign-tf"), TEXT("linear"), TEXT("--zstd"),
	    TEXT("18"),     TEXT("--encode"), TEXT("uastc-hdr-4x4"),    InputPath,           OutputPath};
	FString Params;
	int32 ReturnCode = -1;
	FString StdOut;
	FString StdErr;
	if (!FOstraToolCommandLine::Join(Arguments, Params) ||
	    !FPlatformProcess::ExecProcess(*ToolPath, *Params, &ReturnCode, &StdOut, &StdErr, *WorkingDir, false))
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra KTX: failed to launch '%s'"), *ToolPath);
		return false;
	}
	if (ReturnCode == 0)
	{
		return FPaths::FileExists(OutputPath);
	}
	UE_LOG(LogTemp, Error, TEXT("Ostra KTX: ktx create failed (code %d) for '%s'\n  stdout: %s\n  stderr: %s"),
	       ReturnCode, *OutputPath, *StdOut.TrimStartAndEnd(), *StdErr.TrimStartAndEnd());
	return false;
}

FString FOstraPanoTiler::ResolveKtxExePath()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	if (!Plugin.IsValid())
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra KTX: OstraPlugin not found via IPluginManager"));
		return FString();
	}
	const FString Path = FPaths::Combine(Plugin->GetBaseDir(), KtxToolRelativePath);
	if (!FPaths::FileExists(Path))
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra KTX: ktx.exe not found at '%s'"), *Path);
		return FString();
	}
	return Path;
}
