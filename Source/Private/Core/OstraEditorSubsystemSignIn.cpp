// Browser sign-in, session resume, log-out and the saved sign-in.

#include "HAL/PlatformProcess.h"
#include "Misc/ConfigCacheIni.h"
#include "Core/OstraApiJson.h"
#include "Core/OstraAuthFlow.h"
#include "Core/OstraConstants.h"
#include "Core/OstraCredentialStore.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraLoopbackListener.h"
#include "Core/OstraSecureRandom.h"
#include "Core/OstraSettingsKeys.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/WeakObjectPtrTemplates.h"

void UOstraEditorSubsystem::LoadCredentials()
{
	// Earlier releases kept the session in plain text in the settings; it must not linger there.
	if (GConfig)
	{
		bool bRemoved = false;
		for (const TCHAR* Key : OstraSettings::LegacySessionKeys)
		{
			bRemoved |= GConfig->RemoveKey(OstraSettings::Section, Key, GEditorPerProjectIni);
		}
		// Removed in memory only, the old session would stay on disk until something else is saved.
		if (bRemoved)
		{
			GConfig->Flush(false, GEditorPerProjectIni);
		}
	}
	Credentials = FOstraCredentialStore::Load();
}

void UOstraEditorSubsystem::SaveCredentials()
{
	if (Credentials.SessionId.IsEmpty())
	{
		FOstraCredentialStore::Clear();
	}
	else
	{
		FOstraCredentialStore::Save(Credentials);
	}
}

void UOstraEditorSubsystem::LoginAsync(TFunction<void(bool, FString)> OnDone)
{
	Credentials.ServerUrl = OstraService::BaseUrl;
	if (LoopbackListener.IsValid())
	{
		OnDone(false, TEXT("A sign-in is already waiting in your browser."));
		return;
	}

	const FString Verifier = FOstraSecureRandom::Secret();
	const FString State = FOstraSecureRandom::Secret();
	if (Verifier.IsEmpty() || State.IsEmpty())
	{
		OnDone(false, TEXT("Could not generate secure sign-in credentials."));
		return;
	}
	PendingVerifier = Verifier;

	TWeakObjectPtr<UOstraEditorSubsystem> WeakThis(this);
	LoopbackListener = FOstraLoopbackListener::Start(
	    State,
	    [WeakThis, OnDone](FOstraLoopbackRequest Result) mutable
	    {
		    UOstraEditorSubsystem* Self = WeakThis.Get();
		    if (!Self)
		    {
			    return;
		    }
		    Self->LoopbackListener.Reset();
		    const FString Verifier = MoveTemp(Self->PendingVerifier);
		    Self->PendingVerifier.Empty();
		    switch (EOstraLoopbackResult(Result.Result))
		    {
		    case EOstraLoopbackResult::Code:
			    Self->RedeemTicketAsync(Result.Code, Verifier, MoveTemp(OnDone));
			    break;
		    case EOstraLoopbackResult::Error:
			    OnDone(false, TEXT("Sign-in was not completed."));
			    break;
		    default:
			    OnDone(false, TEXT("Sign-in timed out."));
			    break;
		    }
	    },
	    FOstraLoopbackListener::DefaultTimeoutSeconds);
	if (!LoopbackListener.IsValid())
	{
		PendingVerifier.Empty();
		OnDone(false, TEXT("Could not open a local listener for sign-in."));
		return;
	}

	const FString Challenge = FOstraAuthFlow::ChallengeFor(Verifier);
	const FString LoginUrl =
	    FOstraAuthFlow::BuildLoginUrl(Credentials.ServerUrl, LoopbackListener->GetPort(), Challenge, State);
	FPlatformProcess::LaunchURL(*LoginUrl, nullptr, nullptr);
	BroadcastStatus(TEXT("Continue signing in to Ostra in your browser."));
}

void UOstraEditorSubsystem::CancelLoginAsync()
{
	if (LoopbackListener.IsValid())
	{
		LoopbackListener->Stop();
		LoopbackListener.Reset();
	}
	PendingVerifier.Empty();
}

