// The REST request core and the organisation, project, asset and version requests.

#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraCredentialStore.h"
#include "Core/OstraDownloadSink.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraHttpTimeouts.h"
#include "Core/OstraLib.h"
#include "Core/OstraPluginRelease.h"
#include "Core/OstraRecordReaders.h"
#include "HAL/PlatformTime.h"

namespace
{
	/** A service that keeps answering with cursors must not keep the editor fetching for ever. */
	constexpr int32 MaxPages = 1000;
	/**
	 * Nor may it fill the editor's memory with one listing: every page is small, but together they are
	 * bounded too, by the text read and by the records kept.
	 */
	constexpr int64 MaxListingChars = 64ll << 20;
	constexpr int32 MaxListingItems = 100000;
	/** Cursors are kept to spot a repeat; a longer one is not a cursor. */
	constexpr int32 MaxCursorChars = 4096;
	/** Requests that time out together (a batch of downloads) tell the status log once in this window. */
	constexpr double TimedOutRepeatSeconds = 5.0;
} // namespace

FString UOstraEditorSubsystem::BuildUrl(const FString& ServerUrl, const FString& Endpoint)
{
	FString Server = ServerUrl;
	if (Server.EndsWith(TEXT("/")))
	{
		Server.LeftChopInline(1);
	}
	return FString::Printf(TEXT("%s/ostra/%s"), *Server, *Endpoint);
}

void UOstraEditorSubsystem::MakeRequest(const FString& Verb, const FString& Endpoint, const FString& Body,
                                        bool bWithAuth, FRequestDone OnDone)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(Verb);
	Request->SetURL(BuildUrl(Credentials.ServerUrl, Endpoint));
	Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Request->SetHeader(FOstraPluginRelease::HeaderName, FOstraPluginRelease::HeaderValue());
	if (bWithAuth && !Credentials.SessionId.IsEmpty())
	{
		Request->SetHeader(TEXT("Authorization"), Credentials.SessionId);
	}
	if (Verb.Equals(TEXT("GET"), ESearchCase::IgnoreCase))
	{
		Request->SetHeader(TEXT("Cache-Control"), TEXT("no-cache, no-store"));
		Request->SetHeader(TEXT("Pragma"), TEXT("no-cache"));
	}
	if (!Body.IsEmpty())
	{
		Request->SetContentAsString(Body);
	}
	FOstraHttpTimeouts::ForRest(*Request, (int64)Request->GetContentLength());

	// The session the request goes out with: a 401 that arrives after a new sign-in must not end
	// the newer session.
	const FString SentSessionId = bWithAuth ? Credentials.SessionId : FString();
	// Replies are read as they arrive and refused past a size no JSON reply of the service comes near.
	const TSharedRef<FOstraDownloadSink> Reply = MakeShared<FOstraDownloadSink>(OstraDownloadLimits::JsonReply);
	Request->SetResponseBodyReceiveStream(Reply);
	// Bound to the subsystem's life: a reply that arrives after the editor shut it down is dropped.
	Request->OnProcessRequestComplete().BindWeakLambda(
	    this,
	    [this, bWithAuth, SentSessionId, Reply, Endpoint,
	     OnDone = MoveTemp(OnDone)](FHttpRequestPtr Done, FHttpResponsePtr Response, bool bConnected)
	    {
		    if (Reply->IsOverLimit())
		    {
			    UE_LOG(LogTemp, Warning, TEXT("Ostra: the reply to '%s' is larger than %lld bytes; stopped."),
			           *Endpoint, (long long)OstraDownloadLimits::JsonReply);
		    }
		    if (FOstraHttpTimeouts::HasTimedOut(Done))
		    {
			    int32 QueryStart = INDEX_NONE;
			    const FString Path = Endpoint.FindChar(TEXT('?'), QueryStart) ? Endpoint.Left(QueryStart) : Endpoint;
			    ReportTimedOut(FOstraHttpTimeouts::TimedOutStatus(
			        FString::Printf(TEXT("The request to the Ostra service (%s)"), *Path), Done));
		    }
		    if (!bConnected || !Response.IsValid())
		    {
			    OnDone(false, 0, TEXT("Network error — check your connection."));
			    return;
		    }
		    const int32 Code = Response->GetResponseCode();
		    if (Code == FOstraPluginRelease::UpgradeRequiredStatusCode)
		    {
			    const FString Message = FOstraPluginRelease::UpgradeRequiredMessage();
			    BroadcastStatus(Message);
			    OnDone(false, Code, Message);
			    return;
		    }
		    if (Code == 401 && bWithAuth)
		    {
			    if (Credentials.SessionId.Equals(SentSessionId, ESearchCase::CaseSensitive))
			    {
				    Credentials.SessionId.Empty();
				    FOstraCredentialStore::Clear();
				    OnAuthStateChanged.Broadcast();
			    }
			    OnDone(false, Code, TEXT("Your Ostra session ended. Please sign in again."));
			    return;
		    }
		    const TArray<uint8>& Bytes = Reply->GetBytes();
		    const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num());
		    OnDone(Code >= 200 && Code <= 299, Code, FString(Text.Length(), Text.Get()));
	    });
	Request->ProcessRequest();
}

