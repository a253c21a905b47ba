// The dashboard: header lines, tab switching, the status log with its resize drag, and the
// log-out confirmation.

#include "DashboardTestSupport.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "Widgets/Views/SListView.h"

using namespace OstraDashboardTest;

namespace
{
	using FLogList = SListView<TSharedPtr<FString>>;

	class FDashboardPanelTest : public DashboardTest
	{
	protected:
		void Open(bool bSignedIn = true)
		{
			if (bSignedIn)
			{
				StartSignedIn();
			}
			else
			{
				StartEditor();
			}
			Panel = SNew(SOstraDashboardPanel);
			Slate = MakeUnique<FHostSlate>(Panel.ToSharedRef(), FVector2D(800, 600));
			Slate->Layout();
		}

		TArray<FString> LogLines()
		{
			TSharedPtr<FLogList> List = Slate->FindWidget<FLogList>();
			TArray<FString> Lines;
			if (List.IsValid() && List->GetItems())
			{
				for (const TSharedPtr<FString>& Item : *List->GetItems())
				{
					Lines.Add(*Item);
				}
			}
			return Lines;
		}

		/** The log area's height: from the bottom of the tabs above it to the panel's bottom. */
		float LogHeight()
		{
			const TSharedRef<SWidget> Tabs = Slate->FindWidgets<SWidgetSwitcher>()[0];
			return Slate->GetRect(Panel.ToSharedRef()).Bottom - Slate->GetRect(Tabs).Bottom;
		}

		TSharedPtr<SOstraDashboardPanel> Panel;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FDashboardPanelTest, WelcomeLineAndBreadcrumbFollowTheSubsystem)
	{
		Open();
		EXPECT_TRUE(Slate->FindText(TEXT("Welcome, Ann")).IsValid());

		struct FCase
		{
			const TCHAR* Project;
			const TCHAR* Asset;
			const TCHAR* Breadcrumb;
		};
		const FCase Cases[] = {
		    {TEXT(""), TEXT(""), nullptr},
		    {TEXT("Alpha"), TEXT(""), TEXT("Alpha")},
		    {TEXT("Alpha"), TEXT("Lobby"), TEXT("Alpha  \u203A  Lobby")},
		    {TEXT(""), TEXT("Lobby"), nullptr},
		};
		for (const FCase& Case : Cases)
		{
			Subsystem->ActiveProject.Name = Case.Project;
			Subsystem->ActiveAsset.Name = Case.Asset;
			// The breadcrumb is the line under the welcome line; collapsed, the help button's "?" follows.
			const TArray<FString> Texts = Slate->GetAllTexts();
			const int32 Welcome = Texts.IndexOfByKey(TEXT("Welcome, Ann"));
			ASSERT_TRUE(Texts.IsValidIndex(Welcome + 1));
			EXPECT_EQ(Texts[Welcome + 1], Case.Breadcrumb ? Case.Breadcrumb : TEXT("?")) << Case.Project << Case.Asset;
		}
	}

	TEST_F(FDashboardPanelTest, WelcomeLineIsEmptyWhenSignedOut)
	{
		Open(false);
		EXPECT_FALSE(Slate->FindTextContaining(TEXT("Welcome")).IsValid());
	}

	TEST_F(FDashboardPanelTest, TabButtonsSwitchTabsAndOnlyCaptureRefreshes)
	{
		Open();
		TSharedPtr<SWidgetSwitcher> Tabs = Slate->FindWidgets<SWidgetSwitcher>()[0];
		Subsystem->ActiveAsset = MakeAsset(TEXT("a1"), TEXT("Lobby"));
		const TCHAR* Labels[] = {TEXT("Project"), TEXT("Capture"), TEXT("Video"), TEXT("Model"), TEXT("Notes")};
		for (const int32 Index : {4, 1, 1, 2, 0, 3})
		{
			const TCHAR* Label = Labels[Index];
			const int32 Before = FHostHttp::GetNumRecordedRequests();
			ASSERT_TRUE(Slate->ClickText(Label)) << Label;
			EXPECT_EQ(Tabs->GetActiveWidgetIndex(), Index) << Label;
			for (const TCHAR* Other : Labels)
			{
				const FLinearColor Colour = Slate->FindText(Other)->GetColorAndOpacity().GetSpecifiedColor();
				EXPECT_EQ(Colour == FLinearColor::White, FString(Other) == Label) << Other << " after " << Label;
			}
			// The Capture tab fetches the active asset again on every click, also when already shown.
			const TArray<FHostHttpRecordedRequest> Requests = FHostHttp::GetRecordedRequests();
			const bool bFetchedAsset =
			    Requests.Num() > Before && Requests.Last().URL.EndsWith(TEXT("/ostra/assets/a1"));
			EXPECT_EQ(bFetchedAsset, FString(Label) == TEXT("Capture")) << Label;
		}
	}

