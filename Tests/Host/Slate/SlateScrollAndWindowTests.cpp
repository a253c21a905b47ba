// Scroll boxes with their own or an external bar, and modal windows run through a scripted loop.

#include "Framework/Application/SlateApplication.h"
#include "Host/HostLoop.h"
#include "Host/HostSlate.h"
#include "Host/HostSlateModal.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	// Fills a scroll box with ten rows, each 30 high, for 300 units of content, and returns the
	// rows through OutRows. A null External leaves the box using its own bar.
	TSharedRef<SScrollBox> MakeList(TArray<TSharedPtr<SWidget>>& OutRows, TSharedPtr<SScrollBar> External = nullptr)
	{
		TSharedRef<SScrollBox> Box = SNew(SScrollBox).ExternalScrollbar(External);
		for (int32 Index = 0; Index < 10; ++Index)
		{
			TSharedPtr<SWidget> Row;
			Box->AddSlot()[SAssignNew(Row, SBox).HeightOverride(30)];
			OutRows.Add(Row);
		}
		return Box;
	}

	// After each window test, HostReset resets the application, so windows from one test do not
	// remain open in the next.
	class HostSlateWindows : public ::testing::Test
	{
	protected:
		void TearDown() override { FSlateApplication::Get().HostReset(); }
	};
} // namespace

TEST(HostSlateScroll, WheelAndScrollToEndMoveTheContentUnderItsOwnBar)
{
	TArray<TSharedPtr<SWidget>> Rows;
	TSharedRef<SScrollBox> Box = MakeList(Rows);
	// A 100-high viewport over 300 units of content leaves 200 to scroll.
	FHostSlate Surface(Box, FVector2D(100, 100));

	// The bar (8 thick, 2 padding each side) takes 12 units while the content overflows.
	EXPECT_EQ(Surface.GetRect(Rows[0].ToSharedRef()), FSlateRect(0, 0, 88, 30));
	// One wheel notch down at a point inside the box is handled, and it moves the content by 32.
	EXPECT_TRUE(Surface.Scroll(FVector2D(40, 40), -1.f).IsEventHandled());
	EXPECT_EQ(Box->GetScrollOffset(), 32);
	EXPECT_EQ(Surface.GetRect(Rows[0].ToSharedRef()).Top, -32);
	// Scrolling to the end gives an offset of 300 - 100 = 200, so the tenth row ends at the bottom
	// edge.
	Box->ScrollToEnd();
	EXPECT_EQ(Surface.GetRect(Rows[9].ToSharedRef()).Bottom, 100);
	EXPECT_EQ(Box->GetScrollOffset(), 200);
	// Rows scrolled out of view cannot be clicked through the clip.
	EXPECT_EQ(Surface.QueryCursor(FVector2D(40, 5)), EMouseCursor::Default);
}

TEST(HostSlateScroll, DraggingAnExternalBarScrollsTheBoxAndTheBarTakesNoWidth)
{
	// The bar is 6 thick with 2 of right padding, so it is 8 wide and sits at 92 to 100.
	TSharedRef<SScrollBar> Bar =
	    SNew(SScrollBar).Orientation(Orient_Vertical).Thickness(FVector2D(6, 6)).Padding(FMargin(0, 2, 2, 2));
	TArray<TSharedPtr<SWidget>> Rows;
	TSharedRef<SScrollBox> Box = MakeList(Rows, Bar);
	// The overlay draws the bar over the box. Because the bar is external, the rows keep the full
	// width of 100.
	FHostSlate Surface(SNew(SOverlay) + SOverlay::Slot()[Box] +
	                       SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Fill)[Bar],
	                   FVector2D(100, 100));

	EXPECT_EQ(Surface.GetRect(Rows[0].ToSharedRef()).Right, 100);
	EXPECT_EQ(Surface.GetRect(Bar), FSlateRect(92, 0, 100, 100));
	// The thumb covers the visible 100 of the 300 units of content.
	EXPECT_FLOAT_EQ(Bar->GetThumbSizeFraction(), 100.f / 300.f);
	// Dragging the thumb to y 200, beyond the bottom, stops the scrolling at its maximum offset of
	// 200.
	Surface.Drag(FVector2D(95, 10), FVector2D(95, 200));
	EXPECT_FLOAT_EQ(Box->GetScrollOffset(), 200);
	EXPECT_NEAR(Bar->DistanceFromBottom(), 0.f, 1e-5f);
}