void UOstraEditorSubsystem::ReportTimedOut(const FString& Status)
{
	const double Now = FPlatformTime::Seconds();
	if (Status.Equals(LastTimedOutStatus, ESearchCase::CaseSensitive) &&
	    Now - LastTimedOutSeconds < TimedOutRepeatSeconds)
	{
		UE_LOG(LogTemp, Warning, TEXT("Ostra: %s"), *Status);
		return;
	}
	LastTimedOutStatus = Status;
	LastTimedOutSeconds = Now;
	BroadcastStatus(Status);
}

void UOstraEditorSubsystem::FetchAllPagesAsync(const FString& Endpoint, FPagesDone OnDone)
{
	FetchAllPagesWithStatusAsync(Endpoint,
	                             [OnDone = MoveTemp(OnDone)](bool bOk, int32, TArray<TSharedPtr<FJsonObject>> Items)
	                             { OnDone(bOk, MoveTemp(Items)); });
}

void UOstraEditorSubsystem::FetchAllPagesWithStatusAsync(const FString& Endpoint, FPagesStatusDone OnDone)
{
	FetchNextPageAsync(Endpoint, FString(), TArray<TSharedPtr<FJsonObject>>(), TArray<FString>(), 0, MoveTemp(OnDone));
}

void UOstraEditorSubsystem::FetchNextPageAsync(const FString& Endpoint, const FString& Cursor,
                                               TArray<TSharedPtr<FJsonObject>> Items, FPagesDone OnDone)
{
	FetchNextPageAsync(Endpoint, Cursor, MoveTemp(Items), TArray<FString>(), 0,
	                   [OnDone = MoveTemp(OnDone)](bool bOk, int32, TArray<TSharedPtr<FJsonObject>> All)
	                   { OnDone(bOk, MoveTemp(All)); });
}

void UOstraEditorSubsystem::FetchNextPageAsync(const FString& Endpoint, const FString& Cursor,
                                               TArray<TSharedPtr<FJsonObject>> Items, TArray<FString> SeenCursors,
                                               int64 CharsSoFar, FPagesStatusDone OnDone)
{
	MakeRequest(TEXT("GET"), FOstraApiJson::PageEndpoint(Endpoint, Cursor), FString(), true,
	            [this, Endpoint, Items = MoveTemp(Items), SeenCursors = MoveTemp(SeenCursors), CharsSoFar,
	             OnDone = MoveTemp(OnDone)](bool bOk, int32 Code, FString Text) mutable
	            {
		            TArray<TSharedPtr<FJsonObject>> PageItems;
		            FString Next;
		            if (!bOk || !FOstraApiJson::ParsePage(Text, PageItems, Next))
		            {
			            OnDone(false, Code, TArray<TSharedPtr<FJsonObject>>());
			            return;
		            }
		            const int64 Chars = CharsSoFar + Text.Len();
		            if (Chars > MaxListingChars || Items.Num() + PageItems.Num() > MaxListingItems)
		            {
			            UE_LOG(LogTemp, Warning,
			                   TEXT("Ostra: the list of %s is larger than %d records or %lld characters; the list was "
			                        "dropped."),
			                   *Endpoint, MaxListingItems, (long long)MaxListingChars);
			            OnDone(false, Code, TArray<TSharedPtr<FJsonObject>>());
			            return;
		            }
		            Items.Append(MoveTemp(PageItems));
		            if (Next.IsEmpty())
		            {
			            OnDone(true, Code, MoveTemp(Items));
			            return;
		            }
		            // Cursors are opaque and may differ only in letter case, so they compare exactly.
		            const bool bRepeated = SeenCursors.ContainsByPredicate(
		                [&Next](const FString& Seen) { return Seen.Equals(Next, ESearchCase::CaseSensitive); });
		            if (bRepeated || Next.Len() > MaxCursorChars || SeenCursors.Num() + 1 >= MaxPages)
		            {
			            UE_LOG(LogTemp, Warning, TEXT("Ostra: the service kept paging %s; the list was dropped."),
			                   *Endpoint);
			            OnDone(false, Code, TArray<TSharedPtr<FJsonObject>>());
			            return;
		            }
		            SeenCursors.Add(Next);
		            FetchNextPageAsync(Endpoint, Next, MoveTemp(Items), MoveTemp(SeenCursors), Chars, MoveTemp(OnDone));
	            });
}

