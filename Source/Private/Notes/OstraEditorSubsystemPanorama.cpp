// A note's panorama: the version's environment manifest (cached per version), the note's capture node,
// its preview image, and the download of the node's 32 tiles into a local folder.

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraDownloadSink.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraNoteVersion.h"
#include "Notes/OstraPanoramaNode.h"
#include "Core/OstraSafePaths.h"
#include "Notes/OstraViewerSidecar.h"
#include "Serialization/JsonSerializer.h"

void UOstraEditorSubsystem::FetchVersionManifestAsync(
    const FOstraAsset& Asset, int32 WantedVersion, TFunction<void(bool, TSharedPtr<FJsonObject>, FOstraVersion)> OnDone)
{
	FetchVersionsAsync(
	    Asset.Id,
	    [this, ProjectId = Asset.ProjectId, WantedVersion,
	     OnDone = MoveTemp(OnDone)](bool bOk, TArray<FOstraVersion> Versions) mutable
	    {
		    UE_LOG(LogTemp, Log, TEXT("OstraPano: manifest — %d version(s), want v%d"), Versions.Num(), WantedVersion);
		    const FOstraVersion* Found = bOk ? FOstraNoteVersion::FindVersion(Versions, WantedVersion) : nullptr;
		    if (!Found || Found->Manifest.IsEmpty())
		    {
			    UE_LOG(LogTemp, Warning,
			           TEXT("OstraPano: no complete version with a manifest — cannot resolve panorama."));
			    OnDone(false, nullptr, FOstraVersion());
			    return;
		    }
		    const FOstraVersion Version = *Found;
		    if (const TSharedPtr<FJsonObject>* Cached = ManifestCache.Find(Version.Id))
		    {
			    OnDone(true, *Cached, Version);
			    return;
		    }
		    const FString Path = FOstraApiJson::VersionStoragePath(ProjectId, Version, Version.Manifest);
		    UE_LOG(LogTemp, Log, TEXT("OstraPano: fetching manifest at '%s'"), *Path);
		    FetchStorageBytesAsync(Path, OstraDownloadLimits::Manifest,
		                           [this, Version, OnDone = MoveTemp(OnDone)](bool bFetched, TArray<uint8> Bytes)
		                           {
			                           UE_LOG(LogTemp, Log, TEXT("OstraPano: manifest fetch ok=%d bytes=%d"),
			                                  bFetched ? 1 : 0, Bytes.Num());
			                           TSharedPtr<FJsonObject> Manifest;
			                           if (bFetched && Bytes.Num() > 0)
			                           {
				                           const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()),
				                                                   Bytes.Num());
				                           Manifest = FOstraApiJson::ReadObject(FString(Text.Length(), Text.Get()));
			                           }
			                           if (!Manifest.IsValid())
			                           {
				                           OnDone(false, nullptr, Version);
				                           return;
			                           }
			                           ManifestCache.Add(Version.Id, Manifest);
			                           OnDone(true, Manifest, Version);
		                           });
	    });
}