TEST_F(HostSlateWindows, ModalWindowRunsItsScriptAndReturnsOnceClosed)
{
	int32 Clicks = 0;
	TSharedPtr<SButton> Ok;
	TSharedRef<SWindow> Window = SNew(SWindow)
	                                 .Title(FText::FromString(TEXT("Add Sequence")))
	                                 .ClientSize(FVector2D(360, 180))
	                                 .SizingRule(ESizingRule::FixedSize);
	// The button's lambda captures a weak pointer. The window holds the button through its
	// content, so a strong pointer would keep the window alive.
	TWeakPtr<SWindow> WeakWindow = Window;
	Window->SetContent(SAssignNew(Ok, SButton)
	                       .OnClicked_Lambda(
	                           [&Clicks, WeakWindow]
	                           {
		                           ++Clicks;
		                           // Closing the window from the click is what ends the modal run.
		                           WeakWindow.Pin()->RequestDestroyWindow();
		                           return FReply::Handled();
	                           })[SNew(STextBlock).Text(FText::FromString(TEXT("OK")))]);

	bool bSawWindow = false;
	// The queued handler receives the modal window. It checks that the window holds the button and
	// is the active modal, then lays the window out and clicks OK.
	FHostSlateModal::QueueHandler(
	    [&](const TSharedRef<SWindow>& Modal)
	    {
		    bSawWindow = FSlateApplication::Get().FindWidgetWindow(Ok.ToSharedRef()) == Modal &&
		                 FSlateApplication::Get().GetActiveModalWindow() == Modal;
		    FHostSlate Surface(Modal, Modal->GetClientSizeInScreen());
		    Surface.ClickText(TEXT("OK"));
	    });
	// The checks that follow this call show it has already run the handler and closed the window.
	FSlateApplication::Get().AddModalWindow(Window, nullptr, false);

	EXPECT_TRUE(bSawWindow);
	EXPECT_EQ(Clicks, 1);
	EXPECT_TRUE(Window->IsHostDestroyed());
	EXPECT_FALSE(FSlateApplication::Get().FindWidgetWindow(Ok.ToSharedRef()).IsValid());
	EXPECT_FALSE(FSlateApplication::Get().GetActiveModalWindow().IsValid());
}

TEST_F(HostSlateWindows, UnscriptedModalWindowClosesAtOnce)
{
	TSharedRef<SWindow> Window = SNew(SWindow).Title(FText::FromString(TEXT("Confirm")));
	// With no handler queued, the modal window is destroyed as soon as it is added.
	FSlateApplication::Get().AddModalWindow(Window, nullptr);
	EXPECT_TRUE(Window->IsHostDestroyed());
	EXPECT_EQ(FHostSlateModal::GetModalWindowCount(), 1);
}

TEST_F(HostSlateWindows, OpenWindowsTickFromTheEditorLoop)
{
	TSharedPtr<SBox> Content;
	TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(320, 200))[SAssignNew(Content, SBox)];
	FSlateApplication::Get().AddWindow(Window);
	// Before the loop has ticked the window, the content has a geometry of zero size.
	EXPECT_EQ(Content->GetTickSpaceGeometry().GetLocalSize().X, 0);
	// Pumping the loop ticks the open window and sizes its content to the 320 by 200 client area.
	FHostLoop::Pump();
	EXPECT_EQ(Content->GetTickSpaceGeometry().GetLocalSize(), FVector2D(320, 200));
	EXPECT_EQ(FSlateApplication::Get().FindWidgetWindow(Content.ToSharedRef()), Window);
	Window->RequestDestroyWindow();
	// RequestDestroyWindow removes the window from the top-level list straight away, without
	// another pump.
	EXPECT_TRUE(FSlateApplication::Get().GetTopLevelWindows().IsEmpty());
}

