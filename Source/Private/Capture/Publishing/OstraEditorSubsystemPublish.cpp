// Panorama publishing: the export of rendered markers as one environment version, its embeds, and the
// environment manifest entry points.

#include "Capture/Types/OstraRenderTypes.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Capture/Publishing/OstraEnvironmentManifest.h"
#include "Core/OstraLib.h"
#include "Core/OstraLocalFiles.h"
#include "Core/OstraMarkerUploadData.h"
#include "Capture/Publishing/OstraPanoramaExport.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraSceneGraph.h"
#include "Core/OstraVersionFiles.h"
#include "EngineUtils.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	/** One tag per actor that shows a published model: its model version and its label. */
	TArray<FOstraEmbedTag> CollectEmbedTags(UWorld* World)
	{
		TArray<FOstraEmbedTag> Tags;
		if (!World)
		{
			return Tags;
		}
		for (TActorIterator<AActor> It(World); It; ++It)
		{
			FString AssetId;
			FString VersionId;
			FString Hash;
			FOstraEngineUtils::ParseModelTags(*It, AssetId, VersionId, Hash);
			if (!AssetId.IsEmpty() && !VersionId.IsEmpty())
			{
				Tags.Add(FOstraEmbedTag{VersionId, It->GetActorLabel()});
			}
		}
		return Tags;
	}
} // namespace

FString UOstraEditorSubsystem::BuildEnvironmentJson(const FString& ProjectName, const FString& SceneName,
                                                    const FVector& Position, const FIntPoint& Resolution,
                                                    const FString& TileHash, const FString& MapName, double MinX,
                                                    double MinY, double MaxX, double MaxY, bool bDepth,
                                                    bool bCryptomatte, EOstraExportFormat Format)
{
	FOstraEnvironmentNode Node;
	Node.Position = Position;
	Node.TileHash = TileHash;
	return BuildEnvironmentJson(ProjectName, SceneName, Resolution, {Node}, MapName, MinX, MinY, MaxX, MaxY, bDepth,
	                            bCryptomatte, Format, FString());
}

FString UOstraEditorSubsystem::BuildEnvironmentJson(const FString& ProjectName, const FString& SceneName,
                                                    const FIntPoint& Resolution,
                                                    const TArray<FOstraEnvironmentNode>& Nodes, const FString& MapName,
                                                    double MinX, double MinY, double MaxX, double MaxY, bool bDepth,
                                                    bool bCryptomatte, EOstraExportFormat Format,
                                                    const FString& SceneGraphName)
{
	FOstraEnvironmentInfo Info;
	Info.ProjectName = ProjectName;
	Info.SceneName = SceneName;
	Info.Resolution = Resolution;
	Info.MapName = MapName;
	Info.MinX = MinX;
	Info.MinY = MinY;
	Info.MaxX = MaxX;
	Info.MaxY = MaxY;
	Info.bDepth = bDepth;
	Info.bCryptomatte = bCryptomatte;
	Info.Format = Format;
	Info.SceneGraphName = SceneGraphName;
	return FOstraEnvironmentManifest::Build(Info, Nodes);
}

