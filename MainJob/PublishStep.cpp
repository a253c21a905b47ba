/*
 * Publishes the panorama step's EXR as a new version of the demo lobby through the editor
 * subsystem, then inspects what the local service stored. It first fetches the project and the
 * asset by their fixed ids, waiting on each fetch, and makes both active. It then writes three
 * render folders, describes them as two markers of the Hall grid and one of the Walk spline, and
 * uploads them under a fresh GUID. The host loop is pumped until the completion callback fires.
 * Afterwards it lists the lobby's versions, counts the stored files by top-level folder and copies
 * the manifest's minimap into ScreenshotDir. It needs courtyard_equirect.exr, which
 * RunPanoramaStep writes, to exist already.
 */
#include "PublishStep.h"

#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraMarkerUploadData.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Host/HostLoop.h"
#include "MainJobDriver.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <cstdio>

namespace
{
	using Driver = FMainJobDriver;

	/** A render folder as the render manager leaves it: the panorama, a depth image, a cryptomatte manifest. */
	bool WriteRenderFolder(const FString& Source, const FString& Folder, const TCHAR* Object)
	{
		IFileManager& Files = IFileManager::Get();
		Files.MakeDirectory(*Folder, true);
		// The && chain writes the manifest only if the panorama copy succeeded. The object name
		// fills the manifest's one value, written as UTF-8 without a byte order mark.
		return Files.Copy(*FPaths::Combine(Folder, TEXT("render_equirect.exr")), *Source) == COPY_OK &&
		       FFileHelper::SaveStringToFile(FString::Printf(TEXT("{\"a8fce865\": \"%s\"}"), Object),
		                                     *FPaths::Combine(Folder, TEXT("manifest.json")),
		                                     FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}

	/** A point of the manifest's minimap bounds, in metres. */
	bool ReadPoint(const TSharedPtr<FJsonObject>& Bounds, const TCHAR* Name, double& OutX, double& OutY)
	{
		const TSharedPtr<FJsonObject>* Point = nullptr;
		// Short-circuiting means Point is dereferenced only after TryGetObjectField has set it. A
		// missing x or y makes the whole point fail.
		return Bounds.IsValid() && Bounds->TryGetObjectField(Name, Point) &&
		       (*Point)->TryGetNumberField(TEXT("x"), OutX) && (*Point)->TryGetNumberField(TEXT("y"), OutY);
	}

	/**
	 * Copies the minimap the version was published with (its manifest names it for each capture group, stored in
	 * the group's folder) into ScreenshotDir/Minimap and says which square of the level it shows.
	 */
	bool KeepMinimap(const FString& Stored, const FString& ScreenshotDir)
	{
		TArray<FString> Manifests;
		// With only files requested, FindFiles returns bare names, so the chosen one is joined to
		// Stored again. When several manifests match, the first listed is used.
		IFileManager::Get().FindFiles(Manifests, *FPaths::Combine(Stored, TEXT("*_environment.json")), true, false);
		FString Text;
		TSharedPtr<FJsonObject> Manifest;
		if (Manifests.IsEmpty() || !FFileHelper::LoadFileToString(Text, *FPaths::Combine(Stored, Manifests[0])) ||
		    !FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Text), Manifest) || !Manifest.IsValid())
		{
			return Driver::Fail(TEXT("the published version has no manifest"));
		}
		// Grid groups are tried before spline groups. Within a kind only the first group is looked
		// at, and a kind whose first group lacks a field falls through to the next kind.
		for (const TCHAR* Kind : {TEXT("grids"), TEXT("splines")})
		{
			const TArray<TSharedPtr<FJsonValue>>* Groups = nullptr;
			const TSharedPtr<FJsonObject>* Group = nullptr;
			const TSharedPtr<FJsonObject>* Bounds = nullptr;
			FString Path, MapName;
			double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
			// Only bare names are accepted: a path or map name such as "a/b.png" differs from its
			// clean filename, so that group is skipped.
			if (!Manifest->TryGetArrayField(Kind, Groups) || Groups->IsEmpty() || !(*Groups)[0].IsValid() ||
			    !(*Groups)[0]->TryGetObject(Group) || !(*Group)->TryGetStringField(TEXT("path"), Path) ||
			    !(*Group)->TryGetStringField(TEXT("mapName"), MapName) ||
			    !(*Group)->TryGetObjectField(TEXT("minimap_bounds"), Bounds) ||
			    !ReadPoint(*Bounds, TEXT("min"), MinX, MinY) || !ReadPoint(*Bounds, TEXT("max"), MaxX, MaxY) ||
			    FPaths::GetCleanFilename(MapName) != MapName || FPaths::GetCleanFilename(Path) != Path)
			{
				continue;
			}
			const FString Kept = FPaths::Combine(ScreenshotDir, TEXT("Minimap"), MapName);
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(Kept), true);
			// The stored minimap lives at Stored/<path>/<mapName> and is kept under the same file
			// name in ScreenshotDir/Minimap.
			if (IFileManager::Get().Copy(*Kept, *FPaths::Combine(Stored, Path, MapName)) != COPY_OK)
			{
				return Driver::Fail(TEXT("the published minimap could not be kept"));
			}
			std::printf("Minimap     %s (%.1f, %.1f) .. (%.1f, %.1f) m\n", TCHAR_TO_UTF8(*Kept), MinX, MinY, MaxX,
			            MaxY);
			// The function returns after the first minimap it keeps, so at most one is copied.
			return true;
		}
		// Reached when neither "grids" nor "splines" had a first group with a path, a map name and
		// both corners of its bounds.
		return Driver::Fail(TEXT("the published version names no minimap"));
	}
} // namespace