FOstraProject UOstraEditorSubsystem::JsonToProject(const TSharedPtr<FJsonObject>& Object)
{
	return FOstraRecordReaders::JsonToProject(Object);
}

FOstraAsset UOstraEditorSubsystem::JsonToAsset(const TSharedPtr<FJsonObject>& Object)
{
	return FOstraRecordReaders::JsonToAsset(Object);
}

FOstraNote UOstraEditorSubsystem::JsonToNote(const TSharedPtr<FJsonObject>& Object)
{
	return FOstraRecordReaders::JsonToNote(Object);
}

FString UOstraEditorSubsystem::RequestOrganisationId() const
{
	return ActiveOrganisation.Id.IsEmpty() ? Credentials.OrganisationId : ActiveOrganisation.Id;
}

void UOstraEditorSubsystem::FetchOrganisationsAsync(TFunction<void(bool, TArray<FOstraOrganisation>)> OnDone)
{
	MakeRequest(TEXT("GET"), TEXT("me"), FString(), true,
	            [this, OnDone = MoveTemp(OnDone)](bool bOk, int32, FString Text)
	            {
		            TSharedPtr<FJsonObject> User;
		            TArray<FOstraOrganisation> Parsed;
		            if (!bOk || !FOstraApiJson::ParseMe(Text, User, Parsed))
		            {
			            OnDone(false, TArray<FOstraOrganisation>());
			            return;
		            }
		            Organisations = Parsed;
		            OnOrganisationsChanged.Broadcast();
		            OnDone(true, MoveTemp(Parsed));
	            });
}

void UOstraEditorSubsystem::FetchProjectsAsync(TFunction<void(bool, TArray<FOstraProject>)> OnDone)
{
	const FString OrganisationId = RequestOrganisationId();
	const FString Endpoint =
	    FString::Printf(TEXT("organisations/%s/projects?status=open"), *FOstraApiJson::PathSegment(OrganisationId));
	FetchAllPagesAsync(
	    Endpoint,
	    [this, OrganisationId, OnDone = MoveTemp(OnDone)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items)
	    {
		    // The user may have switched workspace while this list was on its way: the
		    // earlier workspace's projects must not replace those of the one now active.
		    if (!bOk || !RequestOrganisationId().Equals(OrganisationId, ESearchCase::IgnoreCase))
		    {
			    OnDone(false, TArray<FOstraProject>());
			    return;
		    }
		    TArray<FOstraProject> Read;
		    for (const TSharedPtr<FJsonObject>& Item : Items)
		    {
			    Read.Add(JsonToProject(Item));
		    }
		    Projects = Read;
		    ProjectsOrganisationId = OrganisationId;
		    OnProjectsChanged.Broadcast();
		    OnDone(true, MoveTemp(Read));
	    });
}

