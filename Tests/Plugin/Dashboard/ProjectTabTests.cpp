// The Project tab: its layout at narrow widths, the workspace kind, the refresh chain that checks a
// restored selection, the selectors, and the naming dialog that creates projects and assets.

#include "DashboardTestSupport.h"
#include "Host/HostLoop.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"

using namespace OstraDashboardTest;

namespace
{
	/** The service as the tab sees it, answered from the scripted transport by path. */
	struct FFakeService
	{
		FString Organisations =
		    TEXT("[{\"id\": \"o2\", \"name\": \"Partner\"}, {\"id\": \"o1\", \"name\": \"Ann's Workspace\"}]");
		TMap<FString, FString> Projects = {
		    {TEXT("o1"), TEXT("[{\"id\": \"p1\", \"name\": \"Alpha\", \"organisation_id\": \"o1\"},"
		                      " {\"id\": \"p2\", \"name\": \"Beta\", \"organisation_id\": \"o1\"}]")},
		    {TEXT("o2"), TEXT("[{\"id\": \"p3\", \"name\": \"Gamma\", \"organisation_id\": \"o2\"}]")}};
		FString Assets = TEXT(
		    "[{\"id\": \"a1\", \"name\": \"Lobby\", \"organisation_id\": \"o1\", \"asset_type\": \"environment\"}]");
		int32 CreateStatus = 201;
		bool bFailFetches = false;
		/** Paths left unanswered, for the test to answer when it chooses. */
		TSet<FString> Held;

		bool Answer(const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply) const
		{
			FString Path = Request.URL.RightChop(Request.URL.Find(TEXT("/ostra/")) + 7);
			Path.Split(TEXT("?"), &Path, nullptr);
			const auto Page = [](const FString& Items)
			{ return FString::Printf(TEXT("{\"items\": %s, \"next\": null}"), *Items); };
			if (Held.Contains(Path))
			{
				return false;
			}
			if (bFailFetches && Request.Verb == TEXT("GET"))
			{
				Reply = FHostHttpScriptedReply::Json(500, TEXT("{}"));
			}
			else if (Path == TEXT("me"))
			{
				Reply = FHostHttpScriptedReply::Json(
				    200,
				    FString::Printf(TEXT("{\"user\": {\"id\": \"u1\", \"organisation_id\": \"o1\", \"name\": \"Ann\"},"
				                         " \"organisations\": %s}"),
				                    *Organisations));
			}
			else if (Request.Verb == TEXT("POST"))
			{
				const FString Body = Request.GetBodyAsString();
				Reply = FHostHttpScriptedReply::Json(
				    CreateStatus,
				    CreateStatus >= 300
				        ? TEXT("{}")
				        : FString::Printf(TEXT("{\"id\": \"%s\", \"name\": \"%s\", \"organisation_id\": \"o1\","
				                               " \"asset_type\": \"environment\"}"),
				                          *OstraSubsystemTest::JsonMember(Body, TEXT("id")),
				                          *OstraSubsystemTest::JsonMember(Body, TEXT("name"))));
			}
			else if (Path.StartsWith(TEXT("organisations/")))
			{
				const FString Id = Path.RightChop(14).LeftChop(9);
				const FString* Found = Projects.Find(Id);
				Reply = FHostHttpScriptedReply::Json(200, Page(Found ? *Found : TEXT("[]")));
			}
			else if (Path.EndsWith(TEXT("/assets")))
			{
				Reply = FHostHttpScriptedReply::Json(200, Page(Assets));
			}
			else
			{
				Reply = FHostHttpScriptedReply::Json(404, TEXT("{}"));
			}
			return true;
		}
	};