bool RunPublishStep(UOstraEditorSubsystem& Subsystem, const FString& ServiceDataDir, const FString& ScreenshotDir)
{
	const FString Captures = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraCaptures"));
	// This is the same file RunPanoramaStep writes, and each of the three render folders gets a
	// copy of it.
	const FString Source = FPaths::Combine(Captures, TEXT("Courtyard"), TEXT("courtyard_equirect.exr"));

	TArray<FOstraProject> Projects;
	// Await keeps the host loop turning until the fetch's callback has delivered its array into
	// Projects.
	FHostLoop::Await<TArray<FOstraProject>>([&](auto Done) { Subsystem.FetchProjectsAsync(MoveTemp(Done)); }, Projects);
	const FOstraProject* Harbour =
	    Projects.FindByPredicate([](const FOstraProject& Project) { return Project.Id == TEXT("prj-harbour"); });
	if (!Harbour)
	{
		return Driver::Fail(TEXT("the demo project is not on the service"));
	}
	// The project is made active before its assets are fetched and before the upload starts.
	Subsystem.SetActiveProject(*Harbour);
	TArray<FOstraAsset> Assets;
	FHostLoop::Await<TArray<FOstraAsset>>([&](auto Done) { Subsystem.FetchAssetsAsync(Harbour->Id, MoveTemp(Done)); },
	                                      Assets);
	const FOstraAsset* Lobby =
	    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
	if (!Lobby)
	{
		return Driver::Fail(TEXT("the demo panorama asset is not on the service"));
	}
	// The fetched list is stored on the subsystem before the lobby is made active, so the
	// subsystem's list and its active asset agree.
	Subsystem.Assets = Assets;
	Subsystem.SetActiveAsset(*Lobby);

	TArray<FOstraMarkerUploadData> Markers;
	const TCHAR* Names[] = {TEXT("Hall_0_0_0"), TEXT("Hall_1_0_0"), TEXT("Walk_0")};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		FOstraMarkerUploadData Marker;
		Marker.OutputDir = FPaths::ConvertRelativePathToFull(FPaths::Combine(Captures, Names[Index]));
		// Only the first marker's manifest names "Cube"; the other two name "Floor".
		if (!WriteRenderFolder(Source, Marker.OutputDir, Index == 0 ? TEXT("Cube") : TEXT("Floor")))
		{
			return Driver::Fail(TEXT("the demo render folders could not be written"));
		}
		// The markers stand 400 cm apart along X, at X = 0, 400 and 800, all at Y 200 and Z 150.
		Marker.Position = FVector(400.0 * Index, 200.0, 150.0);
		Marker.Dims = FIntVector(2, 1, 1);
		// Markers 0 and 1 fill cells (0,0,0) and (1,0,0) of the 2×1×1 Hall grid. The third
		// marker's values are overridden just below.
		Marker.GridIndex = FIntVector(Index, 0, 0);
		Marker.GroupName = TEXT("Hall");
		if (Index == 2)
		{
			// Group type 1 with path spline_0 and name Walk moves the third marker into its own
			// spline group. The first two keep the default type and group path.
			Marker.GroupType = 1;
			Marker.GroupPath = TEXT("spline_0");
			Marker.GroupName = TEXT("Walk");
		}
		Markers.Add(Marker);
	}

	// A new lowercase, hyphenated GUID per run gives each run its own version. The same id later
	// locates the version's storage folder.
	const FString VersionId = FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
	bool bDone = false;
	bool bOk = false;
	FString Message;
	int32 Total = 0;
	// The progress callback keeps only the latest files total, which goes into the summary line.
	Subsystem.UploadMarkersAsync(
	    Markers, VersionId, FIntPoint(2048, 1024), EOstraExportFormat::Exr,
	    [&Total](int32, int32 FilesTotal, FString) { Total = FilesTotal; },
	    [&](bool bSucceeded, FString Text)
	    {
		    bDone = true;
		    bOk = bSucceeded;
		    Message = Text;
	    });
	// If 300 s pass without the completion callback, bOk is still false and the step fails, with
	// Message empty.
	FHostLoop::PumpUntil([&] { return bDone; }, 300.0);
	if (!bOk)
	{
		return Driver::Fail(FString::Printf(TEXT("the panorama version was not published: %s"), *Message));
	}
	// The ", " and the service's message are printed only when the message is non-empty.
	std::printf("Published   panorama version %s of %s: %d files%s%s\n", TCHAR_TO_UTF8(*VersionId),
	            TCHAR_TO_UTF8(*Lobby->Name), Total, Message.IsEmpty() ? "" : ", ", TCHAR_TO_UTF8(*Message));

	// What the service holds now: the asset's versions, and the new version's files in its data folder.
	TArray<FOstraVersion> Versions;
	FHostLoop::Await<TArray<FOstraVersion>>([&](auto Done) { Subsystem.FetchVersionsAsync(Lobby->Id, MoveTemp(Done)); },
	                                        Versions);
	for (const FOstraVersion& Version : Versions)
	{
		std::printf("  Version %d  %s  main file %s, thumbnail %s\n", Version.Number, TCHAR_TO_UTF8(*Version.Id),
		            TCHAR_TO_UTF8(*Version.File), TCHAR_TO_UTF8(*Version.Thumbnail));
	}
	const FString Stored =
	    FPaths::Combine(ServiceDataDir, TEXT("storage"),
	                    Harbour->OrganisationId.IsEmpty() ? TEXT("org-demo") : *Harbour->OrganisationId, Harbour->Id,
	                    Lobby->Id, VersionId);
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *Stored, TEXT("*"), true, false);
	int64 Bytes = 0;
	TMap<FString, int32> PerFolder;
	for (const FString& File : Files)
	{
		Bytes += IFileManager::Get().FileSize(*File);
		// Removing Stored and its separator leaves a relative path. Splitting at the first "/"
		// names its top folder: "tiles/a.ktx2" counts under "tiles", while a file directly in the
		// version folder counts under ".".
		FString Relative = File.Mid(Stored.Len() + 1);
		FString Folder;
		PerFolder.FindOrAdd(Relative.Split(TEXT("/"), &Folder, nullptr) ? Folder : FString(TEXT("."))) += 1;
	}
	std::printf("  Stored    %d files, %lld bytes, in %s\n", Files.Num(), (long long)Bytes, TCHAR_TO_UTF8(*Stored));
	for (const TPair<FString, int32>& Entry : PerFolder)
	{
		std::printf("    %-10s %d files\n", TCHAR_TO_UTF8(*Entry.Key), Entry.Value);
	}
	// An empty version folder fails the step without looking for a minimap.
	return Files.Num() > 0 && KeepMinimap(Stored, ScreenshotDir);
}
