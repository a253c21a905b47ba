// Shared fixture of the subsystem tests: a fresh project, settings and key folder per test, the
// scripted HTTP transport, and an editor started on demand.

#pragma once

#include "CoreMinimal.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "Host/HostBrowser.h"
#include "Host/HostClock.h"
#include "Host/HostConfig.h"
#include "Host/HostEditor.h"
#include "Host/HostHttp.h"
#include "Host/HostLoop.h"
#include "Host/HostProject.h"
#include "Host/HostProtectedData.h"
#include "Host/HostUserSettingsDir.h"
#include "Misc/Paths.h"
#include "Core/OstraConstants.h"
#include "Core/OstraCredentialStore.h"
#include "Core/OstraEditorSubsystem.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace OstraSubsystemTest
{
	/** A "me" reply: user u1 of home organisation o1, listed second. */
	inline const TCHAR* MeReply = TEXT(
	    "{\"user\": {\"id\": \"u1\", \"organisation_id\": \"o1\", \"name\": \"Ann\", \"email\": \"ann@example.com\"},")
	    TEXT(" \"organisations\": [{\"id\": \"o2\", \"name\": \"Partner\"}, {\"id\": \"o1\", \"name\": \"Home\"}]}");

	/** Sends one raw request to 127.0.0.1:Port and returns everything the server answered ("" when refused). */
	std::string LoopbackExchange(int Port, const std::string& Request, int SilentMillis = 0);

	/** Sends one request with a JSON body to the local review service at Port; returns the reply's body. */
	std::string ServiceControl(int Port, const std::string& Verb, const std::string& Path, const std::string& Body);

	/** Plays the browser on a thread of its own (the listener is served by the game thread): opens the sign-in
	 * page Url on the local review service at ServicePort and follows its redirect to the plug-in's listener. */
	std::thread PlayBrowserSignIn(int ServicePort, const FString& Url);

	/** A string member of a JSON object text; empty when missing. */
	FString JsonMember(const FString& Text, const FString& Name);

	/** The value of a query parameter of a URL, percent-decoded. */
	FString QueryValue(const FString& Url, const FString& Key);

	class SubsystemTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Root = FPaths::CreateTempFilename(*FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Testing")),
			                                  TEXT("Subsystem"));
			IFileManager::Get().MakeDirectory(*Root, true);
			FHostUserSettingsDir::SetOverride(FPaths::Combine(Root, TEXT("Settings")));
			FHostProtectedData::SetKeyFolder(FPaths::Combine(Root, TEXT("Keys")));
			FHostProject::SetProjectDir(FPaths::Combine(Root, TEXT("Project")));
			FHostConfig::ReloadFromDisk();
			FHostHttp::Reset();
			FHostHttp::UseScriptedTransport();
			FHostBrowser::Reset();
		}

		void TearDown() override
		{
			FHostEditor::Shutdown();
			FHostHttp::Reset();
			FHostBrowser::Reset();
			FHostClock::UseRealClock();
			FHostConfig::ReloadFromDisk();
			FHostUserSettingsDir::SetOverride(FString());
			FHostProtectedData::SetKeyFolder(FString());
			IFileManager::Get().DeleteDirectory(*Root, false, true);
		}

		/** Saves a session as an earlier editor run would have. */
		static void SaveSession(const FString& SessionId)
		{
			FOstraCredentials Saved;
			Saved.ServerUrl = OstraService::BaseUrl;
			Saved.SessionId = SessionId;
			FOstraCredentialStore::Save(Saved);
		}

		UOstraEditorSubsystem* StartEditor()
		{
			FHostEditor::Start();
			Subsystem = GEditor->GetEditorSubsystem<UOstraEditorSubsystem>();
			return Subsystem;
		}

		/**
		 * Opens a session on the local review service at Port, saves it and starts the editor, which resumes
		 * it; fails unless the editor is signed in once its requests are done.
		 */
		void StartSignedInToService(int Port)
		{
			const FString SessionId = JsonMember(
			    UTF8_TO_TCHAR(ServiceControl(Port, "POST", "/_control/sessions", "{}").c_str()), TEXT("session_id"));
			ASSERT_FALSE(SessionId.IsEmpty());
			SaveSession(SessionId);
			StartEditor();
			ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
			ASSERT_TRUE(Subsystem->IsAuthenticated());
		}

		/** Starts with session S1 resumed: the "me" request answered. */
		UOstraEditorSubsystem* StartSignedIn()
		{
			SaveSession(TEXT("S1"));
			StartEditor();
			Answer(0, 200, MeReply);
			return Subsystem;
		}

		/** Answers a scripted request and pumps until its completion ran. */
		static void Answer(int32 Index, int32 Code, const FString& Body)
		{
			const uint64 Before = FHostHttp::GetNumCompleted();
			ASSERT_TRUE(FHostHttp::Reply(Index, FHostHttpScriptedReply::Json(Code, Body)));
			ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 1));
		}

		/**
		 * Runs LoginAsync on the scripted transport: plays the browser's redirect with code "C" to the
		 * listener, answers the token request with SessionId and the user lookup with MeReply.
		 */
		bool SignInScripted(const FString& SessionId);

		static FHostHttpRecordedRequest Recorded(int32 Index) { return FHostHttp::GetRecordedRequests()[Index]; }

		static bool CredentialsFileExists() { return FPaths::FileExists(FOstraCredentialStore::GetPath()); }

		/** Records the subsystem's events by name, in the order they are raised. */
		void FollowEvents()
		{
			Subsystem->OnAuthStateChanged.AddLambda([this] { Events.Add(TEXT("Auth")); });
			Subsystem->OnOrganisationsChanged.AddLambda([this] { Events.Add(TEXT("Organisations")); });
			Subsystem->OnProjectsChanged.AddLambda([this] { Events.Add(TEXT("Projects")); });
			Subsystem->OnAssetsChanged.AddLambda([this] { Events.Add(TEXT("Assets")); });
			Subsystem->OnNotesChanged.AddLambda([this] { Events.Add(TEXT("Notes")); });
			Subsystem->OnStatus.AddLambda([this](FString Text) { Events.Add(TEXT("Status: ") + Text); });
		}

		FString Root;
		UOstraEditorSubsystem* Subsystem = nullptr;
		TArray<FString> Events;
	};
} // namespace OstraSubsystemTest
