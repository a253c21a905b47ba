// Version publishing: the upload protocol's transport over the REST client, the HTTP module, the core
// ticker and the clock; version staging folders; the entry point every publisher calls.

#include "Containers/Ticker.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraEditorSubsystem.h"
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

	void PostBodyFile(const FString& Url, const FString& BodyPath, const FString& ContentType,
	                  TFunction<void(int32)> OnStatus)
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
				OnStatus(0);
				return;
			}
			Request->SetContent(MoveTemp(Bytes));
		}
		Request->OnProcessRequestComplete().BindLambda(
		    [OnStatus = MoveTemp(OnStatus)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		    { OnStatus(bConnected && Response.IsValid() ? Response->GetResponseCode() : 0); });
		Request->ProcessRequest();
	}
} // namespace

FOstraUploadTransport UOstraEditorSubsystem::MakeUploadTransport()
{
	FOstraUploadTransport Transport;
	// The subsystem lives for the whole editor session, so the service operations hold it directly.
	Transport.Stage = [this](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		MakeRequest(TEXT("POST"), FString::Printf(TEXT("assets/%s/versions"), *FOstraApiJson::PathSegment(AssetId)),
		            FOstraApiJson::CreateVersionBody(VersionId), true,
		            [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
	};
	Transport.Read = [this](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		MakeRequest(TEXT("GET"), VersionEndpoint(AssetId, VersionId, TEXT("")), FString(), true,
		            [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
	};
	Transport.Renew = [this](const FString& AssetId, const FString& VersionId, FOstraUploadTransport::FReply OnReply)
	{
		MakeRequest(TEXT("POST"), VersionEndpoint(AssetId, VersionId, TEXT("/uploads")), FString(), true,
		            [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Body) { OnReply(Code, Body); });
	};
	Transport.Complete = [this](const FString& AssetId, const FString& VersionId, const FString& Body,
	                            FOstraUploadTransport::FReply OnReply)
	{
		MakeRequest(TEXT("POST"), VersionEndpoint(AssetId, VersionId, TEXT("/complete")), Body, true,
		            [OnReply = MoveTemp(OnReply)](bool, int32 Code, FString Reply) { OnReply(Code, Reply); });
	};
	Transport.UploadFile = &PostBodyFile;
	Transport.Delay = [](float Seconds, TFunction<void()> Then)
	{
		FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda(
		                                         [Then = MoveTemp(Then)](float)
		                                         {
			                                         Then();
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
	auto Finished = [this, AssetId, OnDone = MoveTemp(OnDone)](bool bOk, FString Error, FOstraVersion Version)
	{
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