void UOstraEditorSubsystem::CreateProjectAsync(const FString& Name, TFunction<void(bool, FOstraProject)> OnDone)
{
	const FString ProjectId = FOstraLib::NewUuid();
	const FString Endpoint =
	    FString::Printf(TEXT("organisations/%s/projects"), *FOstraApiJson::PathSegment(RequestOrganisationId()));
	MakeRequest(TEXT("POST"), Endpoint, FOstraApiJson::CreateProjectBody(ProjectId, Name), true,
	            [this, ProjectId, OnDone = MoveTemp(OnDone)](bool bOk, int32 Code, FString Text) mutable
	            {
		            if (Code == 409)
		            {
			            MakeRequest(TEXT("GET"),
			                        FString::Printf(TEXT("projects/%s"), *FOstraApiJson::PathSegment(ProjectId)),
			                        FString(), true,
			                        [this, OnDone = MoveTemp(OnDone)](bool bReadOk, int32, FString ReadText) mutable
			                        { FinishCreateProject(bReadOk, ReadText, MoveTemp(OnDone)); });
			            return;
		            }
		            if (!bOk)
		            {
			            UE_LOG(LogTemp, Error, TEXT("Ostra: CreateProject HTTP %d: %s"), Code, *Text);
		            }
		            FinishCreateProject(bOk, Text, MoveTemp(OnDone));
	            });
}

void UOstraEditorSubsystem::FinishCreateProject(bool bOk, const FString& Text,
                                                TFunction<void(bool, FOstraProject)> OnDone)
{
	const TSharedPtr<FJsonObject> Object = bOk ? FOstraApiJson::ReadObject(Text) : nullptr;
	const FOstraProject Project = Object.IsValid() ? JsonToProject(Object) : FOstraProject();
	if (Project.Id.IsEmpty())
	{
		OnDone(false, FOstraProject());
		return;
	}
	// A creation read back after a 409 may already have been listed by a fetch in between.
	Projects.RemoveAll([&Project](const FOstraProject& Listed)
	                   { return Listed.Id.Equals(Project.Id, ESearchCase::IgnoreCase); });
	Projects.Add(Project);
	OnProjectsChanged.Broadcast();
	OnDone(true, Project);
}

void UOstraEditorSubsystem::CreateAssetAsync(const FString& ProjectId, const FString& Name, const FString& AssetType,
                                             TFunction<void(bool, FOstraAsset)> OnDone)
{
	const FString AssetId = FOstraLib::NewUuid();
	const FString Endpoint = FString::Printf(TEXT("projects/%s/assets"), *FOstraApiJson::PathSegment(ProjectId));
	MakeRequest(TEXT("POST"), Endpoint, FOstraApiJson::CreateAssetBody(AssetId, Name, AssetType), true,
	            [this, AssetId, AssetType, OnDone = MoveTemp(OnDone)](bool bOk, int32 Code, FString Text) mutable
	            {
		            if (Code == 409)
		            {
			            FetchAssetAsync(AssetId, [this, AssetType, OnDone = MoveTemp(OnDone)](bool bReadOk,
			                                                                                  FOstraAsset Asset) mutable
			                            { FinishCreateAsset(bReadOk, Asset, AssetType, MoveTemp(OnDone)); });
			            return;
		            }
		            if (!bOk)
		            {
			            UE_LOG(LogTemp, Error, TEXT("Ostra: CreateAsset HTTP %d: %s"), Code, *Text);
		            }
		            const TSharedPtr<FJsonObject> Object = bOk ? FOstraApiJson::ReadObject(Text) : nullptr;
		            if (Object.IsValid())
		            {
			            FinishCreateAsset(true, JsonToAsset(Object), AssetType, MoveTemp(OnDone));
		            }
		            else
		            {
			            FinishCreateAsset(false, FOstraAsset(), AssetType, MoveTemp(OnDone));
		            }
	            });
}

void UOstraEditorSubsystem::FinishCreateAsset(bool bOk, const FOstraAsset& Asset, const FString& AssetType,
                                              TFunction<void(bool, FOstraAsset)> OnDone)
{
	if (!bOk || Asset.Id.IsEmpty())
	{
		UE_LOG(LogTemp, Error, TEXT("Ostra: could not create a %s asset."), *AssetType);
		OnDone(false, FOstraAsset());
		return;
	}
	Assets.RemoveAll([&Asset](const FOstraAsset& Listed)
	                 { return Listed.Id.Equals(Asset.Id, ESearchCase::IgnoreCase); });
	Assets.Add(Asset);
	OnAssetsChanged.Broadcast();
	OnDone(true, Asset);
}

