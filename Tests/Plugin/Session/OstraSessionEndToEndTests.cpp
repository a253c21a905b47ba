// The whole session against the local review service: browser sign-in through the loopback
// listener, the saved sign-in resumed by a new editor, browsing, log-out and a session the service ended.

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "SubsystemTestSupport.h"
#include "Process/ReviewServiceProcess.h"

#include <cstdio>
#include <thread>

using namespace OstraSubsystemTest;

namespace
{
	class FSessionEndToEndTest : public SubsystemTest
	{
	protected:
		void SetUp() override
		{
			SubsystemTest::SetUp();
			FHostHttp::UseRealTransport();
			StartService();
			const FString Local = FString::Printf(TEXT("http://127.0.0.1:%d"), ServicePort);
			FHostHttp::MapOrigin(OstraService::BaseUrl, Local);
			FHostBrowser::MapOrigin(OstraService::BaseUrl, Local);
			// The browser: follows the sign-in page's redirect to the plug-in's listener, from its own
			// thread because the listener is served by the game thread.
			FHostBrowser::SetHook([this](const FString& Url) { Browser = PlayBrowserSignIn(ServicePort, Url); });
		}

		void TearDown() override
		{
			if (Browser.joinable())
			{
				Browser.join();
			}
			FHostEditor::Shutdown();
			Service.Stop();
			SubsystemTest::TearDown();
		}

		void StartService()
		{
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			ServicePort = Service.GetPort();
		}

		/** A control request to the service, answered before it returns. */
		void Control(const std::string& Verb, const std::string& Path)
		{
			LoopbackExchange(ServicePort,
			                 Verb + " " + Path +
			                     " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
		}

		bool SignIn()
		{
			bool bDone = false, bResult = false;
			Subsystem->LoginAsync(
			    [&](bool bOk, FString)
			    {
				    bDone = true;
				    bResult = bOk;
			    });
			FHostLoop::PumpUntil([&] { return bDone; }, 30.0);
			if (Browser.joinable())
			{
				Browser.join();
			}
			return bDone && bResult;
		}

		OstraReview::FServiceProcess Service;
		int ServicePort = 0;
		std::thread Browser;
	};

	TEST_F(FSessionEndToEndTest, SignInResumeBrowseLogOutAndEndedSession)
	{
		StartEditor();
		ASSERT_TRUE(SignIn());
		EXPECT_TRUE(Subsystem->IsAuthenticated());
		const FString SessionId = Subsystem->GetCredentials().SessionId;
		ASSERT_TRUE(CredentialsFileExists());
		FString Saved;
		FFileHelper::LoadFileToString(Saved, *FOstraCredentialStore::GetPath());
		EXPECT_FALSE(Saved.Contains(SessionId)) << "the saved sign-in is encrypted";

		// A new editor resumes the saved session.
		FHostEditor::Shutdown();
		StartEditor();
		FollowEvents();
		ASSERT_TRUE(FHostLoop::PumpUntil([&] { return Events.Contains(TEXT("Auth")); }, 30.0));
		EXPECT_TRUE(Subsystem->IsAuthenticated());
		EXPECT_EQ(Subsystem->GetCredentials().SessionId, SessionId);

		TArray<FOstraOrganisation> Organisations;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraOrganisation>>(
		    [&](auto Done) { Subsystem->FetchOrganisationsAsync(MoveTemp(Done)); }, Organisations));
		ASSERT_FALSE(Organisations.IsEmpty());
		EXPECT_EQ(Organisations[0].Id, Subsystem->GetCredentials().OrganisationId);

		TArray<FOstraProject> Projects;
		ASSERT_TRUE(FHostLoop::Await<TArray<FOstraProject>>(
		    [&](auto Done) { Subsystem->FetchProjectsAsync(MoveTemp(Done)); }, Projects));
		ASSERT_FALSE(Projects.IsEmpty());
		int32 AssetCount = 0;
		for (const FOstraProject& Project : Projects)
		{
			TArray<FOstraAsset> Assets;
			ASSERT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
			    [&](auto Done) { Subsystem->FetchAssetsAsync(Project.Id, MoveTemp(Done)); }, Assets));
			AssetCount += Assets.Num();
		}
		EXPECT_GT(AssetCount, 0);

		// Log-out deletes the saved sign-in at once.
		Subsystem->LogoutAsync();
		EXPECT_FALSE(Subsystem->IsAuthenticated());
		EXPECT_FALSE(CredentialsFileExists());

		// Signed in again, the service ends every session: the next request signs the user out.
		ASSERT_TRUE(SignIn());
		ASSERT_TRUE(CredentialsFileExists());
		Control("DELETE", "/_control/sessions");
		Events.Empty();
		TArray<FOstraOrganisation> None;
		EXPECT_FALSE(FHostLoop::Await<TArray<FOstraOrganisation>>(
		    [&](auto Done) { Subsystem->FetchOrganisationsAsync(MoveTemp(Done)); }, None));
		EXPECT_FALSE(Subsystem->IsAuthenticated());
		EXPECT_FALSE(CredentialsFileExists());
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Auth")}));
	}
} // namespace