void UOstraEditorSubsystem::RedeemTicketAsync(const FString& Code, const FString& Verifier,
                                              TFunction<void(bool, FString)> OnDone)
{
	FString Body;
	{
		const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
		Object->SetStringField(TEXT("code"), Code);
		Object->SetStringField(TEXT("code_verifier"), Verifier);
		const TSharedRef<TJsonWriter<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>> Writer =
		    TJsonWriterFactory<TCHAR, TPrettyJsonPrintPolicy<TCHAR>>::Create(&Body);
		FJsonSerializer::Serialize(Object, Writer);
		Writer->Close();
	}

	MakeRequest(TEXT("POST"), TEXT("auth/plugin_token"), Body, false,
	            [this, OnDone = MoveTemp(OnDone)](bool bOk, int32, FString Text) mutable
	            {
		            if (!bOk)
		            {
			            Credentials.ServerUrl.Empty();
			            OnDone(false, TEXT("Sign-in could not be completed with the server."));
			            return;
		            }
		            const TSharedPtr<FJsonObject> Reply = FOstraApiJson::ReadObject(Text);
		            if (!Reply.IsValid())
		            {
			            OnDone(false, TEXT("Unexpected server response."));
			            return;
		            }
		            FString SessionId;
		            Reply->TryGetStringField(TEXT("session_id"), SessionId);
		            Credentials.SessionId = SessionId;
		            if (SessionId.IsEmpty())
		            {
			            OnDone(false, TEXT("The server returned no session."));
			            return;
		            }
		            LoadUserAsync(
		                [OnDone = MoveTemp(OnDone)](bool bLoaded)
		                {
			                if (bLoaded)
			                {
				                OnDone(true, FString());
			                }
			                else
			                {
				                OnDone(false, TEXT("Signed in, but your Ostra account could not be loaded."));
			                }
		                });
	            });
}

void UOstraEditorSubsystem::LoadUserAsync(TFunction<void(bool)> OnDone)
{
	MakeRequest(TEXT("GET"), TEXT("me"), FString(), true,
	            [this, OnDone = MoveTemp(OnDone)](bool bOk, int32, FString Text)
	            {
		            TSharedPtr<FJsonObject> User;
		            TArray<FOstraOrganisation> Ignored;
		            if (!bOk || !FOstraApiJson::ParseMe(Text, User, Ignored) || !User.IsValid())
		            {
			            OnDone(false);
			            return;
		            }
		            FString Value;
		            Credentials.UserId = User->TryGetStringField(TEXT("id"), Value) ? Value : FString();
		            Credentials.OrganisationId =
		                User->TryGetStringField(TEXT("organisation_id"), Value) ? Value : FString();
		            Credentials.DisplayName = User->TryGetStringField(TEXT("name"), Value) ? Value : FString();
		            if (User->TryGetStringField(TEXT("email"), Value))
		            {
			            Credentials.Email = Value;
		            }
		            SaveCredentials();
		            OnAuthStateChanged.Broadcast();
		            OnDone(true);
	            });
}

void UOstraEditorSubsystem::ResumeSessionAsync(TFunction<void(bool)> OnDone)
{
	if (Credentials.SessionId.IsEmpty())
	{
		OnDone(false);
		return;
	}
	Credentials.ServerUrl = OstraService::BaseUrl;
	LoadUserAsync(MoveTemp(OnDone));
}

void UOstraEditorSubsystem::LogoutAsync()
{
	CancelLoginAsync();
	if (!Credentials.SessionId.IsEmpty())
	{
		MakeRequest(TEXT("POST"), TEXT("auth/logout"), FString(), true, [](bool, int32, FString) {});
	}
	ClearNoteMarkers();
	ClearRenderLocationMarkers();
	Credentials = FOstraCredentials();
	SaveCredentials();
	OnAuthStateChanged.Broadcast();
}
