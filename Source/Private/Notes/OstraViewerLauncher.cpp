#include "Notes/OstraViewerLauncher.h"

#include "Notes/OstraPanoramaNode.h"
#include "Core/OstraSafePaths.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonSerializer.h"
#include "Widgets/SWindow.h"

namespace
{
#if PLATFORM_WINDOWS
	const TCHAR* ViewerRelativePath = TEXT("Binaries/ThirdParty/ostra_viewer/Win64/ostra_viewer.exe");
#else
	const TCHAR* ViewerRelativePath = TEXT("Binaries/ThirdParty/ostra_viewer/Linux/ostra_viewer");
#endif

	const TCHAR* TilesPrefix = TEXT("--tiles=");
	const TCHAR* TileHashPrefix = TEXT("--tile-hash=");
	const TCHAR* TileFormatPrefix = TEXT("--tile-format=");

	/** The mode word names the data file, so only the viewer's three modes are taken. */
	bool IsViewerMode(const FString& Mode)
	{
		return Mode == TEXT("panorama") || Mode == TEXT("model") || Mode == TEXT("image");
	}

	/**
	 * Whether an argument comes through the platform's splitting of the parameter text as exactly one
	 * argument when it is put in double quotes: a quote would end the group early, a control character
	 * could end the line, and a trailing backslash would escape the closing quote.
	 */
	bool CanQuote(const FString& Argument)
	{
		for (const TCHAR Character : Argument)
		{
			if (Character == TEXT('"') || Character < TEXT(' ') || Character == TCHAR(0x7F))
			{
				return false;
			}
		}
		return !Argument.EndsWith(TEXT("\\"));
	}

	/** Whether a tile argument's value may reach the viewer: tiles from the preview folder, a plain hash, a known
	 * format. */
	bool IsSafeTileArgument(const FString& Argument)
	{
		if (Argument.StartsWith(TilesPrefix, ESearchCase::CaseSensitive))
		{
			return FOstraSafePaths::IsStrictlyBelow(FOstraViewerLauncher::GetPreviewDir(),
			                                        Argument.RightChop(FCString::Strlen(TilesPrefix)));
		}
		if (Argument.StartsWith(TileHashPrefix, ESearchCase::CaseSensitive))
		{
			return FOstraSafePaths::IsEmptyOrPlainTileHash(Argument.RightChop(FCString::Strlen(TileHashPrefix)));
		}
		if (Argument.StartsWith(TileFormatPrefix, ESearchCase::CaseSensitive))
		{
			return IsSafeTileFormat(Argument.RightChop(FCString::Strlen(TileFormatPrefix)));
		}
		return true;
	}

	bool IsTileArgument(const FString& Argument)
	{
		return Argument.StartsWith(TilesPrefix, ESearchCase::CaseSensitive) ||
		       Argument.StartsWith(TileHashPrefix, ESearchCase::CaseSensitive) ||
		       Argument.StartsWith(TileFormatPrefix, ESearchCase::CaseSensitive);
	}

	/**
	 * The caller's extra arguments. The tile folder, hash and format come from the service's manifest; when
	 * one of them is not safe, none of the three is passed and the viewer shows the single preview image.
	 */
	TArray<FString> CheckedExtraArguments(const TArray<FString>& ExtraArgs)
	{
		for (const FString& Argument : ExtraArgs)
		{
			if (!IsSafeTileArgument(Argument))
			{
				UE_LOG(LogTemp, Warning,
				       TEXT("Ostra Viewer: refused the tile argument '%s'; previewing the single image."), *Argument);
				return ExtraArgs.FilterByPredicate([](const FString& Extra) { return !IsTileArgument(Extra); });
			}
		}
		return ExtraArgs;
	}

