// Downloads from the service's storage: the one primitive with its JSON redirect, thumbnails, and the
// image or GLB file of the version a note was left on.

#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Core/OstraEditorSubsystem.h"
#include "Notes/OstraImageAssetFetcher.h"
#include "Notes/OstraModelAssetFetcher.h"
#include "Core/OstraPluginRelease.h"
#include "Core/OstraStorageUrls.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	bool IsJsonContentType(const FString& ContentType)
	{
		return ContentType.Contains(TEXT("application/json"), ESearchCase::IgnoreCase);
	}

	const FOstraAsset* FindAssetById(const TArray<FOstraAsset>& Assets, const FString& AssetId)
	{
		return Assets.FindByPredicate([&AssetId](const FOstraAsset& Asset)
		                              { return Asset.Id.Equals(AssetId, ESearchCase::IgnoreCase); });
	}
} // namespace

void UOstraEditorSubsystem::FetchStorageBytesAsync(const FString& StoragePath, FBytesDone OnDone)
{
	if (StoragePath.IsEmpty() || Credentials.SessionId.IsEmpty() || Credentials.ServerUrl.IsEmpty())
	{
		OnDone(false, TArray<uint8>());
		return;
	}
	// Storage paths are partly made of service data; one that climbs folders is never asked for.
	if (!FOstraStorageUrls::IsSafeStoragePath(StoragePath))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: refused the storage path '%s'."), *StoragePath);
		OnDone(false, TArray<uint8>());
		return;
	}

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(FOstraStorageUrls::DownloadUrl(Credentials.ServerUrl, StoragePath));
	Request->SetHeader(TEXT("Authorization"), Credentials.SessionId);
	Request->SetHeader(FOstraPluginRelease::HeaderName, FOstraPluginRelease::HeaderValue());
	const FString Origin = FOstraStorageUrls::TrimServerUrl(Credentials.ServerUrl);
	Request->OnProcessRequestComplete().BindLambda(
	    [this, Origin, OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected) mutable
	    {
		    if (!bConnected || !Response.IsValid())
		    {
			    OnDone(false, TArray<uint8>());
			    return;
		    }
		    const int32 Code = Response->GetResponseCode();
		    if (Code == FOstraPluginRelease::UpgradeRequiredStatusCode)
		    {
			    BroadcastStatus(FOstraPluginRelease::UpgradeRequiredMessage());
			    OnDone(false, TArray<uint8>());
			    return;
		    }
		    if (Code != 200)
		    {
			    OnDone(false, TArray<uint8>());
			    return;
		    }
		    if (!IsJsonContentType(Response->GetHeader(TEXT("Content-Type"))))
		    {
			    const TArray<uint8>& Body = Response->GetContent();
			    OnDone(Body.Num() > 0, Body.Num() > 0 ? Body : TArray<uint8>());
			    return;
		    }
		    TSharedPtr<FJsonObject> Answer;
		    FString Url;
		    if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(Response->GetContentAsString()),
		                                      Answer) ||
		        !Answer.IsValid() || !Answer->TryGetStringField(TEXT("url"), Url) || Url.IsEmpty())
		    {
			    OnDone(false, TArray<uint8>());
			    return;
		    }
		    FetchRedirectedBytes(Url, Origin, MoveTemp(OnDone));
	    });
	Request->ProcessRequest();
}

void UOstraEditorSubsystem::FetchRedirectedBytes(const FString& Url, const FString& Origin, FBytesDone OnDone)
{
	// The second address comes from a reply: plain http could hand the file to anyone on the way, so
	// only https (or this machine) is followed, and it never learns the session.
	if (!FOstraStorageUrls::IsAllowedRedirect(Url))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: storage redirected to an address that is not https; not followed."));
		OnDone(false, TArray<uint8>());
		return;
	}
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(Url);
	Request->SetHeader(TEXT("Origin"), Origin);
	Request->OnProcessRequestComplete().BindLambda(
	    [OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
	    {
		    // An empty file here is no more a download than an empty first answer is.
		    const bool bOk = bConnected && Response.IsValid() && Response->GetResponseCode() == 200 &&
		                     Response->GetContent().Num() > 0;
		    OnDone(bOk, bOk ? Response->GetContent() : TArray<uint8>());
	    });
	Request->ProcessRequest();
}

void UOstraEditorSubsystem::FetchThumbnailAsync(const FOstraAsset& Asset, FBytesDone OnDone)
{
	if (Asset.ThumbnailPath.IsEmpty())
	{
		OnDone(false, TArray<uint8>());
		return;
	}
	FetchStorageBytesAsync(Asset.ThumbnailPath, MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchNoteImageAsync(const FOstraNote& Note, FBytesDone OnDone)
{
	const FOstraAsset* Found = FindAssetById(Assets, Note.AssetId);
	if (!Found)
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraImageNote: note '%s' is on an asset not in this project (asset='%s')."),
		       *Note.Id, *Note.AssetId);
		OnDone(false, TArray<uint8>());
		return;
	}
	FetchNoteVersionFileAsync(*Found, Note, &FOstraImageAssetFetcher::ResolveImageStoragePath, TEXT("OstraImageNote"),
	                          TEXT("image"), MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchModelNoteGlbAsync(const FOstraNote& Note, FBytesDone OnDone)
{
	// A model note may belong to a model that the active asset embeds rather than to an asset of the project.
	const FOstraAsset* Found = FindAssetById(Assets, Note.AssetId);
	if (!Found)
	{
		Found = FindAssetById(EmbeddedModelAssets, Note.AssetId);
	}
	if (!Found)
	{
		UE_LOG(LogTemp, Warning, TEXT("OstraModelGlb: note '%s' is on an asset not in this project (asset='%s')."),
		       *Note.Id, *Note.AssetId);
		OnDone(false, TArray<uint8>());
		return;
	}
	FetchNoteVersionFileAsync(*Found, Note, &FOstraModelAssetFetcher::ResolveGlbStoragePath, TEXT("OstraModelGlb"),
	                          TEXT("GLB"), MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchNoteVersionFileAsync(const FOstraAsset& Asset, const FOstraNote& Note,
                                                      FString (*Resolve)(const FOstraAsset&,
                                                                         const TArray<FOstraVersion>&, int32),
                                                      const TCHAR* LogPrefix, const TCHAR* FileKind, FBytesDone OnDone)
{
	FetchVersionsAsync(Asset.Id,
	                   [this, Asset, NoteId = Note.Id, Version = Note.AssetVersion, Resolve, LogPrefix, FileKind,
	                    OnDone = MoveTemp(OnDone)](bool bOk, TArray<FOstraVersion> Versions) mutable
	                   {
		                   const FString Path = bOk ? Resolve(Asset, Versions, Version) : FString();
		                   if (Path.IsEmpty())
		                   {
			                   UE_LOG(LogTemp, Warning, TEXT("%s: no resolvable %s path for note '%s' (asset='%s')."),
			                          LogPrefix, FileKind, *NoteId, *Asset.Id);
			                   OnDone(false, TArray<uint8>());
			                   return;
		                   }
		                   FetchStorageBytesAsync(Path, MoveTemp(OnDone));
	                   });
}