void UOstraEditorSubsystem::FetchNotePanoramaAsync(const FOstraNote& Note,
                                                   TFunction<void(bool, FOstraNotePanorama)> OnDone)
{
	if (ActiveAsset.Id.IsEmpty())
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraPano: no active asset."));
		OnDone(false, FOstraNotePanorama());
		return;
	}
	FetchVersionManifestAsync(
	    ActiveAsset, Note.AssetVersion,
	    [this, Asset = ActiveAsset, Note, OnDone = MoveTemp(OnDone)](bool bOk, TSharedPtr<FJsonObject> Manifest,
	                                                                 FOstraVersion Version) mutable
	    {
		    if (!bOk)
		    {
			    OnDone(false, FOstraNotePanorama());
			    return;
		    }
		    UE_LOG(LogTemp, Log, TEXT("OstraPano: note '%s' node_id='%s' v%d"), *Note.Id, *Note.NodeId,
		           Note.AssetVersion);
		    FString GroupPath, NodeName;
		    TSharedPtr<FJsonObject> Node;
		    if (!ResolvePanoramaNode(Manifest, Note, GroupPath, NodeName, Node))
		    {
			    OnDone(false, FOstraNotePanorama());
			    return;
		    }
		    FOstraNotePanorama Panorama;
		    Node->TryGetStringField(TEXT("tileHash"), Panorama.TileHash);
		    Panorama.TileBase = FOstraApiJson::VersionStoragePath(
		        Asset.ProjectId, Version, FString::Printf(TEXT("%s/%s"), *GroupPath, *NodeName));
		    const TSharedPtr<FJsonObject> Capture = FOstraApiJson::ObjectMember(Manifest, TEXT("capture"));
		    const TSharedPtr<FJsonObject> Export = FOstraApiJson::ObjectMember(Manifest, TEXT("export"));
		    double TileSize = 0.0;
		    if (Capture.IsValid() && Capture->TryGetNumberField(TEXT("tileSize"), TileSize))
		    {
			    Panorama.TileSize = int32(TileSize);
		    }
		    if (Export.IsValid())
		    {
			    Export->TryGetStringField(TEXT("tileFormat"), Panorama.TileFormat);
		    }
		    // The hash becomes part of file names here and in the tile cache: it must not name a folder.
		    if (!FOstraSafePaths::IsEmptyOrPlainTileHash(Panorama.TileHash))
		    {
			    UE_LOG(LogTemp, Warning, TEXT("OstraPano: refused the tile hash of note '%s'."), *Note.Id);
			    OnDone(false, FOstraNotePanorama());
			    return;
		    }

		    const FString FirstPreview =
		        Panorama.TileHash.IsEmpty()
		            ? FString::Printf(TEXT("%s/preview.jpg"), *Panorama.TileBase)
		            : FString::Printf(TEXT("%s/%s_node.jpg"), *Panorama.TileBase, *Panorama.TileHash);
		    const FString Fallback = FString::Printf(TEXT("%s/%s_preview.jpg"), *Panorama.TileBase, *Panorama.TileHash);
		    UE_LOG(LogTemp, Log, TEXT("OstraPano: fetching node image '%s'"), *FirstPreview);
		    FetchStorageBytesAsync(
		        FirstPreview, OstraDownloadLimits::Preview,
		        [this, Panorama, Fallback, OnDone = MoveTemp(OnDone)](bool bFetched, TArray<uint8> Bytes) mutable
		        {
			        if (bFetched && Bytes.Num() > 0)
			        {
				        Panorama.ImageBytes = MoveTemp(Bytes);
				        OnDone(true, MoveTemp(Panorama));
				        return;
			        }
			        if (Panorama.TileHash.IsEmpty())
			        {
				        OnDone(false, FOstraNotePanorama());
				        return;
			        }
			        UE_LOG(LogTemp, Log, TEXT("OstraPano: retrying preview '%s'"), *Fallback);
			        FetchStorageBytesAsync(
			            Fallback, OstraDownloadLimits::Preview,
			            [Panorama, OnDone = MoveTemp(OnDone)](bool bRetried, TArray<uint8> Retried) mutable
			            {
				            if (!bRetried || Retried.Num() == 0)
				            {
					            OnDone(false, FOstraNotePanorama());
					            return;
				            }
				            Panorama.ImageBytes = MoveTemp(Retried);
				            OnDone(true, MoveTemp(Panorama));
			            });
		        });
	    });
}

void UOstraEditorSubsystem::DownloadPanoramaTilesAsync(const FOstraNotePanorama& Panorama, const FString& Folder,
                                                       TFunction<void(bool)> OnDone)
{
	if (Panorama.TileSize < 1 || Panorama.TileFormat.IsEmpty())
	{
		OnDone(false);
		return;
	}
	// Hash and format become local file names: nothing from the service may steer a write outside the folder.
	if (!IsSafeTileSource(Panorama.TileHash, Panorama.TileFormat))
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraPano: refused tiles of hash '%s' and format '%s'."), *Panorama.TileHash,
		       *Panorama.TileFormat);
		OnDone(false);
		return;
	}
	IFileManager::Get().MakeDirectory(*Folder, true);

	struct FTileProgress
	{
		int32 Remaining = 0;
		bool bOk = true;
		TFunction<void(bool)> OnDone;
	};
	const TArray<FString> Names = FOstraViewerSidecar::GetTileFileNames(Panorama.TileHash, Panorama.TileFormat);
	const TSharedRef<FTileProgress> Progress = MakeShared<FTileProgress>();
	Progress->Remaining = Names.Num();
	Progress->OnDone = MoveTemp(OnDone);
	const auto CountDown = [Progress]
	{
		if (--Progress->Remaining == 0)
		{
			Progress->OnDone(Progress->bOk);
		}
	};

	for (const FString& Name : Names)
	{
		const FString Local = FPaths::Combine(Folder, Name);
		if (!Panorama.TileHash.IsEmpty() && IFileManager::Get().FileSize(*Local) > 0)
		{
			CountDown();
			continue;
		}
		// Each tile streams to disk as it arrives (32 at once must not sit in memory), aside first and
		// moved into place, so an interrupted write never looks like a tile.
		const FString Part = Local + TEXT(".part");
		FetchStorageFileAsync(FString::Printf(TEXT("%s/%d/%s"), *Panorama.TileBase, Panorama.TileSize, *Name),
		                      OstraDownloadLimits::Tile, Part,
		                      [Progress, CountDown, Name, Local, Part](bool bFetched)
		                      {
			                      if (!bFetched)
			                      {
				                      UE_LOG(LogTemp, Warning, TEXT("OstraPano: tile '%s' failed to download"), *Name);
				                      Progress->bOk = false;
			                      }
			                      else if (!IFileManager::Get().Move(*Local, *Part, true))
			                      {
				                      UE_LOG(LogTemp, Warning, TEXT("OstraPano: tile '%s' failed to write"), *Local);
				                      Progress->bOk = false;
			                      }
			                      CountDown();
		                      });
	}
}
