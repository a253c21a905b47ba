// The main tab's two faces and the sign-in panel.

#include "Dashboard/Widgets/SOstraRootPanel.h"
#include "DashboardTestSupport.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Dashboard/Widgets/SOstraLoginPanel.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SWidgetSwitcher.h"

using namespace OstraDashboardTest;
using namespace OstraSubsystemTest;

namespace
{
	class FRootPanelTest : public DashboardTest
	{
	protected:
		void Open()
		{
			Root = SNew(SOstraRootPanel);
			Slate = MakeUnique<FHostSlate>(Root.ToSharedRef(), FVector2D(800, 600));
			Slate->Layout();
		}

		/** 0: the sign-in panel is shown, 1: the dashboard. */
		int32 Face()
		{
			Slate->Layout();
			const bool bLogin = Slate->FindWidget<SOstraLoginPanel>().IsValid();
			const bool bDashboard = Slate->FindWidget<SOstraDashboardPanel>().IsValid();
			EXPECT_NE(bLogin, bDashboard);
			return bDashboard ? 1 : 0;
		}

		TSharedPtr<SOstraRootPanel> Root;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FRootPanelTest, FaceFollowsTheSessionAndTheSignInEvent)
	{
		StartEditor();
		Open();
		EXPECT_EQ(Face(), 0) << "no session";

		ASSERT_TRUE(SignInScripted(TEXT("S2")));
		EXPECT_EQ(Face(), 1) << "a sign-in switches without reopening the tab";
		const TSharedPtr<SOstraDashboardPanel> Dashboard = Slate->FindWidget<SOstraDashboardPanel>();

		Subsystem->LogoutAsync();
		EXPECT_EQ(Face(), 0) << "log-out";

		ASSERT_TRUE(SignInScripted(TEXT("S3")));
		EXPECT_EQ(Face(), 1);
		EXPECT_EQ(Slate->FindWidget<SOstraDashboardPanel>(), Dashboard) << "the dashboard is not rebuilt";

		// A request answered 401 ends the session.
		const int32 Next = FHostHttp::GetNumRecordedRequests();
		Subsystem->FetchOrganisationsAsync([](bool, TArray<FOstraOrganisation>) {});
		Answer(Next, 401, TEXT("{}"));
		EXPECT_EQ(Face(), 0) << "ended session";
	}

	TEST_F(FRootPanelTest, OpensOnTheDashboardWithASavedSession)
	{
		StartSignedIn();
		Open();
		EXPECT_EQ(Face(), 1);
	}

	TEST_F(FRootPanelTest, AClosedTabIgnoresTheSignInEvent)
	{
		StartEditor();
		Open();
		TWeakPtr<SOstraRootPanel> Weak = Root;
		Slate.Reset();
		Root.Reset();
		EXPECT_FALSE(Weak.IsValid()) << "the event binding holds the panel weakly";
		Subsystem->OnAuthStateChanged.Broadcast();
	}

	TEST_F(FRootPanelTest, SignInButtonWaitsForTheCompletionAndShowsFailures)
	{
		StartEditor();
		Open();
		TSharedPtr<SOstraLoginPanel> Login = Slate->FindWidget<SOstraLoginPanel>();
		TSharedPtr<SButton> Button = Slate->FindButtonWithText(TEXT("Sign In with Browser"));
		ASSERT_TRUE(Button.IsValid());

		ASSERT_TRUE(Slate->Click(Button.ToSharedRef()));
		EXPECT_FALSE(Login->CanLogin());
		EXPECT_FALSE(Button->IsEnabled());
		EXPECT_TRUE(Slate->FindText(TEXT("Waiting for your browser...")).IsValid());
		EXPECT_EQ(Button->GetButtonColorAndOpacity().GetSpecifiedColor(), FLinearColor(0.08f, 0.08f, 0.08f, 1.f));
		const int32 Browsed = FHostBrowser::GetLaunchedUrls().Num();
		Slate->Click(Button.ToSharedRef());
		EXPECT_EQ(FHostBrowser::GetLaunchedUrls().Num(), Browsed) << "a disabled button starts nothing";

		// A reopened tab starts idle; its sign-in fails at once because the first is still waiting.
		Slate.Reset();
		Root.Reset();
		Open();
		Login = Slate->FindWidget<SOstraLoginPanel>();
		Button = Slate->FindButtonWithText(TEXT("Sign In with Browser"));
		ASSERT_TRUE(Button.IsValid());
		ASSERT_TRUE(Slate->Click(Button.ToSharedRef()));
		const TSharedPtr<STextBlock> Error = Slate->FindText(TEXT("A sign-in is already waiting in your browser."));
		ASSERT_TRUE(Error.IsValid());
		EXPECT_EQ(Error->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(1.0f, 0.38f, 0.38f, 1.f));
		EXPECT_EQ(Error->GetJustification(), ETextJustify::Center);
		EXPECT_TRUE(Login->CanLogin());
		EXPECT_EQ(Button->GetButtonColorAndOpacity().GetSpecifiedColor(), FLinearColor(0.65f, 0.06f, 0.01f, 1.f));

		// The next click clears the error before its attempt; cancelling the waiting sign-in first
		// lets this one start.
		Subsystem->CancelLoginAsync();
		ASSERT_TRUE(Slate->Click(Button.ToSharedRef()));
		EXPECT_FALSE(Slate->FindText(TEXT("A sign-in is already waiting in your browser.")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Waiting for your browser...")).IsValid());
	}
} // namespace

namespace
{
	TEST_F(FRootPanelTest, ABrowserThatNeverAnswersEndsInATimeOut)
	{
		FHostClock::UseManualClock();
		StartEditor();
		Open();
		TSharedPtr<SButton> Button = Slate->FindButtonWithText(TEXT("Sign In with Browser"));
		ASSERT_TRUE(Button.IsValid());
		ASSERT_TRUE(Slate->Click(Button.ToSharedRef()));
		FHostLoop::Pump();
		EXPECT_FALSE(Button->IsEnabled());
		FHostClock::Advance(301.0);
		FHostLoop::Pump();
		FHostLoop::Pump();
		EXPECT_TRUE(Slate->FindText(TEXT("Sign-in timed out.")).IsValid());
		EXPECT_TRUE(Button->IsEnabled());
		EXPECT_EQ(Face(), 0);
	}
} // namespace
