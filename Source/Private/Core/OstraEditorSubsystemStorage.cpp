// Downloads from the service's storage: the one primitive with its JSON redirect, and thumbnails.

#include "HttpModule.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraLocalFiles.h"
#include "Core/OstraDownloadSink.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraHttpTimeouts.h"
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

	/**
	 * Watches every hop of a download as its status arrives: each must be https, or plain http to this
	 * machine. The flag turns false at the first hop that is not.
	 */
	TSharedRef<bool> WatchHops(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request)
	{
		const TSharedRef<bool> bAllowed = MakeShared<bool>(true);
		Request->OnStatusCodeReceived().BindLambda(
		    [bAllowed](FHttpRequestPtr Hop, int32)
		    {
			    if (Hop.IsValid() && !FOstraStorageUrls::IsAllowedRedirect(Hop->GetEffectiveURL()))
			    {
				    *bAllowed = false;
			    }
		    });
		return bAllowed;
	}

	/** Whether every hop, the last one included, kept to the rule; logs the refusal otherwise. */
	bool AcceptHops(bool bHopsAllowed, const FHttpResponsePtr& Response, const FString& What)
	{
		if (bHopsAllowed && FOstraStorageUrls::IsAllowedRedirect(Response->GetEffectiveURL()))
		{
			return true;
		}
		UE_LOG(LogTemp, Warning,
		       TEXT("Ostra: the download of '%s' was redirected to an address that is not https; refused."), *What);
		return false;
	}

	/** Drops what a failed download left (a partial file) and reports the failure, saying why when too large. */
	void FailDownload(FOstraDownloadSink& Sink, const FString& What, const TFunction<void(bool, TArray<uint8>)>& OnDone)
	{
		if (Sink.IsOverLimit())
		{
			UE_LOG(LogTemp, Warning, TEXT("Ostra: the download of '%s' is larger than %lld bytes; stopped."), *What,
			       (long long)Sink.GetMaxBytes());
		}
		Sink.Discard();
		OnDone(false, TArray<uint8>());
	}

	/** The status line of a download that ended at its whole-request bound. */
	FString DownloadTimedOutStatus(const FHttpRequestPtr& Request)
	{
		return FOstraHttpTimeouts::TimedOutStatus(TEXT("A download from Ostra storage"), Request);
	}

	/** The body a sink took, as UTF-8 text. */
	bool ReadSinkText(FOstraDownloadSink& Sink, FString& OutText)
	{
		if (!Sink.GetFile().IsEmpty())
		{
			return FOstraLocalFiles::LoadText(Sink.GetFile(), OstraDownloadLimits::StorageRedirect, OutText) ==
			       FOstraLocalFiles::EResult::Read;
		}
		const TArray<uint8>& Bytes = Sink.GetBytes();
		const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num());
		OutText = FString(Text.Length(), Text.Get());
		return true;
	}
} // namespace

