// The steps of one panorama export, in order: tile every marker, bring in its depth and cryptomatte
// images, write the scene graph, copy the minimap into each group, write the manifest, prune.

#include "Capture/Publishing/OstraEnvironmentManifest.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraLocalFiles.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraSceneGraph.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

namespace
{
	void AddUnique(TArray<FString>& List, const FString& Path)
	{
		const FString Entry = FOstraSafePaths::FullPath(Path);
		if (!List.ContainsByPredicate([&Entry](const FString& Item)
		                              { return Item.Equals(Entry, ESearchCase::IgnoreCase); }))
		{
			List.Add(Entry);
		}
	}

	const TCHAR* FormatWord(EOstraExportFormat Format)
	{
		return Format == EOstraExportFormat::Jpg   ? TEXT("JPG")
		       : Format == EOstraExportFormat::Exr ? TEXT("EXR")
		                                           : TEXT("KTX2");
	}

	bool SaveText(const FString& Text, const FString& Path, FString& OutError)
	{
		if (!FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM))
		{
			OutError = FString::Printf(TEXT("could not write '%s'"), *Path);
			return false;
		}
		return true;
	}

	/**
	 * Adds the names of the render's cryptomatte manifest; nothing when it is missing or unreadable (a render
	 * without a cryptomatte pass has none). False only for a manifest larger than any the pass writes: the
	 * folder holds something else, and publishing it without its objects would hide that.
	 */
	bool ReadObjectNames(const FString& RenderDir, TArray<FString>& OutNames, FString& OutError)
	{
		const FString Path = FPaths::Combine(RenderDir, TEXT("manifest.json"));
		FString Text;
		const FOstraLocalFiles::EResult Read =
		    FOstraLocalFiles::LoadText(Path, OstraLocalFileLimits::RenderManifest, Text);
		if (Read == FOstraLocalFiles::EResult::TooLarge)
		{
			OutError = FString::Printf(TEXT("Could not read the cryptomatte manifest: %s."),
			                           *FOstraLocalFiles::Describe(Read, Path, OstraLocalFileLimits::RenderManifest));
			return false;
		}
		const TSharedPtr<FJsonObject> Manifest =
		    Read == FOstraLocalFiles::EResult::Read ? FOstraApiJson::ReadObject(Text) : nullptr;
		if (!Manifest.IsValid())
		{
			return true;
		}
		for (const auto& Member : Manifest->Values)
		{
			FString Name;
			if (Member.Value.IsValid() && Member.Value->TryGetString(Name))
			{
				OutNames.Add(Name);
			}
		}
		return true;
	}

	/** Writes Text as Name in Folder and gives it its content-hashed name. */
	bool WriteNamedByContent(const FString& Folder, const TCHAR* Name, const FString& Text, FString& OutName,
	                         FString& OutError)
	{
		return SaveText(Text, FPaths::Combine(Folder, Name), OutError) &&
		       FOstraPanoramaExport::NameByContent(Folder, Name, OutName, OutError);
	}
} // namespace