	TEST_F(FDashboardPanelTest, StatusLogKeepsTheLastFiftyLinesNewestAtTheBottom)
	{
		Open();
		// The Project tab reported "Refreshing Organisations" while the dashboard was being built,
		// before the log subscribed.
		EXPECT_EQ(LogLines(), TArray<FString>());
		for (int32 Line = 1; Line <= 49; ++Line)
		{
			Subsystem->BroadcastStatus(FString::Printf(TEXT("filler %d"), Line));
		}
		Subsystem->BroadcastStatus(TEXT("line 50"));
		EXPECT_EQ(LogLines().Num(), 50) << "the 50th line removes nothing";
		EXPECT_EQ(LogLines()[0], TEXT("filler 1"));
		const FString First = LogLines()[0];
		Subsystem->BroadcastStatus(FString());
		EXPECT_EQ(LogLines().Num(), 50) << "the 51st line removes exactly one";
		EXPECT_NE(LogLines()[0], First);
		EXPECT_EQ(LogLines().Last(), FString()) << "an empty status is an empty row";
		for (int32 Line = 1; Line <= 60; ++Line)
		{
			Subsystem->BroadcastStatus(FString::Printf(TEXT("line %d"), Line));
		}
		TArray<FString> Expected;
		for (int32 Line = 11; Line <= 60; ++Line)
		{
			Expected.Add(FString::Printf(TEXT("line %d"), Line));
		}
		EXPECT_EQ(LogLines(), Expected);
		// The newest line is scrolled into view at the bottom of the list.
		const FSlateRect List = Slate->GetRect(Slate->FindWidget<FLogList>().ToSharedRef());
		const FSlateRect Newest = Slate->GetRect(Slate->FindText(TEXT("line 60")).ToSharedRef());
		EXPECT_GE(Newest.Top, List.Top);
		EXPECT_LE(Newest.Bottom, List.Bottom + 0.5f);
		const TSharedPtr<STextBlock> Oldest = Slate->FindText(TEXT("line 11"));
		EXPECT_TRUE(!Oldest.IsValid() || Slate->GetRect(Oldest.ToSharedRef()).Bottom <= List.Top);
	}

	TEST_F(FDashboardPanelTest, LinesArrivingWhileCollapsedAreThereWhenExpanded)
	{
		Open();
		ASSERT_TRUE(Slate->Click(Slate->FindText(TEXT("\u25BC")).ToSharedRef()));
		EXPECT_EQ(Slate->FindText(TEXT("\u25B2"))->GetText().ToString(), TEXT("\u25B2"));
		EXPECT_FALSE(Slate->FindWidget<FLogList>().IsValid()) << "the list is collapsed";
		EXPECT_NEAR(LogHeight(), 26.f, 0.5f) << "collapsed, the log is its header row";
		Subsystem->BroadcastStatus(TEXT("while collapsed"));
		ASSERT_TRUE(Slate->Click(Slate->FindText(TEXT("\u25B2")).ToSharedRef()));
		Slate->Layout();
		EXPECT_TRUE(Slate->FindText(TEXT("while collapsed")).IsValid());
	}

