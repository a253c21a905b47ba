// The subsystem's lifecycle, settings, selection events and the request core against the scripted
// transport.

#include "HAL/FileManager.h"
#include "Host/HostLogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "Core/OstraPluginRelease.h"
#include "SubsystemTestSupport.h"
#include "UObject/Class.h"

using namespace OstraSubsystemTest;

namespace
{
	/** How a project listing ended: whether it did within a minute, its result and how many projects it gave. */
	struct FProjectFetch
	{
		bool bDone = false;
		bool bOk = true;
		int32 Count = -1;
	};

	FProjectFetch FetchProjectsAndWait(UOstraEditorSubsystem& Subsystem)
	{
		FProjectFetch Fetch;
		Subsystem.FetchProjectsAsync(
		    [&Fetch](bool bOk, TArray<FOstraProject> List)
		    {
			    Fetch.bDone = true;
			    Fetch.bOk = bOk;
			    Fetch.Count = List.Num();
		    });
		FHostLoop::PumpUntil([&Fetch] { return Fetch.bDone; }, 60.0);
		return Fetch;
	}

	using FSubsystemLifecycleTest = SubsystemTest;

	TEST_F(FSubsystemLifecycleTest, RegisteredInThePluginPackageAndCreatedByTheEditor)
	{
		StartEditor();
		ASSERT_NE(Subsystem, nullptr);
		const UClass* Class = UOstraEditorSubsystem::StaticClass();
		EXPECT_EQ(Class->GetName(), TEXT("OstraEditorSubsystem"));
		EXPECT_EQ(Class->GetPathName(), TEXT("/Script/OstraPlugin.OstraEditorSubsystem"));
		EXPECT_FALSE(Subsystem->IsAuthenticated());
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), 0) << "no saved session, no request";
	}

	TEST_F(FSubsystemLifecycleTest, MarkerSettingsAreMigratedAndClamped)
	{
		struct FCase
		{
			TArray<TPair<const TCHAR*, float>> Settings;
			FOstraNoteMarkerStyle Expected;
			float Scale;
			float Thickness;
		};
		const TArray<FCase> Cases = {
		    {{{TEXT("NoteMarkerScale"), 2.0f}}, {2.0f, 2.0f, 19.0f, 30.0f}, 1.0f, 1.0f},
		    {{{TEXT("NoteMarkerScale"), 2.0f}, {TEXT("NoteMarkerTextScale"), 3.0f}},
		     {2.0f, 3.0f, 19.0f, 30.0f},
		     1.0f,
		     1.0f},
		    {{{TEXT("NoteMarkerScale"), 20.0f}}, {10.0f, 10.0f, 19.0f, 200.0f}, 1.0f, 1.0f},
		    {{{TEXT("NoteMarkerIconScale"), 0.1f},
		      {TEXT("NoteMarkerTextOffset"), -5.0f},
		      {TEXT("CaptureMarkerScale"), 20.0f},
		      {TEXT("CaptureMarkerThickness"), 0.1f}},
		     {0.5f, 1.2f, 0.0f, 15.0f},
		     10.0f,
		     0.25f},
		    {{{TEXT("NoteMarkerTextOffset"), 500.0f}, {TEXT("CaptureMarkerThickness"), 9.0f}},
		     {1.0f, 1.2f, 200.0f, 15.0f},
		     1.0f,
		     5.0f},
		};
		for (int32 Index = 0; Index < Cases.Num(); ++Index)
		{
			GConfig->EmptySection(TEXT("OstraPlugin"), GEditorPerProjectIni);
			for (const TPair<const TCHAR*, float>& Setting : Cases[Index].Settings)
			{
				GConfig->SetFloat(TEXT("OstraPlugin"), Setting.Key, Setting.Value, GEditorPerProjectIni);
			}
			StartEditor();
			const FOstraNoteMarkerStyle& Style = Subsystem->GetNoteMarkerStyle();
			const FOstraNoteMarkerStyle& Expected = Cases[Index].Expected;
			EXPECT_FLOAT_EQ(Style.IconScale, Expected.IconScale) << "case " << Index;
			EXPECT_FLOAT_EQ(Style.TextScale, Expected.TextScale) << "case " << Index;
			EXPECT_FLOAT_EQ(Style.TextOffsetCm, Expected.TextOffsetCm) << "case " << Index;
			EXPECT_FLOAT_EQ(Style.TextSideOffsetCm, Expected.TextSideOffsetCm) << "case " << Index;
			EXPECT_FLOAT_EQ(Subsystem->GetCaptureMarkerScale(), Cases[Index].Scale) << "case " << Index;
			EXPECT_FLOAT_EQ(Subsystem->GetCaptureMarkerThickness(), Cases[Index].Thickness) << "case " << Index;
			FHostEditor::Shutdown();
		}
	}

	TEST_F(FSubsystemLifecycleTest, SettersRaiseTheirCascadeAndPersistTheSelection)
	{
		StartEditor();
		FollowEvents();
		Subsystem->Organisations.Add({TEXT("o1"), TEXT("Home")});
		Subsystem->Projects.Add({TEXT("p0"), TEXT("Old"), TEXT("o1")});
		Subsystem->ActiveAsset.Id = TEXT("a0");

		Subsystem->SetActiveOrganisation({TEXT("o1"), TEXT("Home")});
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Organisations"), TEXT("Projects"), TEXT("Assets"), TEXT("Notes")}));
		EXPECT_EQ(Subsystem->Organisations.Num(), 1);
		EXPECT_TRUE(Subsystem->Projects.IsEmpty());
		EXPECT_TRUE(Subsystem->ActiveAsset.Id.IsEmpty());

		Events.Empty();
		Subsystem->Projects.Add({TEXT("p1"), TEXT("Tower"), TEXT("o1")});
		Subsystem->SetActiveProject({TEXT("p1"), TEXT("Tower"), TEXT("o1")});
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Projects"), TEXT("Assets"), TEXT("Notes")}));
		EXPECT_EQ(Subsystem->Projects.Num(), 1);

		Events.Empty();
		FOstraAsset Asset;
		Asset.Id = TEXT("a1");
		Asset.Name = TEXT("Lobby");
		Asset.AssetType = TEXT("environment");
		Subsystem->Assets.Add(Asset);
		Subsystem->SetActiveAsset(Asset);
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Assets"), TEXT("Notes")}));
		EXPECT_EQ(Subsystem->Assets.Num(), 1);

		// The file on disk holds the selection, empty members included.
		FHostConfig::ReloadFromDisk();
		FString Value;
		ASSERT_TRUE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("ActiveProjectName"), Value, GEditorPerProjectIni));
		EXPECT_EQ(Value, TEXT("Tower"));
		ASSERT_TRUE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("ActiveAssetType"), Value, GEditorPerProjectIni));
		EXPECT_EQ(Value, TEXT("environment"));
		ASSERT_TRUE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("ActiveAssetStatus"), Value, GEditorPerProjectIni));
		EXPECT_EQ(Value, TEXT(""));

		// A restart restores it.
		FHostEditor::Shutdown();
		StartEditor();
		EXPECT_EQ(Subsystem->ActiveOrganisation.Name, TEXT("Home"));
		EXPECT_EQ(Subsystem->ActiveProject.Id, TEXT("p1"));
		EXPECT_EQ(Subsystem->ActiveAsset.Name, TEXT("Lobby"));
		EXPECT_EQ(Subsystem->ActiveAsset.LatestVersion, 0);
	}

	TEST_F(FSubsystemLifecycleTest, StatusIsLoggedWithPrefixAndRaisedUnchanged)
	{
		StartEditor();
		FollowEvents();
		FHostLogCapture Log;
		Subsystem->BroadcastStatus(TEXT("Export complete."));
		EXPECT_TRUE(Log.HasMessage(TEXT("Ostra: Export complete.")));
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Status: Export complete.")}));
	}

	TEST_F(FSubsystemLifecycleTest, SavedSessionIsResumedWithOneRequestAndTheLegacyKeysGo)
	{
		GConfig->SetString(TEXT("OstraPlugin"), TEXT("SessionId"), TEXT("plain"), GEditorPerProjectIni);
		GConfig->Flush(false, GEditorPerProjectIni);
		SaveSession(TEXT("S1"));
		StartEditor();
		FollowEvents();
		// Gone from the file on disk too, not only from memory.
		FHostConfig::ReloadFromDisk();
		FString Legacy;
		EXPECT_FALSE(GConfig->GetString(TEXT("OstraPlugin"), TEXT("SessionId"), Legacy, GEditorPerProjectIni));
		ASSERT_EQ(FHostHttp::GetNumRecordedRequests(), 1);
		Answer(0, 200, MeReply);
		EXPECT_TRUE(Subsystem->IsAuthenticated());
		EXPECT_EQ(Subsystem->GetCredentials().ServerUrl, OstraService::BaseUrl);
		EXPECT_EQ(Subsystem->GetCredentials().DisplayName, TEXT("Ann"));
		EXPECT_EQ(Subsystem->GetCredentials().OrganisationId, TEXT("o1"));
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Auth")}));
		EXPECT_EQ(FOstraCredentialStore::Load().Email, TEXT("ann@example.com"));
	}

	TEST_F(FSubsystemLifecycleTest, WithoutLegacyKeysTheSettingsFileIsNotRewrittenAtStart)
	{
		GConfig->SetString(TEXT("OstraPlugin"), TEXT("CaptureMarkerScale"), TEXT("2.0"), GEditorPerProjectIni);
		GConfig->Flush(false, GEditorPerProjectIni);
		const FDateTime Old(2001, 1, 1);
		ASSERT_TRUE(IFileManager::Get().SetTimeStamp(*GEditorPerProjectIni, Old));
		StartEditor();
		EXPECT_EQ(IFileManager::Get().GetTimeStamp(*GEditorPerProjectIni), Old);
	}

	using FRequestCoreTest = SubsystemTest;

	TEST_F(FRequestCoreTest, HeadersInOrderWithAuthorisationOnlyWhenSignedIn)
	{
		StartSignedIn();
		const FHostHttpRecordedRequest Me = Recorded(0);
		EXPECT_EQ(Me.Verb, TEXT("GET"));
		EXPECT_EQ(Me.URL, TEXT("https://review.ostra.example/ostra/me"));
		TArray<FString> Names;
		for (const TPair<FString, FString>& Header : Me.Headers)
		{
			Names.Add(Header.Key);
		}
		EXPECT_EQ(Names, (TArray<FString>{TEXT("Content-Type"), TEXT("X-Ostra-Plugin"), TEXT("Authorization"),
		                                  TEXT("Cache-Control"), TEXT("Pragma")}));
		EXPECT_EQ(Me.GetHeader(TEXT("Authorization")), TEXT("S1"));
		EXPECT_EQ(Me.GetHeader(TEXT("X-Ostra-Plugin")), FOstraPluginRelease::HeaderValue());
		EXPECT_EQ(Me.GetHeader(TEXT("Cache-Control")), TEXT("no-cache, no-store"));

		Subsystem->CreateProjectAsync(TEXT("Tower"), [](bool, FOstraProject) {});
		const FHostHttpRecordedRequest Post = Recorded(1);
		EXPECT_EQ(Post.Verb, TEXT("POST"));
		EXPECT_EQ(Post.URL, TEXT("https://review.ostra.example/ostra/organisations/o1/projects"));
		EXPECT_FALSE(Post.HasHeader(TEXT("Cache-Control")));
		EXPECT_FALSE(Post.HasHeader(TEXT("Pragma")));
		EXPECT_EQ(Post.GetHeader(TEXT("Content-Type")), TEXT("application/json"));
	}

	TEST_F(FRequestCoreTest, IdsGoIntoThePathAsOneEncodedSegment)
	{
		StartSignedIn();
		Subsystem->FetchAssetAsync(TEXT("../notes/x?y=1"), [](bool, FOstraAsset) {});
		EXPECT_EQ(Recorded(1).URL, TEXT("https://review.ostra.example/ostra/assets/..%2Fnotes%2Fx%3Fy%3D1"));
	}

	TEST_F(FRequestCoreTest, UpgradeRequiredIsAnnouncedOnce)
	{
		StartSignedIn();
		FollowEvents();
		bool bCalled = false;
		Subsystem->FetchOrganisationsAsync(
		    [&](bool bOk, TArray<FOstraOrganisation> List)
		    {
			    bCalled = true;
			    EXPECT_FALSE(bOk);
			    EXPECT_TRUE(List.IsEmpty());
		    });
		Answer(1, 426, TEXT("{}"));
		EXPECT_TRUE(bCalled);
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Status: ") + FOstraPluginRelease::UpgradeRequiredMessage()}));
		EXPECT_TRUE(Subsystem->IsAuthenticated());
	}

	TEST_F(FRequestCoreTest, UnauthorisedEndsTheSessionItWasSentWith)
	{
		StartSignedIn();
		FollowEvents();
		FHostLogCapture Log;
		Subsystem->FetchOrganisationsAsync([](bool, TArray<FOstraOrganisation>) {});
		Answer(1, 401, TEXT("{\"message\": \"no\"}"));
		EXPECT_FALSE(Subsystem->IsAuthenticated());
		EXPECT_EQ(Subsystem->GetCredentials().ServerUrl, OstraService::BaseUrl);
		EXPECT_FALSE(CredentialsFileExists());
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Auth")}));
		EXPECT_FALSE(Log.ContainsMessage(TEXT("session ended")));
	}

	TEST_F(FRequestCoreTest, LateUnauthorisedLeavesALaterSessionAlone)
	{
		StartSignedIn();
		Subsystem->FetchOrganisationsAsync([](bool, TArray<FOstraOrganisation>) {});
		// The user signs out and in again before the old request's 401 arrives.
		Subsystem->LogoutAsync();
		ASSERT_TRUE(SignInScripted(TEXT("S2")));
		ASSERT_TRUE(Subsystem->IsAuthenticated());
		FollowEvents();
		Answer(1, 401, TEXT("{}"));
		EXPECT_TRUE(Subsystem->IsAuthenticated());
		EXPECT_EQ(Subsystem->GetCredentials().SessionId, TEXT("S2"));
		EXPECT_TRUE(CredentialsFileExists());
		EXPECT_TRUE(Events.IsEmpty());
	}

	// The editor can shut the subsystem down while replies are still on their way: a reply that
	// arrives afterwards must reach nothing. A 401 would otherwise end the session (deleting the saved
	// one) and a thumbnail would be handed on.
	TEST_F(FRequestCoreTest, RepliesArrivingAfterShutDownReachNothing)
	{
		StartSignedIn();
		bool bCalled = false;
		Subsystem->FetchOrganisationsAsync([&](bool, TArray<FOstraOrganisation>) { bCalled = true; });
		FOstraAsset Asset;
		Asset.ThumbnailPath = TEXT("thumbnails/a1.png");
		Subsystem->FetchThumbnailAsync(Asset, [&](bool, TArray<uint8>) { bCalled = true; });
		ASSERT_EQ(FHostHttp::GetPendingRequests().Num(), 2);
		FHostEditor::Shutdown();
		Subsystem = nullptr;

		const uint64 Before = FHostHttp::GetNumCompleted();
		ASSERT_TRUE(FHostHttp::Reply(1, FHostHttpScriptedReply::Json(401, TEXT("{}"))));
		ASSERT_TRUE(FHostHttp::Reply(2, FHostHttpScriptedReply::Bytes(200, TArray<uint8>{1, 2, 3})));
		ASSERT_TRUE(FHostHttp::PumpUntilCompleted(Before + 2));
		EXPECT_FALSE(bCalled);
		EXPECT_TRUE(CredentialsFileExists());
	}

	TEST_F(FRequestCoreTest, PagesAreGatheredInOrder)
	{
		StartSignedIn();
		TArray<FOstraProject> Got;
		bool bResult = false;
		Subsystem->FetchProjectsAsync(
		    [&](bool bOk, TArray<FOstraProject> List)
		    {
			    bResult = bOk;
			    Got = List;
		    });
		EXPECT_EQ(Recorded(1).URL,
		          TEXT("https://review.ostra.example/ostra/organisations/o1/projects?status=open&limit=100"));
		Answer(
		    1, 200,
		    TEXT("{\"items\": [{\"id\": \"p1\", \"name\": \"A\", \"organisation_id\": \"o1\"}], \"next\": \"c+1\"}"));
		EXPECT_EQ(
		    Recorded(2).URL,
		    TEXT("https://review.ostra.example/ostra/organisations/o1/projects?status=open&limit=100&after=c%2B1"));
		Answer(2, 200,
		       TEXT("{\"items\": [{\"id\": \"p2\", \"name\": \"B\", \"organisation_id\": \"o1\"}], \"next\": \"c2\"}"));
		Answer(3, 200,
		       TEXT("{\"items\": [{\"id\": \"p3\", \"name\": \"C\", \"organisation_id\": \"o1\"}], \"next\": null}"));
		EXPECT_TRUE(bResult);
		ASSERT_EQ(Got.Num(), 3);
		EXPECT_EQ(Got[2].Id, TEXT("p3"));
		EXPECT_EQ(Subsystem->Projects.Num(), 3);
	}

	TEST_F(FRequestCoreTest, RepeatedCursorOrEndlessPagingFails)
	{
		StartSignedIn();
		Subsystem->Projects.Add({TEXT("keep"), TEXT("Kept"), TEXT("o1")});
		struct FCase
		{
			const TCHAR* Name;
			bool bRepeat;
		};
		for (const FCase Case : {FCase{TEXT("repeat"), true}, FCase{TEXT("endless"), false}})
		{
			int32 Served = 0;
			FHostHttp::SetScript(
			    [&](const FHostHttpRecordedRequest&, FHostHttpScriptedReply& Reply)
			    {
				    const FString Next = Case.bRepeat ? FString(Served % 2 ? TEXT("a") : TEXT("b"))
				                                      : FString::Printf(TEXT("c%d"), Served);
				    ++Served;
				    Reply = FHostHttpScriptedReply::Json(
				        200,
				        FString::Printf(TEXT("{\"items\": [{\"id\": \"p%d\"}], \"next\": \"%s\"}"), Served, *Next));
				    return true;
			    });
			const FProjectFetch Fetch = FetchProjectsAndWait(*Subsystem);
			ASSERT_TRUE(Fetch.bDone) << Case.Name;
			EXPECT_FALSE(Fetch.bOk) << Case.Name;
			EXPECT_EQ(Fetch.Count, 0) << Case.Name;
			EXPECT_EQ(Served, Case.bRepeat ? 3 : 1000) << Case.Name;
			EXPECT_EQ(Subsystem->Projects.Num(), 1) << Case.Name;
		}
		FHostHttp::SetScript(nullptr);
	}

	TEST_F(FRequestCoreTest, AListingPastItsTotalSizeOrCountFailsWithAReason)
	{
		StartSignedIn();
		FHostLogCapture Log;
		struct FCase
		{
			const TCHAR* Name;
			int32 ItemsPerPage;
			int32 PaddingChars;
			int32 Pages;
		};
		// Each page is well within what one reply may be; only the listing as a whole is too large.
		const FCase Cases[] = {{TEXT("size"), 1, 1 << 20, 100}, {TEXT("count"), 5000, 0, 40}};
		for (const FCase& Case : Cases)
		{
			FString PageItems;
			for (int32 Item = 0; Item < Case.ItemsPerPage; ++Item)
			{
				PageItems += Item ? TEXT(", {\"id\": \"p\"}") : TEXT("{\"id\": \"p\"}");
			}
			const FString Padding = FString::ChrN(Case.PaddingChars, TEXT('x'));
			int32 Served = 0;
			FHostHttp::SetScript(
			    [&](const FHostHttpRecordedRequest&, FHostHttpScriptedReply& Reply)
			    {
				    ++Served;
				    const FString Next = Served < Case.Pages ? FString::Printf(TEXT("\"c%d\""), Served) : TEXT("null");
				    Reply = FHostHttpScriptedReply::Json(
				        200, FString::Printf(TEXT("{\"items\": [%s], \"pad\": \"%s\", \"next\": %s}"), *PageItems,
				                             *Padding, *Next));
				    return true;
			    });
			const FProjectFetch Fetch = FetchProjectsAndWait(*Subsystem);
			ASSERT_TRUE(Fetch.bDone) << Case.Name;
			EXPECT_FALSE(Fetch.bOk) << Case.Name;
			EXPECT_EQ(Fetch.Count, 0) << Case.Name;
			EXPECT_LT(Served, Case.Pages) << Case.Name;
		}
		EXPECT_TRUE(Log.HasMessage(
		    TEXT("Ostra: the list of organisations/o1/projects?status=open is larger than 100000 records or 67108864 "
		         "characters; the list was dropped.")));
		FHostHttp::SetScript(nullptr);
	}

	TEST_F(FRequestCoreTest, ProjectReadBackAfterConflictIsListedOnce)
	{
		StartSignedIn();
		FollowEvents();
		FOstraProject Created;
		bool bResult = false;
		FHostLogCapture Log;
		Subsystem->CreateProjectAsync(TEXT("Tower"),
		                              [&](bool bOk, FOstraProject Project)
		                              {
			                              bResult = bOk;
			                              Created = Project;
		                              });
		const FString NewId = JsonMember(Recorded(1).GetBodyAsString(), TEXT("id"));
		Answer(1, 409, TEXT("{\"message\": \"exists\"}"));
		EXPECT_EQ(Recorded(2).URL, TEXT("https://review.ostra.example/ostra/projects/") + NewId);
		// A list fetch in between already shows the new project.
		Subsystem->FetchProjectsAsync([](bool, TArray<FOstraProject>) {});
		Answer(3, 200,
		       FString::Printf(TEXT("{\"items\": [{\"id\": \"%s\", \"name\": \"Tower\", \"organisation_id\": \"o1\"}], "
		                            "\"next\": null}"),
		                       *NewId));
		Answer(2, 200,
		       FString::Printf(TEXT("{\"id\": \"%s\", \"name\": \"Tower\", \"organisation_id\": \"o1\"}"), *NewId));
		EXPECT_TRUE(bResult);
		EXPECT_EQ(Created.Id, NewId);
		EXPECT_EQ(Subsystem->Projects.Num(), 1);
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Projects"), TEXT("Projects")}));
		EXPECT_FALSE(Log.ContainsMessage(TEXT("CreateProject HTTP")));
	}

	TEST_F(FRequestCoreTest, FailedCreationsLogAndReportEmpty)
	{
		StartSignedIn();
		FHostLogCapture Log;
		bool bResult = true;
		Subsystem->CreateAssetAsync(TEXT("p1"), TEXT("Chair"), TEXT("model"),
		                            [&](bool bOk, FOstraAsset) { bResult = bOk; });
		Answer(1, 500, TEXT("boom"));
		EXPECT_FALSE(bResult);
		EXPECT_TRUE(Log.HasMessage(TEXT("Ostra: CreateAsset HTTP 500: boom")));
		EXPECT_TRUE(Log.HasMessage(TEXT("Ostra: could not create a model asset.")));
		Subsystem->CreateProjectAsync(TEXT("Tower"), [&](bool bOk, FOstraProject) { bResult = bOk; });
		Answer(2, 500, TEXT("down"));
		EXPECT_TRUE(Log.HasMessage(TEXT("Ostra: CreateProject HTTP 500: down")));
		EXPECT_TRUE(Subsystem->Projects.IsEmpty());
	}

	TEST_F(FRequestCoreTest, AssetReplyWithoutIdLeavesTheActiveAssetAlone)
	{
		StartSignedIn();
		FollowEvents();
		bool bResult = true;
		Subsystem->FetchAssetAsync(TEXT("a1"), [&](bool bOk, FOstraAsset) { bResult = bOk; });
		Answer(1, 200, TEXT("{\"name\": \"x\", \"summary\": {\"version\": 4, \"thumbnail\": \"t.jpg\"}}"));
		EXPECT_FALSE(bResult);
		EXPECT_EQ(Subsystem->ActiveAsset.LatestVersion, 0);
		EXPECT_TRUE(Subsystem->ActiveAsset.ThumbnailPath.IsEmpty());
		EXPECT_TRUE(Events.IsEmpty());

		Subsystem->ActiveAsset.Id = TEXT("A1");
		Subsystem->ActiveAsset.Name = TEXT("Lobby");
		Subsystem->FetchAssetAsync(TEXT("a1"), [&](bool bOk, FOstraAsset) { bResult = bOk; });
		Answer(2, 200,
		       TEXT("{\"id\": \"a1\", \"name\": \"New\", \"summary\": {\"version\": 4, \"thumbnail\": \"t.jpg\"}}"));
		EXPECT_TRUE(bResult);
		EXPECT_EQ(Subsystem->ActiveAsset.LatestVersion, 4);
		EXPECT_EQ(Subsystem->ActiveAsset.ThumbnailPath, TEXT("t.jpg"));
		EXPECT_EQ(Subsystem->ActiveAsset.Name, TEXT("Lobby"));
		EXPECT_EQ(Events, (TArray<FString>{TEXT("Assets")}));
	}

	TEST_F(FRequestCoreTest, VersionsKeepOnlyFinishedOnes)
	{
		StartSignedIn();
		TArray<FOstraVersion> Got;
		bool bResult = false;
		Subsystem->FetchVersionsAsync(TEXT("a1"),
		                              [&](bool bOk, TArray<FOstraVersion> List)
		                              {
			                              bResult = bOk;
			                              Got = List;
		                              });
		Answer(1, 200,
		       TEXT("{\"items\": [{\"state\": \"staged\", \"id\": \"v2\"}, {\"state\": \"complete\", \"id\": \"v1\",")
		           TEXT(" \"organisation_id\": \"o1\", \"asset_id\": \"a1\", \"number\": 1}], \"next\": null}"));
		EXPECT_TRUE(bResult);
		ASSERT_EQ(Got.Num(), 1);
		EXPECT_EQ(Got[0].Id, TEXT("v1"));
	}
} // namespace