TEST_F(HostSlateWindows, TheWindowOpenedLastIsActiveUntilItCloses)
{
	EXPECT_FALSE(FSlateApplication::Get().GetActiveTopLevelWindow().IsValid());
	TSharedRef<SWindow> Editor = SNew(SWindow).ClientSize(FVector2D(801, 600));
	Editor->MoveWindowTo(FVector2D(100, 50));
	FSlateApplication::Get().AddWindow(Editor);
	TSharedRef<SWindow> Panel = SNew(SWindow).ClientSize(FVector2D(300, 200));
	FSlateApplication::Get().AddWindow(Panel);
	// The window added last becomes the active one.
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), Panel);
	Panel->RequestDestroyWindow();
	const TSharedPtr<SWindow> Active = FSlateApplication::Get().GetActiveTopLevelWindow();
	// Once Panel closes, Editor is active again with its own position and size.
	ASSERT_EQ(Active, Editor);
	EXPECT_EQ(Active->GetPositionInScreen(), FVector2D(100, 50));
	EXPECT_EQ(Active->GetSizeInScreen(), FVector2D(801, 600));
	Editor->RequestDestroyWindow();
	EXPECT_FALSE(FSlateApplication::Get().GetActiveTopLevelWindow().IsValid());
}

TEST_F(HostSlateWindows, ModalWindowOpensOverTheWindowOfItsParentWidgetAndClosesFromItsTitleBar)
{
	TSharedPtr<SBox> Panel;
	TSharedRef<SWindow> Main = SNew(SWindow).ClientSize(FVector2D(800, 600))[SAssignNew(Panel, SBox)];
	FSlateApplication::Get().AddWindow(Main);
	TSharedRef<SWindow> Dialog = SNew(SWindow)
	                                 .Title(FText::FromString(TEXT("Log Out")))
	                                 .ClientSize(FVector2D(340, 140))
	                                 .SizingRule(ESizingRule::FixedSize)
	                                 .SupportsMaximize(false)
	                                 .SupportsMinimize(false);
	int32 Closed = 0;
	Dialog->SetOnWindowClosed(FOnWindowClosed::CreateLambda([&Closed](const TSharedRef<SWindow>&) { ++Closed; }));

	TSharedPtr<SWindow> SeenParent;
	FHostSlateModal::QueueHandler(
	    [&SeenParent](const TSharedRef<SWindow>& Modal)
	    {
		    SeenParent = Modal->GetParentWindow();
		    // Closing through the title bar button returns true for an open dialog. The handler
		    // runs it while the modal is still showing.
		    EXPECT_TRUE(FHostSlateModal::CloseWithTitleBarButton(Modal));
	    });
	// The parent is the window that holds Panel, which is Main.
	FSlateApplication::Get().AddModalWindow(Dialog, FSlateApplication::Get().FindWidgetWindow(Panel.ToSharedRef()));

	EXPECT_EQ(SeenParent, Main);
	EXPECT_TRUE(Dialog->IsHostDestroyed());
	EXPECT_EQ(Closed, 1);
	EXPECT_FALSE(Dialog->HasMaximizeBox() || Dialog->HasMinimizeBox());
	EXPECT_EQ(Dialog->GetSizingRule(), ESizingRule::FixedSize);
	// The dialog is already destroyed, so a second close through the title bar reports false.
	EXPECT_FALSE(FHostSlateModal::CloseWithTitleBarButton(Dialog));
	EXPECT_EQ(FSlateApplication::Get().GetTopLevelWindows().Num(), 1);

	// A panel in no window gives a modal window without a parent.
	TSharedRef<SWindow> Orphan = SNew(SWindow);
	FHostSlateModal::QueueHandler([](const TSharedRef<SWindow>& Modal) { Modal->RequestDestroyWindow(); });
	// A fresh box belongs to no window, so FindWidgetWindow gives a null parent.
	FSlateApplication::Get().AddModalWindow(Orphan, FSlateApplication::Get().FindWidgetWindow(SNew(SBox)));
	EXPECT_FALSE(Orphan->GetParentWindow().IsValid());
}