	/** The anchor tokens: the centre of the active top-level window on the desktop, when there is one. */
	FString AnchorArguments()
	{
		if (!FSlateApplication::IsInitialized())
		{
			return FString();
		}
		const TSharedPtr<SWindow> Window = FSlateApplication::Get().GetActiveTopLevelWindow();
		if (!Window.IsValid())
		{
			return FString();
		}
		const FVector2D Position = Window->GetPositionInScreen();
		const FVector2D Size = Window->GetSizeInScreen();
		const float X = float(Position.X) + float(Size.X) * 0.5f;
		const float Y = float(Position.Y) + float(Size.Y) * 0.5f;
		return FString::Printf(TEXT(" --anchor-x=%d --anchor-y=%d"), FMath::FloorToInt32(X + 0.5f),
		                       FMath::FloorToInt32(Y + 0.5f));
	}
} // namespace

FString FOstraViewerLauncher::GetViewerPath()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OstraPlugin"));
	if (!Plugin.IsValid())
	{
		return FString();
	}
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(Plugin->GetBaseDir(), ViewerRelativePath));
}

FString FOstraViewerLauncher::GetPreviewDir()
{
	return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Ostra/Preview")));
}

bool FOstraViewerLauncher::Launch(const FString& Mode, const FString& AssetPath, const TSharedRef<FJsonObject>& Data,
                                  const TArray<FString>& ExtraArgs, FString& OutError)
{
	const FString ViewerPath = GetViewerPath();
	if (ViewerPath.IsEmpty() || !FPaths::FileExists(ViewerPath))
	{
		OutError = TEXT("Ostra Viewer not found. Reinstall the plugin.");
		UE_LOG(LogTemp, Error, TEXT("Ostra Viewer: not found at '%s'"), *ViewerPath);
		return false;
	}

	FString Text;
	FJsonSerializer::Serialize(Data, TJsonWriterFactory<>::Create(&Text));
	// The data file is named after the preview file ("preview_panorama.jpg" gives "preview_panorama_data.json"), so
	// previews of different notes in flight at once never read each other's markers.
	const FString PreviewName = FPaths::GetBaseFilename(AssetPath);
	const FString DataPath = FPaths::Combine(GetPreviewDir(), PreviewName + TEXT("_data.json"));
	if (!IsViewerMode(Mode) || PreviewName.IsEmpty() ||
	    !FFileHelper::SaveStringToFile(Text, *DataPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
	{
		OutError = TEXT("Could not write the preview data file.");
		return false;
	}

	const FString AssetArgument = TEXT("--asset=") + FPaths::ConvertRelativePathToFull(AssetPath);
	const FString DataArgument = TEXT("--data=") + DataPath;
	FString Arguments = FString::Printf(TEXT("--mode=%s \"%s\" \"%s\""), *Mode, *AssetArgument, *DataArgument);
	Arguments += AnchorArguments();
	bool bQuotable = CanQuote(AssetArgument) && CanQuote(DataArgument);
	for (const FString& Extra : CheckedExtraArguments(ExtraArgs))
	{
		bQuotable = bQuotable && CanQuote(Extra);
		Arguments += FString::Printf(TEXT(" \"%s\""), *Extra);
	}

	// The process API splits the text back into arguments; every argument was checked to come out whole, so the
	// viewer gets exactly these arguments and no value can add or change one.
	FProcHandle Process;
	if (bQuotable)
	{
		Process = FPlatformProcess::CreateProc(*ViewerPath, *Arguments, true, false, false, nullptr, 0,
		                                       *FPaths::GetPath(ViewerPath), nullptr, nullptr);
	}
	if (!Process.IsValid())
	{
		OutError = TEXT("Could not launch the Ostra Viewer.");
		UE_LOG(LogTemp, Error, TEXT("Ostra Viewer: failed to launch '%s' %s"), *ViewerPath, *Arguments);
		return false;
	}
	UE_LOG(LogTemp, Log, TEXT("Ostra Viewer: launched %s"), *Arguments);
	FPlatformProcess::CloseProc(Process);
	return true;
}