void UOstraEditorSubsystem::FetchStorageBytesAsync(const FString& StoragePath, int64 MaxBytes, FBytesDone OnDone)
{
	FetchStorageAsync(StoragePath, MakeShared<FOstraDownloadSink>(MaxBytes), MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchStorageFileAsync(const FString& StoragePath, int64 MaxBytes, const FString& LocalFile,
                                                  TFunction<void(bool)> OnDone)
{
	FetchStorageAsync(StoragePath, MakeShared<FOstraDownloadSink>(MaxBytes, LocalFile),
	                  [OnDone = MoveTemp(OnDone)](bool bOk, TArray<uint8>) { OnDone(bOk); });
}

void UOstraEditorSubsystem::FetchStorageAsync(const FString& StoragePath, TSharedRef<FOstraDownloadSink> Sink,
                                              FBytesDone OnDone)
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
	Request->SetResponseBodyReceiveStream(Sink);
	// The size of what arrives is not known before it does: the sink's limit is the most it may be.
	FOstraHttpTimeouts::ForTransfer(*Request, Sink->GetMaxBytes());
	const TSharedRef<bool> bHopsAllowed = WatchHops(Request);
	const FString Origin = FOstraStorageUrls::TrimServerUrl(Credentials.ServerUrl);
	Request->OnProcessRequestComplete().BindWeakLambda(
	    this,
	    [this, StoragePath, Sink, bHopsAllowed, Origin,
	     OnDone = MoveTemp(OnDone)](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected) mutable
	    {
		    Sink->Close();
		    if (FOstraHttpTimeouts::HasTimedOut(Done))
		    {
			    ReportTimedOut(DownloadTimedOutStatus(Done));
		    }
		    if (!bConnected || !Response.IsValid() || !AcceptHops(*bHopsAllowed, Response, StoragePath))
		    {
			    FailDownload(*Sink, StoragePath, OnDone);
			    return;
		    }
		    const int32 Code = Response->GetResponseCode();
		    if (Code == FOstraPluginRelease::UpgradeRequiredStatusCode)
		    {
			    BroadcastStatus(FOstraPluginRelease::UpgradeRequiredMessage());
			    FailDownload(*Sink, StoragePath, OnDone);
			    return;
		    }
		    if (Code != 200)
		    {
			    FailDownload(*Sink, StoragePath, OnDone);
			    return;
		    }
		    if (!IsJsonContentType(Response->GetHeader(TEXT("Content-Type"))))
		    {
			    if (Sink->GetReceived() == 0)
			    {
				    FailDownload(*Sink, StoragePath, OnDone);
				    return;
			    }
			    OnDone(true, MoveTemp(Sink->GetBytes()));
			    return;
		    }
		    // The JSON answer only names the file's address: it is small, and never the file itself.
		    FString Text;
		    const bool bSmall =
		        Sink->GetReceived() <= OstraDownloadLimits::StorageRedirect && ReadSinkText(*Sink, Text);
		    Sink->Discard();
		    const TSharedPtr<FJsonObject> Answer = bSmall ? FOstraApiJson::ReadObject(Text) : nullptr;
		    FString Url;
		    if (!Answer.IsValid() || !Answer->TryGetStringField(TEXT("url"), Url) || Url.IsEmpty())
		    {
			    OnDone(false, TArray<uint8>());
			    return;
		    }
		    FetchRedirectedBytes(Url, Origin, MakeShared<FOstraDownloadSink>(Sink->GetMaxBytes(), Sink->GetFile()),
		                         MoveTemp(OnDone));
	    });
	Request->ProcessRequest();
}

void UOstraEditorSubsystem::FetchRedirectedBytes(const FString& Url, const FString& Origin,
                                                 TSharedRef<FOstraDownloadSink> Sink, FBytesDone OnDone)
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
	Request->SetResponseBodyReceiveStream(Sink);
	FOstraHttpTimeouts::ForTransfer(*Request, Sink->GetMaxBytes());
	const TSharedRef<bool> bHopsAllowed = WatchHops(Request);
	Request->OnProcessRequestComplete().BindWeakLambda(
	    this,
	    [this, Url, Sink, bHopsAllowed, OnDone = MoveTemp(OnDone)](FHttpRequestPtr Done, FHttpResponsePtr Response,
	                                                               bool bConnected) mutable
	    {
		    Sink->Close();
		    if (FOstraHttpTimeouts::HasTimedOut(Done))
		    {
			    ReportTimedOut(DownloadTimedOutStatus(Done));
		    }
		    // An empty file here is no more a download than an empty first answer is.
		    const bool bOk = bConnected && Response.IsValid() && AcceptHops(*bHopsAllowed, Response, Url) &&
		                     Response->GetResponseCode() == 200 && Sink->GetReceived() > 0;
		    if (!bOk)
		    {
			    FailDownload(*Sink, Url, OnDone);
			    return;
		    }
		    OnDone(true, MoveTemp(Sink->GetBytes()));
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
	FetchStorageBytesAsync(Asset.ThumbnailPath, OstraDownloadLimits::Thumbnail, MoveTemp(OnDone));
}
