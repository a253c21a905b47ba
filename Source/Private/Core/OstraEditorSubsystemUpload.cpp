// Version publishing: the upload protocol's transport over the REST client, the HTTP module, the core
// ticker and the clock; version staging folders; the entry point every publisher calls.

#include "Containers/Ticker.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraDownloadSink.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraHttpTimeouts.h"
#include "Core/OstraSafePaths.h"
#include "Core/OstraUploadBodies.h"
#include "Core/OstraUploadTransport.h"
#include "Core/OstraVersionFiles.h"
#include "Core/OstraVersionUpload.h"
#include "HAL/FileManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/WeakObjectPtrTemplates.h"

namespace
{
	FString UploadsRoot()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OstraUploads")));
	}

	FString VersionEndpoint(const FString& AssetId, const FString& VersionId, const TCHAR* Tail)
	{
		return FString::Printf(TEXT("assets/%s/versions/%s%s"), *FOstraApiJson::PathSegment(AssetId),
		                       *FOstraApiJson::PathSegment(VersionId), Tail);
	}

	/** What became of one file post, shared by its status and completion handlers. */
	struct FFilePost
	{
		/** Why the post was stopped; empty while nothing was refused. */
		FString Refused;

		/** Stops the post for a hop to an address that the grant's rule refuses. */
		void RefuseAddress(const FString& Url)
		{
			Refused = FString::Printf(
			    TEXT("the storage service sent it on to an address that files are not sent to: %s"), *Url);
		}
	};

	/**
	 * Posts a prepared body file; OnStatus hears the status (0 when no answer came) and why the post was
	 * refused, if it was, and OnTimedOut the status line when the post ran past its bound.
	 */
	void PostBodyFile(const FString& Url, const FString& BodyPath, const FString& ContentType,
	                  TFunction<void(int32, FString)> OnStatus, TFunction<void(FString)> OnTimedOut)
	{
		const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(TEXT("POST"));
		Request->SetURL(Url);
		Request->SetHeader(TEXT("Content-Type"), ContentType);
		if (!Request->SetContentAsStreamedFile(BodyPath))
		{
			TArray<uint8> Bytes;
			if (!FFileHelper::LoadFileToArray(Bytes, *BodyPath))
			{
				OnStatus(0, FString());
				return;
			}
			Request->SetContent(MoveTemp(Bytes));
		}
		FOstraHttpTimeouts::ForTransfer(*Request, (int64)Request->GetContentLength());
		// The storage's answer is a status and a short document at most: it is read through a limit.
		const TSharedRef<FOstraDownloadSink> Reply = MakeShared<FOstraDownloadSink>(OstraDownloadLimits::UploadReply);
		Request->SetResponseBodyReceiveStream(Reply);
		// Every hop of the exchange is held to the grant's own rule, and a 307 or 308 (which would send
		// the file again, to an address not known before it is taken) ends the post there.
		const TSharedRef<FFilePost> Post = MakeShared<FFilePost>();
		Request->OnStatusCodeReceived().BindLambda(
		    [Post](FHttpRequestPtr InRequest, int32 Code)
		    {
			    if (!InRequest.IsValid() || !Post->Refused.IsEmpty())
			    {
				    return;
			    }
			    const FString HopUrl = InRequest->GetEffectiveURL();
			    if (!FOstraSafePaths::IsAllowedUploadUrl(HopUrl))
			    {
				    Post->RefuseAddress(HopUrl);
			    }
			    else if (Code == 307 || Code == 308)
			    {
				    Post->Refused = FString::Printf(
				        TEXT("the storage service redirected it (HTTP %d); files are not sent on."), Code);
			    }
			    if (!Post->Refused.IsEmpty())
			    {
				    InRequest->CancelRequest();
			    }
		    });
		Request->OnProcessRequestComplete().BindLambda(
		    [Post, Reply, OnStatus = MoveTemp(OnStatus),
		     OnTimedOut = MoveTemp(OnTimedOut)](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected)
		    {
			    if (FOstraHttpTimeouts::HasTimedOut(Done))
			    {
				    OnTimedOut(FOstraHttpTimeouts::TimedOutStatus(TEXT("A file upload to Ostra storage"), Done));
			    }
			    if (Post->Refused.IsEmpty() && Response.IsValid() &&
			        !FOstraSafePaths::IsAllowedUploadUrl(Response->GetEffectiveURL()))
			    {
				    Post->RefuseAddress(Response->GetEffectiveURL());
			    }
			    if (Reply->IsOverLimit())
			    {
				    UE_LOG(LogTemp, Warning,
				           TEXT("Ostra: the storage's answer to an upload is larger than %lld bytes; stopped."),
				           (long long)OstraDownloadLimits::UploadReply);
			    }
			    const bool bAnswered = bConnected && Response.IsValid() && !Reply->IsOverLimit();
			    OnStatus(bAnswered ? Response->GetResponseCode() : 0, Post->Refused);
		    });
		Request->ProcessRequest();
	}
} // namespace