	TEST_F(FDashboardPanelTest, DraggingTheLogEdgeResizesWithinItsLimits)
	{
		Open();
		const float X = 400.f;
		const float Bottom = Slate->GetRect(Panel.ToSharedRef()).Bottom;
		const float Edge = Bottom - 80.f;

		// Where a left press starts a drag: inside the band from 3 above the edge to 7 below it.
		struct FPress
		{
			float Offset;
			bool bStarts;
		};
		for (const FPress& Press : {FPress{-3.f, true}, FPress{7.f, true}, FPress{-3.5f, false}, FPress{7.5f, false}})
		{
			const FVector2D At(X, Edge + Press.Offset);
			EXPECT_EQ(Slate->QueryCursor(At) == EMouseCursor::ResizeUpDown, Press.bStarts) << Press.Offset;
			Slate->MouseDown(At);
			Slate->MouseMove(At - FVector2D(0, 20));
			Slate->MouseUp(At - FVector2D(0, 20));
			Slate->Layout();
			const float NewEdge = Bottom - LogHeight();
			EXPECT_NEAR(NewEdge, Press.bStarts ? Edge - 20.f : Edge, 0.6f) << Press.Offset;
			if (Press.bStarts)
			{
				// Back to 80 for the next press.
				Slate->Drag(FVector2D(X, Edge - 20.f), FVector2D(X, Edge), 2);
			}
		}

		// Limits: the height is always computed from the drag's start.
		Slate->MouseDown(FVector2D(X, Edge));
		Slate->MouseMove(FVector2D(X, Edge - 500.f));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 400.f, 0.6f);
		Slate->MouseMove(FVector2D(X, Edge + 100.f));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 40.f, 0.6f);
		Slate->MouseMove(FVector2D(X, Edge - 30.f));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 110.f, 0.6f);
		Slate->MouseUp(FVector2D(X, Edge - 30.f), EKeys::RightMouseButton);
		Slate->MouseMove(FVector2D(X, Edge - 40.f));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 120.f, 0.6f) << "a right release does not end the drag";
		Slate->MouseUp(FVector2D(X, Edge - 40.f));
		Slate->MouseMove(FVector2D(X, Edge - 100.f));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 120.f, 0.6f);

		// Right presses and a collapsed log start nothing.
		const float Top = Bottom - 120.f;
		Slate->MouseDown(FVector2D(X, Top), EKeys::RightMouseButton);
		Slate->MouseMove(FVector2D(X, Top - 50.f));
		Slate->MouseUp(FVector2D(X, Top - 50.f), EKeys::RightMouseButton);
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 120.f, 0.6f);
		ASSERT_TRUE(Slate->Click(Slate->FindText(TEXT("\u25BC")).ToSharedRef()));
		EXPECT_NE(Slate->QueryCursor(FVector2D(X, Top)), EMouseCursor::ResizeUpDown);
		ASSERT_TRUE(Slate->Click(Slate->FindText(TEXT("\u25B2")).ToSharedRef()));
		Slate->Layout();
		EXPECT_NEAR(LogHeight(), 120.f, 0.6f) << "expanding restores the height";
	}

	TEST_F(FDashboardPanelTest, LogOutAsksFirst)
	{
		struct FCase
		{
			const TCHAR* Name;
			TFunction<void(FHostSlate&, const TSharedRef<SWindow>&)> Act;
			bool bLogsOut;
		};
		const FCase Cases[] = {
		    {TEXT("Cancel"), [](FHostSlate& Dialog, const TSharedRef<SWindow>&) { Dialog.ClickText(TEXT("Cancel")); },
		     false},
		    {TEXT("close button"),
		     [](FHostSlate&, const TSharedRef<SWindow>& Window) { FHostSlateModal::CloseWithTitleBarButton(Window); },
		     false},
		    {TEXT("Continue"),
		     [](FHostSlate& Dialog, const TSharedRef<SWindow>&) { Dialog.ClickText(TEXT("Continue")); }, true},
		};
		Open();
		for (const FCase& Case : Cases)
		{
			FString Title;
			FVector2D ClientSize;
			bool bFixed = false;
			FHostSlateModal::QueueHandler(
			    [&](const TSharedRef<SWindow>& Window)
			    {
				    Title = Window->GetTitle().ToString();
				    ClientSize = Window->GetClientSizeInScreen();
				    bFixed = Window->GetSizingRule() == ESizingRule::FixedSize && !Window->HasMaximizeBox() &&
				             !Window->HasMinimizeBox();
				    FHostSlate Dialog(Window->GetContent(), ClientSize);
				    EXPECT_TRUE(Dialog.FindText(TEXT("Are you sure you want to log out?")).IsValid());
				    Case.Act(Dialog, Window);
			    });
			const int32 Windows = FHostSlateModal::GetModalWindowCount();
			TSharedPtr<SWidget> LogoutButton = Slate->FindWidgets<SButton>()[1];
			Slate->Click(LogoutButton.ToSharedRef());
			EXPECT_EQ(FHostSlateModal::GetModalWindowCount(), Windows + 1) << Case.Name;
			EXPECT_EQ(Title, TEXT("Log Out"));
			EXPECT_EQ(ClientSize, FVector2D(340, 140));
			EXPECT_TRUE(bFixed);
			EXPECT_EQ(Subsystem->IsAuthenticated(), !Case.bLogsOut) << Case.Name;
			EXPECT_EQ(CredentialsFileExists(), !Case.bLogsOut) << Case.Name;
			const TArray<FHostHttpRecordedRequest> Sent = FHostHttp::GetRecordedRequests();
			const int32 Logouts = Sent.FilterByPredicate([](const FHostHttpRecordedRequest& Request)
			                                             { return Request.URL.EndsWith(TEXT("auth/logout")); })
			                          .Num();
			EXPECT_EQ(Logouts, Case.bLogsOut ? 1 : 0) << Case.Name;
		}
	}

	TEST_F(FDashboardPanelTest, ContinueWithoutASessionSendsNoLogOutRequest)
	{
		Open(false);
		int32 AuthEvents = 0;
		Subsystem->OnAuthStateChanged.AddLambda([&] { ++AuthEvents; });
		FHostSlateModal::QueueHandler(
		    [](const TSharedRef<SWindow>& Window)
		    { FHostSlate(Window->GetContent(), FVector2D(340, 140)).ClickText(TEXT("Continue")); });
		Slate->Click(Slate->FindWidgets<SButton>()[1]);
		EXPECT_EQ(AuthEvents, 1);
		EXPECT_EQ(FHostHttp::GetNumRecordedRequests(), 0);
	}
} // namespace
