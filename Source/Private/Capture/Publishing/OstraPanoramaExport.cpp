#include "Capture/Publishing/OstraPanoramaExport.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraLib.h"
#include "Core/OstraSafePaths.h"
#include "EngineUtils.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"

namespace
{
	FOstraPanoramaSources GOverride;

	bool ContainsIgnoringCase(const TArray<FString>& List, const FString& Path)
	{
		return List.ContainsByPredicate([&Path](const FString& Entry)
		                                { return Entry.Equals(Path, ESearchCase::IgnoreCase); });
	}
} // namespace

FOstraPanoramaSources FOstraPanoramaExport::DefaultSources()
{
	FOstraPanoramaSources Sources;
	Sources.Tile = [](const FString& OutputDir, const FString& ExportDir, const FString& GroupPath,
	                  const FString& NodeFolder, EOstraExportFormat Format)
	{ return FOstraPanoTiler::TileRenderOutput(OutputDir, ExportDir, GroupPath, NodeFolder, Format); };
	// The minimap shows every capture marker of the level, not only the ones being published.
	Sources.Minimap = [](const FString& ExportDir)
	{
		TArray<AOstraCaptureMarker*> Markers;
		if (UWorld* World = FOstraEngineUtils::GetEditorWorld())
		{
			for (TActorIterator<AOstraCaptureMarker> It(World); It; ++It)
			{
				Markers.Add(*It);
			}
		}
		return FOstraMinimapCapture::Capture(Markers, ExportDir);
	};
	if (GOverride.Tile)
	{
		Sources.Tile = GOverride.Tile;
	}
	if (GOverride.Minimap)
	{
		Sources.Minimap = GOverride.Minimap;
	}
	return Sources;
}

void FOstraPanoramaExport::OverrideSources(const FOstraPanoramaSources& Sources)
{
	GOverride = Sources;
}

FString FOstraPanoramaExport::CapturesRoot()
{
	return FOstraSafePaths::FullPath(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures")));
}

FString FOstraPanoramaExport::NodeFolder(const FOstraMarkerUploadData& Marker)
{
	if (Marker.GroupType == 1)
	{
		return FString::FromInt(Marker.NodeIndex);
	}
	return FString::Printf(TEXT("%d_%d_%d"), Marker.GridIndex.X, Marker.GridIndex.Y, Marker.GridIndex.Z);
}

void FOstraPanoramaExport::NameRenderOutput(const FString& Folder, const FString& TempName, const FString& FinalName,
                                            const FString& Pattern)
{
	IFileManager& Files = IFileManager::Get();
	const FString Temp = FPaths::Combine(Folder, TempName);
	const FString Final = FPaths::Combine(Folder, FinalName);
	if (FPaths::FileExists(Temp))
	{
		Files.Move(*Final, *Temp, true, true, false, true);
	}
	if (FPaths::FileExists(Final))
	{
		return;
	}
	TArray<FString> Matches;
	Files.FindFiles(Matches, *FPaths::Combine(Folder, Pattern), true, false);
	if (!Matches.IsEmpty() && !Matches[0].Equals(FinalName, ESearchCase::IgnoreCase))
	{
		Files.Move(*Final, *FPaths::Combine(Folder, Matches[0]), true, true, false, true);
	}
}

bool FOstraPanoramaExport::NameByContent(const FString& Folder, const FString& Name, FString& OutName,
                                         FString& OutError)
{
	const FString Path = FPaths::Combine(Folder, Name);
	FString Hash;
	if (!FOstraLib::ContentHashFile(Path, Hash, OutError))
	{
		return false;
	}
	const FString NewName = FString::Printf(TEXT("%s_%s"), *Hash, *Name);
	if (!IFileManager::Get().Move(*FPaths::Combine(Folder, NewName), *Path, true, true, false, true))
	{
		OutError = FString::Printf(TEXT("could not rename '%s' to '%s'"), *Path, *NewName);
		return false;
	}
	OutName = NewName;
	return true;
}

void FOstraPanoramaExport::Prune(const FString& ExportDir, const TArray<FString>& Keep)
{
	TArray<FString> Found;
	IFileManager::Get().FindFilesRecursive(Found, *ExportDir, TEXT("*"), true, false);
	for (const FString& File : Found)
	{
		const FString Path = FOstraSafePaths::FullPath(File);
		// A file reached through a link to elsewhere is never deleted from here.
		if (ContainsIgnoringCase(Keep, Path) || !FOstraSafePaths::IsStrictlyBelow(ExportDir, Path))
		{
			continue;
		}
		UE_LOG(LogTemp, Log, TEXT("Ostra Upload: leaving out '%s', not part of the version"), *Path);
		IFileManager::Get().Delete(*Path, false, true, true);
	}
}