void UOstraEditorSubsystem::UploadMarkersAsync(const TArray<FOstraMarkerUploadData>& Markers, const FString& VersionId,
                                               const FIntPoint& Resolution, EOstraExportFormat Format,
                                               TFunction<void(int32, int32, FString)> OnProgress,
                                               TFunction<void(bool, FString)> OnDone)
{
	if (!IsAuthenticated() || ActiveAsset.Id.IsEmpty())
	{
		OnDone(false, TEXT("Not authenticated or no active asset."));
		return;
	}
	if (Markers.IsEmpty())
	{
		OnDone(false, TEXT("No markers to upload."));
		return;
	}
	FOstraPanoramaRequest Request;
	Request.Markers = Markers;
	Request.VersionId = VersionId;
	Request.Resolution = Resolution;
	Request.Format = Format;
	Request.ProjectName = ActiveProject.Name;
	Request.SceneName = ActiveAsset.Name;
	FOstraPanoramaPrepared Prepared;
	FString Error;
	if (!FOstraPanoramaExport::Prepare(
	        Request, FOstraPanoramaExport::DefaultSources(), [this](const FString& Line) { BroadcastStatus(Line); },
	        Prepared, Error))
	{
		OnDone(false, Error);
		return;
	}
	const TArray<FOstraEmbedTag> Tags = CollectEmbedTags(FOstraEngineUtils::GetEditorWorld());
	const FString AssetId = ActiveAsset.Id;
	UploadVersionAsync(
	    AssetId, VersionId, Prepared.ExportDir, Prepared.Files, MoveTemp(OnProgress),
	    [this, AssetId, VersionId, Prepared, Tags, OnDone = MoveTemp(OnDone)](bool bOk, FString UploadError,
	                                                                          FOstraVersion)
	    {
		    if (!bOk)
		    {
			    // The export and render folders stay for a resume.
			    OnDone(false, UploadError);
			    return;
		    }
		    PutEmbedsAsync(AssetId, VersionId, Prepared.SceneGraphPath, Tags,
		                   [Prepared, OnDone](bool bEmbedsOk, FString EmbedsError)
		                   {
			                   for (const FString& Folder : Prepared.CleanupList)
			                   {
				                   FOstraSafePaths::DeleteTreeUnder(Prepared.CleanupRoot, Folder);
			                   }
			                   OnDone(true, bEmbedsOk ? FString()
			                                          : FString::Printf(TEXT("Export complete, but its models could ")
			                                                                TEXT("not be linked: %s"),
			                                                            *EmbedsError));
		                   });
	    });
}

void UOstraEditorSubsystem::PutEmbedsAsync(const FString& AssetId, const FString& VersionId,
                                           const FString& SceneGraphPath, const TArray<FOstraEmbedTag>& Tags,
                                           TFunction<void(bool, FString)> OnDone)
{
	if (Tags.IsEmpty())
	{
		OnDone(true, FString());
		return;
	}
	const FString Scratch = FPaths::ConvertRelativePathToFull(
	    FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraUploads"), TEXT("_scratch")));
	IFileManager::Get().MakeDirectory(*Scratch, true);
	const FString TagsPath = FPaths::CreateTempFilename(*Scratch, TEXT("tags_"), TEXT(".json"));
	const FString EmbedsPath = FPaths::CreateTempFilename(*Scratch, TEXT("embeds_"), TEXT(".json"));
	FString TagsJson;
	FString Body;
	FString Error;
	bool bBuilt =
	    FOstraSceneGraph::BuildEmbedTagsJson(Tags, TagsJson, Error) &&
	    FFileHelper::SaveStringToFile(TagsJson, *TagsPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM) &&
	    FOstraLib::EmbedsBuildFile(SceneGraphPath, TagsPath, EmbedsPath, Error);
	if (bBuilt)
	{
		const FOstraLocalFiles::EResult Read =
		    FOstraLocalFiles::LoadText(EmbedsPath, OstraLocalFileLimits::LibraryDocument, Body);
		bBuilt = Read == FOstraLocalFiles::EResult::Read;
		if (Read == FOstraLocalFiles::EResult::TooLarge)
		{
			Error = TEXT("the embeds document ") +
			        FOstraLocalFiles::Describe(Read, EmbedsPath, OstraLocalFileLimits::LibraryDocument);
		}
	}
	IFileManager::Get().Delete(*TagsPath, false, true, true);
	IFileManager::Get().Delete(*EmbedsPath, false, true, true);
	if (!bBuilt)
	{
		OnDone(false, Error.IsEmpty() ? FString(TEXT("the embeds could not be built")) : Error);
		return;
	}
	MakeRequest(TEXT("PUT"),
	            FString::Printf(TEXT("assets/%s/versions/%s/embeds"), *FOstraApiJson::PathSegment(AssetId),
	                            *FOstraApiJson::PathSegment(VersionId)),
	            Body, true,
	            [OnDone = MoveTemp(OnDone)](bool bOk, int32 Code, FString Reply)
	            { OnDone(bOk, bOk ? FString() : FString::Printf(TEXT("HTTP %d %s"), Code, *Reply)); });
}