bool FOstraPanoramaExport::Prepare(const FOstraPanoramaRequest& Request, const FOstraPanoramaSources& Sources,
                                   TFunctionRef<void(const FString&)> Status, FOstraPanoramaPrepared& Out,
                                   FString& OutError)
{
	// Ids and group paths come from the export-state file: each names a folder, so only plain names pass.
	if (!FOstraSafePaths::IsStrictId(Request.VersionId))
	{
		OutError = FString::Printf(TEXT("The version id '%s' is not valid."), *Request.VersionId);
		return false;
	}
	for (int32 Index = 0; Index < Request.Markers.Num(); ++Index)
	{
		if (!FOstraSafePaths::IsPlainFolderName(Request.Markers[Index].GroupPath))
		{
			OutError = FString::Printf(TEXT("Marker %d has a group path that is not a plain folder name: '%s'."), Index,
			                           *Request.Markers[Index].GroupPath);
			return false;
		}
	}

	// Render folders come from there as well: only folders inside the captures folder are read, renamed and
	// uploaded, compared after links and ".." are resolved.
	const FString Captures = CapturesRoot();
	for (int32 Index = 0; Index < Request.Markers.Num(); ++Index)
	{
		if (!FOstraSafePaths::IsStrictlyBelow(Captures, Request.Markers[Index].OutputDir))
		{
			OutError = FString::Printf(TEXT("Marker %d has a render folder outside the capture output folder '%s': "
			                                "'%s'."),
			                           Index, *Captures, *Request.Markers[Index].OutputDir);
			return false;
		}
	}

	IFileManager& FileManager = IFileManager::Get();
	const FString ExportDir = FPaths::Combine(CapturesRoot(), FString::Printf(TEXT("_v_%s"), *Request.VersionId));
	FileManager.MakeDirectory(*ExportDir, true);

	TArray<FString> UploadList;
	TArray<FOstraEnvironmentNode> Nodes;
	TArray<FString> ObjectNames;
	bool bDepth = false;
	bool bCryptomatte = false;
	FString Thumbnail;
	int32 TiledFiles = 0;
	for (int32 Index = 0; Index < Request.Markers.Num(); ++Index)
	{
		const FOstraMarkerUploadData& Marker = Request.Markers[Index];
		const FString Node = NodeFolder(Marker);
		const FOstraPanoramaTiling Tiles =
		    Sources.Tile(Marker.OutputDir, ExportDir, Marker.GroupPath, Node, Request.Format);
		if (!Tiles.bSuccess)
		{
			OutError =
			    FString::Printf(TEXT("Could not tile render output for marker %d ('%s'). Ensure MRG has completed."),
			                    Index, *Marker.OutputDir);
			return false;
		}
		const FString Line = FString::Printf(
		    TEXT("Ostra Benchmark: marker='%s' format=%s resolution=%dx%d totalExportSize=%.2fMB tileSize=%.1fKB ")
		        TEXT("tilingTime=%.2fs"),
		    *Marker.GroupName, FormatWord(Request.Format), Request.Resolution.X, Request.Resolution.Y,
		    static_cast<double>(Tiles.TotalBytes) / 1048576.0, static_cast<double>(Tiles.FirstTileBytes) / 1024.0,
		    Tiles.TilingSeconds);
		UE_LOG(LogTemp, Log, TEXT("%s"), *Line);
		Status(Line);

		for (const FString& File : Tiles.Files)
		{
			UploadList.Add(FOstraSafePaths::FullPath(File));
		}
		TiledFiles += Tiles.Files.Num();
		if (Thumbnail.IsEmpty() && !Tiles.PreviewPath.IsEmpty())
		{
			Thumbnail = FPaths::GetCleanFilename(Tiles.PreviewPath);
		}

		FOstraEnvironmentNode Entry;
		Entry.Position = Marker.Position;
		Entry.TileHash = Tiles.TileHash;
		Entry.GridIndex = Marker.GridIndex;
		Entry.Dims = Marker.Dims;
		Entry.GroupType = Marker.GroupType;
		Entry.GroupPath = Marker.GroupPath;
		Entry.GroupName = Marker.GroupName;
		Entry.NodeIndex = Marker.NodeIndex;
		Nodes.Add(Entry);

		const FString DepthName = FString::Printf(TEXT("%s_depth.jpg"), *Tiles.TileHash);
		const FString CryptoName = FString::Printf(TEXT("%s_cryptomatte.exr"), *Tiles.TileHash);
		NameRenderOutput(Marker.OutputDir, TEXT("depth_tmp.jpg"), DepthName, TEXT("*_depth.jpg"));
		NameRenderOutput(Marker.OutputDir, TEXT("cryptomatte_tmp.exr"), CryptoName, TEXT("*_cryptomatte.exr"));
		TArray<FString> Noted;
		for (const FString& Name : {DepthName, CryptoName})
		{
			if (FPaths::FileExists(FPaths::Combine(Marker.OutputDir, Name)))
			{
				Noted.Add(Name);
				(Name == DepthName ? bDepth : bCryptomatte) = true;
			}
		}
		const FString NodeDir = FPaths::Combine(ExportDir, Marker.GroupPath, Node);
		FileManager.MakeDirectory(*NodeDir, true);
		for (const FString& Name : Noted)
		{
			const FString Destination = FPaths::Combine(NodeDir, Name);
			if (FileManager.Copy(*Destination, *FPaths::Combine(Marker.OutputDir, Name), true, true) == COPY_OK)
			{
				AddUnique(UploadList, Destination);
			}
		}
	}

	for (const FOstraMarkerUploadData& Marker : Request.Markers)
	{
		if (!ReadObjectNames(Marker.OutputDir, ObjectNames, OutError))
		{
			return false;
		}
	}

	TSharedPtr<FJsonObject> Graph;
	FString GraphText;
	FString SceneGraphName;
	FString Error;
	if (FOstraSceneGraph::BuildSceneGraph(ObjectNames, Graph, Error))
	{
		FJsonSerializer::Serialize(Graph.ToSharedRef(), TJsonWriterFactory<TCHAR>::Create(&GraphText));
	}
	if (!Graph.IsValid() || !WriteNamedByContent(ExportDir, TEXT("scene_graph.json"), GraphText, SceneGraphName, Error))
	{
		OutError = FString::Printf(TEXT("Could not write the scene graph: %s"), *Error);
		return false;
	}
	AddUnique(UploadList, FPaths::Combine(ExportDir, SceneGraphName));

	FOstraEnvironmentInfo Info;
	const FOstraPanoramaMinimap Minimap = Sources.Minimap(ExportDir);
	if (Minimap.bSuccess)
	{
		TArray<FString> Groups;
		for (const FOstraMarkerUploadData& Marker : Request.Markers)
		{
			if (Groups.ContainsByPredicate([&Marker](const FString& Group)
			                               { return Group.Equals(Marker.GroupPath, ESearchCase::IgnoreCase); }))
			{
				continue;
			}
			Groups.Add(Marker.GroupPath);
			const FString GroupDir = FPaths::Combine(ExportDir, Marker.GroupPath);
			FileManager.MakeDirectory(*GroupDir, true);
			const FString Destination = FPaths::Combine(GroupDir, Minimap.FileName);
			if (FileManager.Copy(*Destination, *Minimap.FilePath, true, true) == COPY_OK)
			{
				AddUnique(UploadList, Destination);
			}
		}
		Info.MapName = Minimap.FileName;
		Info.MinX = Minimap.MinX;
		Info.MinY = Minimap.MinY;
		Info.MaxX = Minimap.MaxX;
		Info.MaxY = Minimap.MaxY;
	}

	Info.ProjectName = Request.ProjectName;
	Info.SceneName = Request.SceneName;
	Info.Resolution = Request.Resolution;
	Info.bDepth = bDepth;
	Info.bCryptomatte = bCryptomatte;
	Info.Format = Request.Format;
	Info.SceneGraphName = SceneGraphName;
	FString ManifestName;
	if (!WriteNamedByContent(ExportDir, TEXT("environment.json"), FOstraEnvironmentManifest::Build(Info, Nodes),
	                         ManifestName, Error))
	{
		OutError = FString::Printf(TEXT("Could not write the environment manifest: %s"), *Error);
		return false;
	}
	AddUnique(UploadList, FPaths::Combine(ExportDir, ManifestName));

	if (TiledFiles == 0)
	{
		OutError = TEXT("No tile files were generated.");
		return false;
	}
	UE_LOG(LogTemp, Log, TEXT("Ostra Upload: %d marker(s), %d file(s), version %s"), Request.Markers.Num(),
	       UploadList.Num(), *Request.VersionId);

	Out.ExportDir = FOstraSafePaths::FullPath(ExportDir);
	Out.CleanupRoot = CapturesRoot();
	Out.CleanupList = {Out.ExportDir};
	for (const FOstraMarkerUploadData& Marker : Request.Markers)
	{
		Out.CleanupList.Add(FOstraSafePaths::FullPath(Marker.OutputDir));
	}
	Prune(Out.ExportDir, UploadList);

	Out.UploadList = MoveTemp(UploadList);
	Out.SceneGraphPath = FOstraSafePaths::FullPath(FPaths::Combine(ExportDir, SceneGraphName));
	Out.Files = FOstraVersionFiles();
	Out.Files.Kind = EOstraLibVersionKind::Environment;
	Out.Files.File = ManifestName;
	Out.Files.Thumbnail = Thumbnail;
	return true;
}