FOstraUploadTransport UOstraEditorSubsystem::MakeUploadTransport()
{
	FOstraUploadTransport Transport;
	// The service operations go through the subsystem itself while it lives. A retry's delay or a
	// storage post can end after the editor shut it down: the run then stops there, answering nothing.
	const TWeakObjectPtr<UOstraEditorSubsystem> Weak(this);
	Transport.Stage = [Weak](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		if (UOstraEditorSubsystem* Self = Weak.Get())
		{
			Self->MakeRequest(TEXT("POST"),
			                  FString::Printf(TEXT("assets/%s/versions"), *FOstraApiJson::PathSegment(AssetId)),
			                  FOstraApiJson::CreateVersionBody(VersionId), true,
			                  [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
		}
	};
	Transport.Read = [Weak](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		if (UOstraEditorSubsystem* Self = Weak.Get())
		{
			Self->MakeRequest(TEXT("GET"), VersionEndpoint(AssetId, VersionId, TEXT("")), FString(), true,
			                  [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
		}
	};
	Transport.Renew = [Weak](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		if (UOstraEditorSubsystem* Self = Weak.Get())
		{
			Self->MakeRequest(TEXT("POST"), VersionEndpoint(AssetId, VersionId, TEXT("/uploads")), FString(), true,
			                  [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
		}
	};
	Transport.Complete = [Weak](const FString& AssetId, const FString& VersionId, const FString& Body,
	                            FOstraUploadTransport::FReply OnReply)
	{
		if (UOstraEditorSubsystem* Self = Weak.Get())
		{
			Self->MakeRequest(TEXT("POST"), VersionEndpoint(AssetId, VersionId, TEXT("/complete")), Body, true,
			                  [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Reply) { OnReply(Code, Reply); });
		}
	};
	Transport.UploadFile = [Weak](const FString& Url, const FString& BodyPath, const FString& ContentType,
	                              TFunction<void(int32, FString)> OnStatus)
	{
		PostBodyFile(
		    Url, BodyPath, ContentType,
		    [Weak, OnStatus = MoveTemp(OnStatus)](int32 Code, FString Refused)
		    {
			    if (Weak.IsValid())
			    {
				    OnStatus(Code, MoveTemp(Refused));
			    }
		    },
		    [Weak](FString Status)
		    {
			    // A timed-out post is retried as any post without an answer is; the log says why it failed.
			    if (UOstraEditorSubsystem* Self = Weak.Get())
			    {
				    Self->ReportTimedOut(Status);
			    }
		    });
	};
	Transport.Delay = [Weak](float Seconds, TFunction<void()> Then)
	{
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
		                                         [Weak, Then = MoveTemp(Then)](float)
		                                         {
			                                         if (Weak.IsValid())
			                                         {
				                                         Then();
			                                         }
			                                         return false;
		                                         }),
		                                     Seconds);
	};
	Transport.Now = [] { return FDateTime::UtcNow(); };
	return Transport;
}

FString UOstraEditorSubsystem::MakeVersionDir(const FString& VersionId)
{
	// The id names a folder that is emptied here: only a plain id may do that.
	if (!FOstraSafePaths::IsStrictId(VersionId))
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: '%s' is not a version id; no staging folder was made."), *VersionId);
		return FString();
	}
	const FString Root = UploadsRoot();
	const FString Path = FPaths::Combine(Root, VersionId);
	FOstraSafePaths::DeleteTreeUnder(Root, Path);
	IFileManager::Get().MakeDirectory(*Path, true);
	return Path;
}

void UOstraEditorSubsystem::UploadVersionAsync(const FString& AssetId, const FString& VersionId,
                                               const FString& FilesDir, const FOstraVersionFiles& Files,
                                               TFunction<void(int32, int32, FString)> OnProgress,
                                               TFunction<void(bool, FString, FOstraVersion)> OnDone)
{
	const FString Scratch = FPaths::Combine(UploadsRoot(), TEXT("_scratch"));
	IFileManager::Get().MakeDirectory(*Scratch, true);
	auto Finished = [this, Weak = TWeakObjectPtr<UOstraEditorSubsystem>(this), AssetId,
	                 OnDone = MoveTemp(OnDone)](bool bOk, FString Error, FOstraVersion Version)
	{
		if (!Weak.IsValid())
		{
			return;
		}
		if (bOk)
		{
			// Every cached copy of the asset learns the new number; a higher number already known stays.
			for (FOstraAsset& Asset : Assets)
			{
				if (Asset.Id.Equals(AssetId, ESearchCase::IgnoreCase))
				{
					Asset.LatestVersion = FMath::Max(Asset.LatestVersion, Version.Number);
				}
			}
			if (ActiveAsset.Id.Equals(AssetId, ESearchCase::IgnoreCase))
			{
				ActiveAsset.LatestVersion = FMath::Max(ActiveAsset.LatestVersion, Version.Number);
			}
			OnAssetsChanged.Broadcast();
		}
		OnDone(bOk, MoveTemp(Error), MoveTemp(Version));
	};
	FOstraVersionUpload::Start(MakeUploadTransport(), FOstraUploadBodies::FromOstraLib(Scratch), AssetId, VersionId,
	                           FilesDir, Scratch, Files, MoveTemp(OnProgress), MoveTemp(Finished));
}
