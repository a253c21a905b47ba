// What a user does in the main tab, against the local review service: signs in through the
// browser, browses workspaces, projects and assets, creates a project and assets, reads the status
// log and logs out. Screenshots of the three faces are saved in the build folder.

#include "Dashboard/Widgets/SOstraRootPanel.h"
#include "DashboardTestSupport.h"
#include "Host/HostLoop.h"
#include "Process/ReviewServiceProcess.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Dashboard/Widgets/SOstraLoginPanel.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SWidgetSwitcher.h"

#include <thread>

using namespace OstraDashboardTest;
using namespace OstraSubsystemTest;

namespace
{
	class FDashboardEndToEndTest : public DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			FHostHttp::UseRealTransport();
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			const int Port = Service.GetPort();
			const FString Local = FString::Printf(TEXT("http://127.0.0.1:%d"), Port);
			FHostHttp::MapOrigin(OstraService::BaseUrl, Local);
			FHostBrowser::MapOrigin(OstraService::BaseUrl, Local);
			// The browser follows the sign-in page's redirect to the plug-in's listener from a thread
			// of its own: the listener is served by the game thread.
			FHostBrowser::SetHook([this, Port](const FString& Url) { Browser = PlayBrowserSignIn(Port, Url); });
		}

		void TearDown() override
		{
			if (Browser.joinable())
			{
				Browser.join();
			}
			Slate.Reset();
			RootPanel.Reset();
			FHostEditor::Shutdown();
			Service.Stop();
			DashboardTest::TearDown();
		}

		/** Pumps the editor loop (and ticks the panel) until Condition holds. */
		bool PumpUntil(TFunction<bool()> Condition, double Seconds = 30.0)
		{
			return FHostLoop::PumpUntil(
			    [&]
			    {
				    Slate->Tick();
				    return Condition();
			    },
			    Seconds);
		}

		/** Names a new project or asset through the dialog that Button opens. */
		void CreateThroughDialog(const TCHAR* Button, const FString& Name)
		{
			FHostSlateModal::QueueHandler(
			    [Name](const TSharedRef<SWindow>& Window)
			    {
				    FHostSlate Dialog(Window->GetContent(), FVector2D(360, 160));
				    Dialog.TypeInto(Dialog.FindWidget<SEditableTextBox>().ToSharedRef(), Name);
				    Dialog.PressEnter();
			    });
			ASSERT_TRUE(Slate->ClickText(Button)) << Button;
		}

		/** The asset card showing Name (the header may show the same name as plain text). */
		FSlateRect CardOf(const FString& Name)
		{
			for (const TSharedRef<SButton>& Button : Slate->FindWidgets<SButton>())
			{
				const FSlateRect Rect = Slate->GetRect(Button);
				for (int32 Index = 0; Slate->FindText(Name, Index).IsValid(); ++Index)
				{
					const FSlateRect Text = Slate->GetRect(Slate->FindText(Name, Index).ToSharedRef());
					if (Rect.GetSize().Y > 100.f && Text.Left >= Rect.Left && Text.Right <= Rect.Right &&
					    Text.Top >= Rect.Top && Text.Bottom <= Rect.Bottom)
					{
						return Rect;
					}
				}
			}
			return FSlateRect();
		}

		/** Whether the seeded environment asset's card shows its picture instead of the placeholder. */
		bool LobbyShowsItsThumbnail()
		{
			const FSlateRect Card = CardOf(TEXT("Lobby Walkthrough"));
			if (Card.GetSize().X <= 0.f)
			{
				return false;
			}
			for (const TSharedRef<STextBlock>& Text : Slate->FindWidgets<STextBlock>())
			{
				const FSlateRect Rect = Slate->GetRect(Text);
				if (Text->GetText().ToString() == TEXT("THUMBNAIL") && Rect.Left >= Card.Left &&
				    Rect.Right <= Card.Right)
				{
					return false;
				}
			}
			return true;
		}

		int32 NumEnvironmentAssets() const
		{
			return Subsystem->Assets
			    .FilterByPredicate([](const FOstraAsset& Asset) { return Asset.AssetType == TEXT("environment"); })
			    .Num();
		}

		OstraReview::FServiceProcess Service;
		std::thread Browser;
		TSharedPtr<SOstraRootPanel> RootPanel;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(FDashboardEndToEndTest, SignInBrowseCreatePageAndLogOut)
	{
		// An earlier editor run left a selection whose asset has since gone from the service.
		StartEditor();
		Subsystem->SetActiveOrganisation(FOstraOrganisation{TEXT("org-demo"), TEXT("Ostra Demo Studio")});
		FOstraProject Harbour;
		Harbour.Id = TEXT("prj-harbour");
		Harbour.Name = TEXT("Harbour Pavilion");
		Harbour.OrganisationId = TEXT("org-demo");
		Subsystem->SetActiveProject(Harbour);
		Subsystem->SetActiveAsset(MakeAsset(TEXT("ast-gone"), TEXT("Gone"), TEXT("environment")));
		FHostEditor::Shutdown();
		StartEditor();
		ASSERT_EQ(Subsystem->ActiveAsset.Id, TEXT("ast-gone"));

		RootPanel = SNew(SOstraRootPanel);
		Slate = MakeUnique<FHostSlate>(RootPanel.ToSharedRef(), FVector2D(900, 760));
		Slate->Tick();
		ASSERT_TRUE(Slate->FindWidget<SOstraLoginPanel>().IsValid());
		Slate->PaintToPng(ScreenshotPath(TEXT("SignIn")));
		// The panel's background, the card and the sign-in button.
		EXPECT_LT(Slate->GetPixel(10, 10).R, FLinearColor(0.03f, 0.03f, 0.03f).ToFColor(true).R)
		    << "darker than the card";
		const FSlateRect Button = Slate->GetRect(Slate->FindButtonWithText(TEXT("Sign In with Browser")).ToSharedRef());
		EXPECT_NEAR(Button.GetSize().X, 276.f, 0.5f);
		EXPECT_NEAR(Button.GetSize().Y, 40.f, 0.5f);
		EXPECT_TRUE(PixelNear(Slate->GetPixel(int32(Button.Left) + 3, int32(Button.Top) + 3),
		                      FLinearColor(0.65f, 0.06f, 0.01f).ToFColor(true)));
		EXPECT_TRUE(PixelNear(Slate->GetPixel(int32(Button.Left) - 16, int32(Button.Top)),
		                      FLinearColor(0.03f, 0.03f, 0.03f).ToFColor(true)));

		// Sign in: the dashboard appears with the welcome line, and the Project tab checks the
		// restored selection: the workspace and project stay, the missing asset is cleared.
		ASSERT_TRUE(Slate->ClickText(TEXT("Sign In with Browser")));
		ASSERT_TRUE(PumpUntil([&] { return Slate->FindWidget<SOstraDashboardPanel>().IsValid(); }));
		EXPECT_TRUE(Slate->FindText(TEXT("Welcome, Demo Reviewer")).IsValid());
		ASSERT_TRUE(PumpUntil([&] { return Subsystem->ActiveAsset.Id.IsEmpty() && !Subsystem->Assets.IsEmpty(); }));
		EXPECT_EQ(Subsystem->ActiveOrganisation.Id, TEXT("org-demo"));
		EXPECT_EQ(Subsystem->ActiveProject.Id, TEXT("prj-harbour"));
		EXPECT_TRUE(Slate->FindText(TEXT("Harbour Pavilion")).IsValid()) << "the breadcrumb";
		const TSharedRef<SWidget> Workspaces =
		    Slate->FindWidget<SComboBox<TSharedPtr<FOstraOrganisation>>>().ToSharedRef();
		EXPECT_EQ(Slate->GetComboOptionTexts(Workspaces),
		          (TArray<FString>{TEXT("Ostra Demo Studio"), TEXT("Partner Workspace")}));
		Slate->FindWidget<SComboBox<TSharedPtr<FOstraOrganisation>>>()->SetIsOpen(false);

		// The seeded environment asset's card gets its thumbnail.
		ASSERT_TRUE(PumpUntil([&] { return LobbyShowsItsThumbnail(); }));

		// A project and five assets through the naming dialog.
		CreateThroughDialog(TEXT("+ New"), TEXT("Dockside"));
		ASSERT_TRUE(PumpUntil(
		    [&]
		    {
			    return Subsystem->Projects.ContainsByPredicate([](const FOstraProject& P)
			                                                   { return P.Name == TEXT("Dockside"); });
		    }));
		const TSharedRef<SWidget> Projects = Slate->FindWidget<SComboBox<TSharedPtr<FOstraProject>>>().ToSharedRef();
		EXPECT_TRUE(Slate->GetComboOptionTexts(Projects).Contains(TEXT("Dockside")));
		Slate->FindWidget<SComboBox<TSharedPtr<FOstraProject>>>()->SetIsOpen(false);
		for (int32 Index = 1; Index <= 5; ++Index)
		{
			const int32 Before = NumEnvironmentAssets();
			CreateThroughDialog(TEXT("+ New asset"), FString::Printf(TEXT("Bay %d"), Index));
			ASSERT_TRUE(PumpUntil([&] { return NumEnvironmentAssets() == Before + 1; })) << Index;
		}

		// Six environment assets at this width: three cards per page.
		Slate->Tick();
		ASSERT_TRUE(Slate->FindTextContaining(TEXT("SHOWING")).IsValid());
		EXPECT_EQ(Slate->FindTextContaining(TEXT("SHOWING"))->GetText().ToString(), TEXT("SHOWING 1\u20133 OF 6"));
		ASSERT_TRUE(Slate->ClickText(TEXT("Next  \u203A")));
		EXPECT_EQ(Slate->FindTextContaining(TEXT("SHOWING"))->GetText().ToString(), TEXT("SHOWING 4\u20136 OF 6"));
		EXPECT_TRUE(Slate->FindText(TEXT("Bay 5")).IsValid());
		ASSERT_TRUE(Slate->ClickText(TEXT("\u2039  Prev")));

		// Choosing a card: the status line reaches the log and the breadcrumb names the asset.
		ASSERT_TRUE(Slate->ClickText(TEXT("Lobby Walkthrough")));
		EXPECT_EQ(Subsystem->ActiveAsset.Id, TEXT("ast-lobby"));
		Slate->Tick();
		EXPECT_TRUE(Slate->FindText(TEXT("Asset Changed - Lobby Walkthrough.")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Harbour Pavilion  \u203A  Lobby Walkthrough")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("TARGET")).IsValid());
		ASSERT_TRUE(PumpUntil([&] { return LobbyShowsItsThumbnail(); })) << "downloaded again after the asset event";

		Slate->MouseMove(FVector2D(899, 400));
		Slate->PaintToPng(ScreenshotPath(TEXT("Dashboard")));
		// The header and tab bar bands, the active tab's underline and the log's header row.
		EXPECT_TRUE(PixelNear(Slate->GetPixel(4, 4), FLinearColor(0.04f, 0.04f, 0.04f).ToFColor(true)));
		const FSlateRect ProjectLabel = Slate->GetRect(Slate->FindText(TEXT("Project")).ToSharedRef());
		const FHostSlateImage Painted = Slate->Paint();
		const auto AccentRowsBelow = [&Painted](const FSlateRect& Label)
		{
			int32 Rows = 0;
			for (int32 Y = int32(Label.Bottom); Y < int32(Label.Bottom) + 24; ++Y)
			{
				Rows += PixelNear(Painted.GetPixel(int32(Label.Left + Label.Right) / 2, Y),
				                  FLinearColor(0.65f, 0.06f, 0.01f).ToFColor(true))
				            ? 1
				            : 0;
			}
			return Rows;
		};
		EXPECT_GE(AccentRowsBelow(ProjectLabel), 1) << "the active tab's underline";
		EXPECT_EQ(AccentRowsBelow(Slate->GetRect(Slate->FindText(TEXT("Capture")).ToSharedRef())), 0);
		const FSlateRect LogLabel = Slate->GetRect(Slate->FindText(TEXT("LOG")).ToSharedRef());
		EXPECT_TRUE(PixelNear(Slate->GetPixel(int32(LogLabel.Left) - 4, int32(LogLabel.Top)),
		                      FLinearColor(0.04f, 0.04f, 0.05f).ToFColor(true)));
		// The Project tab's header band and the accent frame of the target's card.
		const FSlateRect Tab = Slate->GetRect(Slate->FindWidget<SOstraProjectTab>().ToSharedRef());
		EXPECT_TRUE(PixelNear(Slate->GetPixel(int32(Tab.Left) + 4, int32(Tab.Top) + 4), Srgb(0x23, 0x22, 0x21)));
		const FSlateRect Card = CardOf(TEXT("Lobby Walkthrough"));
		int32 FrameX = int32(Card.Left);
		while (FrameX < int32(Card.Right) &&
		       PixelNear(Painted.GetPixel(FrameX, int32(Card.Top) + 20), Srgb(0x1E, 0x1E, 0x1E)))
		{
			++FrameX;
		}
		EXPECT_TRUE(PixelNear(Painted.GetPixel(FrameX, int32(Card.Top) + 20), Srgb(0xE0, 0x4A, 0x1E)));
		EXPECT_TRUE(PixelNear(Painted.GetPixel(FrameX + 1, int32(Card.Top) + 20), Srgb(0xE0, 0x4A, 0x1E)));
		{
			FHostSlate TabOnly(Slate->FindWidget<SOstraProjectTab>().ToSharedRef(), FVector2D(900, 620));
			TabOnly.Tick();
			TabOnly.PaintToPng(ScreenshotPath(TEXT("ProjectTab")));
		}

		// Log-out asks first; Continue returns to the sign-in panel.
		FHostSlateModal::QueueHandler(
		    [](const TSharedRef<SWindow>& Window)
		    { FHostSlate(Window->GetContent(), FVector2D(340, 140)).ClickText(TEXT("Continue")); });
		Slate->Click(Slate->FindWidgets<SButton>()[1]);
		EXPECT_EQ(FHostSlateModal::GetModalWindowCount(), 7);
		Slate->Tick();
		EXPECT_TRUE(Slate->FindWidget<SOstraLoginPanel>().IsValid());
		EXPECT_FALSE(Subsystem->IsAuthenticated());
	}
} // namespace