void UOstraEditorSubsystem::FetchAssetAsync(const FString& AssetId, TFunction<void(bool, FOstraAsset)> OnDone)
{
	MakeRequest(TEXT("GET"), FString::Printf(TEXT("assets/%s"), *FOstraApiJson::PathSegment(AssetId)), FString(), true,
	            [this, OnDone = MoveTemp(OnDone)](bool bOk, int32, FString Text)
	            {
		            const TSharedPtr<FJsonObject> Object = bOk ? FOstraApiJson::ReadObject(Text) : nullptr;
		            const FOstraAsset Asset = Object.IsValid() ? JsonToAsset(Object) : FOstraAsset();
		            // A reply without an id names no asset: it must not refresh the active one, not
		            // even while none is active.
		            if (!Asset.Id.IsEmpty() && Asset.Id.Equals(ActiveAsset.Id, ESearchCase::IgnoreCase))
		            {
			            ActiveAsset.LatestVersion = Asset.LatestVersion;
			            ActiveAsset.ThumbnailPath = Asset.ThumbnailPath;
			            OnAssetsChanged.Broadcast();
		            }
		            OnDone(bOk && !Asset.Id.IsEmpty(), Asset);
	            });
}

void UOstraEditorSubsystem::FetchAssetsAsync(const FString& ProjectId,
                                             TFunction<void(bool, TArray<FOstraAsset>)> OnDone)
{
	const FString Endpoint = FString::Printf(TEXT("projects/%s/assets"), *FOstraApiJson::PathSegment(ProjectId));
	FetchAllPagesAsync(Endpoint,
	                   [this, OnDone = MoveTemp(OnDone)](bool bOk, TArray<TSharedPtr<FJsonObject>> Items)
	                   {
		                   if (!bOk)
		                   {
			                   OnDone(false, TArray<FOstraAsset>());
			                   return;
		                   }
		                   TArray<FOstraAsset> Read;
		                   for (const TSharedPtr<FJsonObject>& Item : Items)
		                   {
			                   Read.Add(JsonToAsset(Item));
		                   }
		                   Assets = Read;
		                   if (!ActiveAsset.Id.IsEmpty())
		                   {
			                   const FOstraAsset* Found = Read.FindByPredicate(
			                       [this](const FOstraAsset& Asset)
			                       { return Asset.Id.Equals(ActiveAsset.Id, ESearchCase::IgnoreCase); });
			                   if (Found)
			                   {
				                   ActiveAsset.LatestVersion = Found->LatestVersion;
				                   ActiveAsset.ThumbnailPath = Found->ThumbnailPath;
				                   ActiveAsset.DateModified = Found->DateModified;
			                   }
		                   }
		                   OnAssetsChanged.Broadcast();
		                   OnDone(true, MoveTemp(Read));
	                   });
}

void UOstraEditorSubsystem::FetchVersionsAsync(const FString& AssetId,
                                               TFunction<void(bool, TArray<FOstraVersion>)> OnDone)
{
	FetchVersionsWithStatusAsync(AssetId, [OnDone = MoveTemp(OnDone)](bool bOk, int32, TArray<FOstraVersion> Versions)
	                             { OnDone(bOk, MoveTemp(Versions)); });
}

void UOstraEditorSubsystem::FetchVersionsWithStatusAsync(const FString& AssetId,
                                                         TFunction<void(bool, int32, TArray<FOstraVersion>)> OnDone)
{
	const FString Endpoint = FString::Printf(TEXT("assets/%s/versions"), *FOstraApiJson::PathSegment(AssetId));
	FetchAllPagesWithStatusAsync(
	    Endpoint,
	    [OnDone = MoveTemp(OnDone)](bool bOk, int32 Code, TArray<TSharedPtr<FJsonObject>> Items)
	    {
		    TArray<FOstraVersion> Versions;
		    for (const TSharedPtr<FJsonObject>& Item : Items)
		    {
			    FOstraVersion Version;
			    if (FOstraApiJson::ParseVersion(Item, Version))
			    {
				    Versions.Add(Version);
			    }
		    }
		    OnDone(bOk, Code, MoveTemp(Versions));
	    });
}