	class FProjectTabTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			StartSignedIn();
			FHostHttp::SetScript([this](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
			                     { return Service.Answer(Request, Reply); });
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });
		}

		void Open(float Width = 800.f)
		{
			Tab = SNew(SOstraProjectTab);
			Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(Width, 700));
			Settle();
		}

		void Settle()
		{
			FHostLoop::PumpUntil([] { return FHostHttp::GetNumInFlight() == 0; }, 10.0);
			Slate->Tick();
		}

		/** Paths requested since the test began, "VERB path" without the query. */
		TArray<FString> Requested(int32 From = 1) const
		{
			TArray<FString> Paths;
			const TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
			for (int32 Index = From; Index < All.Num(); ++Index)
			{
				FString Path = All[Index].URL.RightChop(All[Index].URL.Find(TEXT("/ostra/")) + 7);
				Path.Split(TEXT("?"), &Path, nullptr);
				Paths.Add(All[Index].Verb + TEXT(" ") + Path);
			}
			return Paths;
		}

		/** 0: the workspace selector, 1: the project selector. */
		TSharedRef<SWidget> Combo(int32 Index)
		{
			if (Index == 0)
			{
				return Slate->FindWidget<SComboBox<TSharedPtr<FOstraOrganisation>>>().ToSharedRef();
			}
			return Slate->FindWidget<SComboBox<TSharedPtr<FOstraProject>>>().ToSharedRef();
		}

		FFakeService Service;
		TArray<FString> Status;
		TSharedPtr<SOstraProjectTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FProjectTabTest, SelectorsStackUnderTheirLabelsBelow390)
	{
		struct FCase
		{
			float Width;
			bool bStacked;
		};
		for (const FCase& Case : {FCase{389.9f, true}, FCase{390.f, false}, FCase{800.f, false}})
		{
			Open(Case.Width);
			const FSlateRect Label = Slate->GetRect(Slate->FindText(TEXT("Workspace")).ToSharedRef());
			const FSlateRect Selector = Slate->GetRect(Combo(0));
			EXPECT_EQ(Label.Bottom <= Selector.Top, Case.bStacked) << Case.Width;
			EXPECT_EQ(Slate->FindText(TEXT("+ New")).IsValid(), true) << Case.Width;
		}
	}

	TEST_F(FProjectTabTest, WorkspaceKindAndConnection)
	{
		struct FCase
		{
			const TCHAR* Name;
			const TCHAR* Tag;
		};
		const FCase Cases[] = {
		    {TEXT("Ann's Workspace"), TEXT("PERSONAL")},
		    {TEXT("ANN'S WORKSPACE"), TEXT("PERSONAL")},
		    {TEXT("Ann's Workspace 2"), TEXT("SHARED")},
		    {TEXT("Harbour Studio"), TEXT("SHARED")},
		    {TEXT(""), TEXT("SHARED")},
		};
		Service.Organisations = TEXT("[]");
		Open();
		EXPECT_TRUE(Slate->FindText(TEXT("\u25CF CONNECTED")).IsValid());
		for (const FCase& Case : Cases)
		{
			Subsystem->ActiveOrganisation.Name = Case.Name;
			Slate->Layout();
			EXPECT_TRUE(Slate->FindText(Case.Tag).IsValid()) << Case.Name;
		}
		Subsystem->LogoutAsync();
		Slate->Layout();
		EXPECT_TRUE(Slate->FindText(TEXT("\u25CF DISCONNECTED")).IsValid());
	}

	TEST_F(FProjectTabTest, RefreshChecksTheRestoredSelectionLevelByLevel)
	{
		struct FCase
		{
			const TCHAR* Name;
			const TCHAR* Organisation;
			const TCHAR* Project;
			const TCHAR* Asset;
			const TCHAR* OrganisationAfter;
			const TCHAR* ProjectAfter;
			const TCHAR* AssetAfter;
			TArray<FString> Requests;
		};
		const FCase Cases[] = {
		    {TEXT("nothing restored"),
		     TEXT(""),
		     TEXT(""),
		     TEXT(""),
		     TEXT("o1"),
		     TEXT(""),
		     TEXT(""),
		     {TEXT("GET me"), TEXT("GET organisations/o1/projects")}},
		    {TEXT("workspace gone"),
		     TEXT("o9"),
		     TEXT("p1"),
		     TEXT("a1"),
		     TEXT("o1"),
		     TEXT(""),
		     TEXT(""),
		     {TEXT("GET me"), TEXT("GET organisations/o1/projects")}},
		    {TEXT("workspace in another case"),
		     TEXT("O2"),
		     TEXT(""),
		     TEXT(""),
		     TEXT("O2"),
		     TEXT(""),
		     TEXT(""),
		     {TEXT("GET me"), TEXT("GET organisations/O2/projects")}},
		    {TEXT("project gone"),
		     TEXT("o1"),
		     TEXT("p9"),
		     TEXT("a1"),
		     TEXT("o1"),
		     TEXT(""),
		     TEXT(""),
		     {TEXT("GET me"), TEXT("GET organisations/o1/projects")}},
		    {TEXT("asset gone"),
		     TEXT("o1"),
		     TEXT("p1"),
		     TEXT("a9"),
		     TEXT("o1"),
		     TEXT("p1"),
		     TEXT(""),
		     {TEXT("GET me"), TEXT("GET organisations/o1/projects"), TEXT("GET projects/p1/assets")}},
		    {TEXT("all there"),
		     TEXT("o1"),
		     TEXT("p1"),
		     TEXT("a1"),
		     TEXT("o1"),
		     TEXT("p1"),
		     TEXT("a1"),
		     {TEXT("GET me"), TEXT("GET organisations/o1/projects"), TEXT("GET projects/p1/assets")}},
		};
		for (const FCase& Case : Cases)
		{
			Subsystem->ActiveOrganisation.Id = Case.Organisation;
			Subsystem->ActiveProject.Id = Case.Project;
			Subsystem->ActiveAsset.Id = Case.Asset;
			const int32 From = FHostHttp::GetNumRecordedRequests();
			Open();
			EXPECT_EQ(Subsystem->ActiveOrganisation.Id, Case.OrganisationAfter) << Case.Name;
			EXPECT_EQ(Subsystem->ActiveProject.Id, Case.ProjectAfter) << Case.Name;
			EXPECT_EQ(Subsystem->ActiveAsset.Id, Case.AssetAfter) << Case.Name;
			EXPECT_EQ(Requested(From), Case.Requests) << Case.Name;
		}
	}

	TEST_F(FProjectTabTest, EmptyOrFailedFetchesChangeNothing)
	{
		Service.Organisations = TEXT("[]");
		Open();
		EXPECT_EQ(Requested(), (TArray<FString>{TEXT("GET me")}));
		EXPECT_EQ(Status, (TArray<FString>{TEXT("Refreshing Organisations")}));
		EXPECT_TRUE(Subsystem->ActiveOrganisation.Id.IsEmpty());

		Service = FFakeService();
		Subsystem->ActiveOrganisation.Id = TEXT("o1");
		Subsystem->ActiveProject.Id = TEXT("p1");
		Service.bFailFetches = true;
		Open();
		EXPECT_EQ(Subsystem->ActiveProject.Id, TEXT("p1"));
	}

	TEST_F(FProjectTabTest, PickingAWorkspaceAndAProjectAsAUser)
	{
		Open();
		EXPECT_EQ(Slate->GetComboOptionTexts(Combo(0)), (TArray<FString>{TEXT("Ann's Workspace"), TEXT("Partner")}));
		Status.Empty();
		const int32 From = FHostHttp::GetNumRecordedRequests();
		ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(0), TEXT("Partner")));
		Settle();
		EXPECT_EQ(Subsystem->ActiveOrganisation.Id, TEXT("o2"));
		EXPECT_EQ(Status, (TArray<FString>{TEXT("Workspace Changed - Partner.")}));
		EXPECT_EQ(Requested(From), (TArray<FString>{TEXT("GET organisations/o2/projects")}));
		EXPECT_EQ(Slate->GetComboOptionTexts(Combo(1)), (TArray<FString>{TEXT("Gamma")}));

		Status.Empty();
		ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(1), TEXT("Gamma")));
		Settle();
		EXPECT_EQ(Subsystem->ActiveProject.Id, TEXT("p3"));
		EXPECT_EQ(Status, (TArray<FString>{TEXT("Project Changed - Gamma.")}));
		EXPECT_TRUE(Slate->FindText(TEXT("Gamma")).IsValid()) << "the header and the selector show the active project";

		// A list event re-selects the active entry directly: no status line, no new selection.
		Status.Empty();
		Subsystem->OnProjectsChanged.Broadcast();
		Subsystem->OnOrganisationsChanged.Broadcast();
		EXPECT_EQ(Status, TArray<FString>());
		EXPECT_EQ(Subsystem->ActiveProject.Id, TEXT("p3"));
	}

	TEST_F(FProjectTabTest, AListOfTheWorkspaceActiveBeforeArrivingAfterTheSwitchIsDropped)
	{
		// The restored workspace's projects are slow to come; the user switches workspace meanwhile, and the
		// new workspace's list arrives first.
		Subsystem->ActiveOrganisation.Id = TEXT("o2");
		Service.Held.Add(TEXT("organisations/o2/projects"));
		Tab = SNew(SOstraProjectTab);
		Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(800, 700));
		ASSERT_TRUE(FHostLoop::PumpUntil([] { return FHostHttp::GetPendingRequests().Num() == 1; }, 10.0));
		const int32 Late = FHostHttp::GetPendingRequests()[0];
		Slate->Tick();
		ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(0), TEXT("Ann's Workspace")));
		ASSERT_TRUE(FHostLoop::PumpUntil([this] { return Subsystem->ProjectsOrganisationId == TEXT("o1"); }, 10.0));

		ASSERT_TRUE(FHostHttp::Reply(
		    Late, FHostHttpScriptedReply::Json(200, TEXT("{\"items\": [{\"id\": \"p3\", \"name\": \"Gamma\", ")
		                                                TEXT("\"organisation_id\": \"o2\"}], \"next\": null}"))));
		Settle();
		EXPECT_EQ(Subsystem->ActiveOrganisation.Id, TEXT("o1"));
		EXPECT_EQ(Subsystem->ProjectsOrganisationId, TEXT("o1"));
		EXPECT_EQ(Slate->GetComboOptionTexts(Combo(1)), (TArray<FString>{TEXT("Alpha"), TEXT("Beta")}));
	}

	TEST_F(FProjectTabTest, NamingDialogCreatesWithTheTrimmedName)
	{
		struct FCase
		{
			const TCHAR* Name;
			TFunction<void(FHostSlate&, const TSharedRef<SWindow>&)> Act;
			const TCHAR* Sent;
			bool bClosed;
		};
		const auto Type = [](const TCHAR* Text)
		{
			return [Text](FHostSlate& Dialog, const TSharedRef<SWindow>&)
			{ EXPECT_TRUE(Dialog.TypeInto(Dialog.FindWidget<SEditableTextBox>().ToSharedRef(), Text)); };
		};
		const FCase Cases[] = {
		    {TEXT("Enter"),
		     [Type](FHostSlate& Dialog, const TSharedRef<SWindow>& Window)
		     {
			     Type(TEXT("  Harbour  West  "))(Dialog, Window);
			     Dialog.PressEnter();
		     },
		     TEXT("Harbour  West"), true},
		    {TEXT("Create"),
		     [Type](FHostSlate& Dialog, const TSharedRef<SWindow>& Window)
		     {
			     Type(TEXT(" Dock "))(Dialog, Window);
			     Dialog.ClickText(TEXT("Create"));
		     },
		     TEXT("Dock"), true},
		    {TEXT("Enter in an empty box"),
		     [](FHostSlate& Dialog, const TSharedRef<SWindow>&)
		     {
			     Dialog.SetFocus(Dialog.FindWidget<SEditableTextBox>().ToSharedRef());
			     Dialog.PressEnter();
		     },
		     nullptr, true},
		    {TEXT("Create with blanks"),
		     [Type](FHostSlate& Dialog, const TSharedRef<SWindow>& Window)
		     {
			     Type(TEXT("   "))(Dialog, Window);
			     Dialog.ClickText(TEXT("Create"));
		     },
		     nullptr, true},
		    {TEXT("focus moved away"),
		     [Type](FHostSlate& Dialog, const TSharedRef<SWindow>& Window)
		     {
			     Type(TEXT("Pier"))(Dialog, Window);
			     Dialog.MoveFocusAway();
		     },
		     nullptr, false},
		    {TEXT("Cancel"),
		     [Type](FHostSlate& Dialog, const TSharedRef<SWindow>& Window)
		     {
			     Type(TEXT("Pier"))(Dialog, Window);
			     Dialog.ClickText(TEXT("Cancel"));
		     },
		     nullptr, true},
		};
		Open();
		for (const FCase& Case : Cases)
		{
			bool bOpenAfter = false;
			FString Title;
			FHostSlateModal::QueueHandler(
			    [&](const TSharedRef<SWindow>& Window)
			    {
				    Title = Window->GetTitle().ToString();
				    EXPECT_EQ(Window->GetClientSizeInScreen(), FVector2D(360, 160));
				    FHostSlate Dialog(Window->GetContent(), FVector2D(360, 160));
				    EXPECT_TRUE(Dialog.FindText(TEXT("Project name")).IsValid());
				    Case.Act(Dialog, Window);
				    bOpenAfter = !Window->IsHostDestroyed();
				    if (bOpenAfter)
				    {
					    Window->RequestDestroyWindow();
				    }
			    });
			const int32 From = FHostHttp::GetNumRecordedRequests();
			Slate->ClickText(TEXT("+ New"));
			Settle();
			EXPECT_EQ(Title, TEXT("New Project"));
			EXPECT_EQ(bOpenAfter, !Case.bClosed) << Case.Name;
			const TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
			if (Case.Sent)
			{
				ASSERT_GT(All.Num(), From) << Case.Name;
				EXPECT_EQ(OstraSubsystemTest::JsonMember(All[From].GetBodyAsString(), TEXT("name")), Case.Sent);
			}
			else
			{
				EXPECT_EQ(All.Num(), From) << Case.Name;
			}
		}
		EXPECT_TRUE(Slate->GetComboOptionTexts(Combo(1)).Contains(TEXT("Dock"))) << "the new project is listed";
		EXPECT_TRUE(Subsystem->ActiveProject.Id.IsEmpty()) << "and not made active";
	}

	TEST_F(FProjectTabTest, CreationFailuresShowUnderTheCards)
	{
		Open();
		const auto Create = [this](const TCHAR* Button, const TCHAR* Name)
		{
			FHostSlateModal::QueueHandler(
			    [Name](const TSharedRef<SWindow>& Window)
			    {
				    FHostSlate Dialog(Window->GetContent(), FVector2D(360, 160));
				    Dialog.TypeInto(Dialog.FindWidget<SEditableTextBox>().ToSharedRef(), Name);
				    Dialog.PressEnter();
			    });
			Slate->ClickText(Button);
			Settle();
		};

		// No active project: the asset name is dropped without a request or a message.
		int32 From = FHostHttp::GetNumRecordedRequests();
		Create(TEXT("+ New asset"), TEXT("Quay"));
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), From);

		Service.CreateStatus = 500;
		Create(TEXT("+ New"), TEXT("Pier"));
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to create project.")).IsValid());
		Service.CreateStatus = 201;
		Create(TEXT("+ New"), TEXT("Pier"));
		EXPECT_FALSE(Slate->FindText(TEXT("Failed to create project.")).IsValid());

		ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(1), TEXT("Alpha")));
		Settle();
		Service.CreateStatus = 500;
		From = FHostHttp::GetNumRecordedRequests();
		Create(TEXT("+ New asset"), TEXT("Quay"));
		EXPECT_TRUE(Requested(From).Contains(TEXT("POST projects/p1/assets")));
		EXPECT_EQ(
		    OstraSubsystemTest::JsonMember(FHostHttp::GetRecordedRequests()[From].GetBodyAsString(), TEXT("type")),
		    TEXT("environment"));
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to create asset.")).IsValid());
		ASSERT_TRUE(Slate->PickComboOptionWithText(Combo(1), TEXT("Beta")));
		Settle();
		EXPECT_FALSE(Slate->FindText(TEXT("Failed to create asset.")).IsValid()) << "picking a project clears it";
	}
} // namespace
