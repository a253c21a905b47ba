// Input routing: clicks bubble from the deepest widget, disabled buttons take none, capture and cursors.

#include "Application/SlateApplicationBase.h"
#include "Host/HostSlate.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	/** A drag handle: captures on press, counts moves while captured, asks for a resize cursor. */
	class STestHandle : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(STestHandle) {}
		SLATE_END_ARGS()

		void Construct(const FArguments&) { ChildSlot[SNew(SBox).WidthOverride(20).HeightOverride(20)]; }

		virtual FReply OnMouseButtonDown(const FGeometry&, const FPointerEvent& Event) override
		{
			// Any button but the left is left unhandled and bubbles to the parents.
			if (Event.GetEffectingButton() != EKeys::LeftMouseButton)
				return FReply::Unhandled();
			// Capturing makes later moves and the release go to this handle, even when the pointer
			// leaves its bounds.
			return FReply::Handled().CaptureMouse(SharedThis(this));
		}
		virtual FReply OnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override
		{
			// Moves without capture are ignored, so Moves counts only moves made during a drag.
			if (!HasMouseCapture())
				return FReply::Unhandled();
			// Converts the screen position into the handle's own coordinates.
			LastLocal = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition());
			++Moves;
			return FReply::Handled();
		}
		virtual FReply OnMouseButtonUp(const FGeometry&, const FPointerEvent&) override
		{
			// Releases only a capture this handle holds; otherwise the release passes on.
			return HasMouseCapture() ? FReply::Handled().ReleaseMouseCapture() : FReply::Unhandled();
		}
		virtual FCursorReply OnCursorQuery(const FGeometry&, const FPointerEvent&) const override
		{
			// The cursor is the same wherever the pointer is over the handle.
			return FCursorReply::Cursor(EMouseCursor::ResizeUpDown);
		}

		int32 Moves = 0;
		FVector2D LastLocal;
	};
	/** A focusable field that records typed characters and Enter. */
	class STestField : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(STestField) {}
		SLATE_END_ARGS()

		void Construct(const FArguments&) { ChildSlot[SNew(SBox).WidthOverride(100).HeightOverride(20)]; }
		// Without this a click could not give the field keyboard focus.
		virtual bool SupportsKeyboardFocus() const override { return true; }
		virtual FReply OnKeyChar(const FGeometry&, const FCharacterEvent& Event) override
		{
			Typed.AppendChar(Event.GetCharacter());
			return FReply::Handled();
		}
		virtual FReply OnKeyDown(const FGeometry&, const FKeyEvent& Event) override
		{
			// bEnter stays true once Enter is seen; only Enter is reported handled, so other keys
			// return unhandled.
			bEnter = bEnter || Event.GetKey() == EKeys::Enter;
			return Event.GetKey() == EKeys::Enter ? FReply::Handled() : FReply::Unhandled();
		}

		FString Typed;
		bool bEnter = false;
	};
} // namespace

TEST(HostSlateInput, ClickingAFocusableWidgetGivesItTheTypedKeys)
{
	TSharedPtr<STestField> Field;
	TSharedRef<SWidget> Root = SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Field, STestField)];
	FHostSlate Surface(Root, FVector2D(200, 100));

	// Nothing has focus yet, so typed text is handled by no widget.
	EXPECT_FALSE(Surface.TypeText(TEXT("x")));
	Surface.Click(Field.ToSharedRef());
	EXPECT_TRUE(Field->HasKeyboardFocus());
	EXPECT_TRUE(Surface.TypeText(TEXT("Harbour")));
	EXPECT_TRUE(Surface.PressKey(EKeys::Enter));
	// The field leaves Escape unhandled, so PressKey reports false.
	EXPECT_FALSE(Surface.PressKey(EKeys::Escape));
	EXPECT_EQ(Field->Typed, TEXT("Harbour"));
	EXPECT_TRUE(Field->bEnter);
	// (150, 80) lies outside the 100 x 20 field; clicking there takes its focus away.
	Surface.ClickAt(FVector2D(150, 80));
	EXPECT_FALSE(Field->HasKeyboardFocus());
}

TEST(HostSlateInput, ClickOnAHandlingChildDoesNotReachTheOuterButton)
{
	int32 Outer = 0;
	int32 Inner = 0;
	TSharedRef<SWidget> Root = SNew(SButton).OnClicked_Lambda(
	    [&Outer]
	    {
		    ++Outer;
		    return FReply::Handled();
	    })[SNew(SHorizontalBox) +
	       SHorizontalBox::Slot().AutoWidth()[SNew(STextBlock).Text(FText::FromString(TEXT("Header")))] +
	       SHorizontalBox::Slot().AutoWidth()[SNew(SButton).OnClicked_Lambda(
	           [&Inner]
	           {
		           ++Inner;
		           return FReply::Handled();
	           })[SNew(STextBlock).Text(FText::FromString(TEXT("Remove")))]]];
	FHostSlate Surface(Root, FVector2D(300, 40));

	// The inner button handles the click, so it does not bubble up to the outer button.
	EXPECT_TRUE(Surface.ClickText(TEXT("Remove")));
	EXPECT_EQ(Inner, 1);
	EXPECT_EQ(Outer, 0);
	// The header text does not handle clicks, so this one bubbles up to the outer button.
	EXPECT_TRUE(Surface.ClickText(TEXT("Header")));
	EXPECT_EQ(Outer, 1);
	// A completed click releases the capture that the press took.
	EXPECT_FALSE(FSlateApplicationBase::GetMouseCaptor().IsValid());
}

TEST(HostSlateInput, DisabledButtonNeitherClicksNorDrawsItsNormalBrush)
{
	bool bEnabled = false;
	int32 Clicks = 0;
	// The button keeps a pointer to this local copy, so the brush checks below compare addresses
	// within Style, which must outlive the button.
	FButtonStyle Style = FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
	TSharedPtr<SButton> Button;
	FHostSlate Surface(SAssignNew(Button, SButton)
	                       .ButtonStyle(&Style)
	                       .IsEnabled_Lambda([&bEnabled] { return bEnabled; })
	                       .OnClicked_Lambda(
	                           [&Clicks]
	                           {
		                           ++Clicks;
		                           return FReply::Handled();
	                           })[SNew(STextBlock).Text(FText::FromString(TEXT("Go")))],
	                   FVector2D(100, 30));

	Surface.ClickText(TEXT("Go"));
	EXPECT_EQ(Clicks, 0);
	// The border brush is checked after a layout pass, once the disabled state has been applied.
	Surface.Layout();
	EXPECT_EQ(Button->GetBorderImage(), &Style.Disabled);

	bEnabled = true;
	Surface.ClickText(TEXT("Go"));
	EXPECT_EQ(Clicks, 1);
	// (50, 15) lies over the button, so it shows its hovered brush; (500, 500) lies outside and it
	// returns to its normal brush.
	Surface.MouseMove(FVector2D(50, 15));
	EXPECT_EQ(Button->GetBorderImage(), &Style.Hovered);
	Surface.MouseMove(FVector2D(500, 500));
	EXPECT_EQ(Button->GetBorderImage(), &Style.Normal);
}

TEST(HostSlateInput, ReleaseOutsideTheButtonIsNoClick)
{
	int32 Clicks = 0;
	TSharedRef<SWidget> Root =
	    SNew(SHorizontalBox) +
	    SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(50)[SNew(SButton).OnClicked_Lambda(
	        [&Clicks]
	        {
		        ++Clicks;
		        return FReply::Handled();
	        })]];
	FHostSlate Surface(Root, FVector2D(200, 30));
	// The press at x 10 lands inside the 50-wide button, but the release at x 150 falls outside
	// it, so no click is reported.
	Surface.Drag(FVector2D(10, 10), FVector2D(150, 10));
	EXPECT_EQ(Clicks, 0);
}

TEST(HostSlateInput, CaptureSendsMovesToTheCaptorAndCursorQueriesBubble)
{
	TSharedPtr<STestHandle> Handle;
	TSharedRef<SWidget> Root =
	    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[SAssignNew(Handle, STestHandle)] +
	    SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30).Cursor(EMouseCursor::Hand)];
	FHostSlate Surface(Root, FVector2D(100, 100));

	// (5, 5) lies on the 20 x 20 handle; (50, 30) on the 30-high box below it, at y 20 to 50; (50,
	// 90) on neither, so the default cursor is returned.
	EXPECT_EQ(Surface.QueryCursor(FVector2D(5, 5)), EMouseCursor::ResizeUpDown);
	EXPECT_EQ(Surface.QueryCursor(FVector2D(50, 30)), EMouseCursor::Hand);
	EXPECT_EQ(Surface.QueryCursor(FVector2D(50, 90)), EMouseCursor::Default);

	// The drag sends three moves between press and release; the handle sits at the origin, so its
	// local position equals the screen position (5, 80).
	Surface.Drag(FVector2D(5, 5), FVector2D(5, 80), 3);
	EXPECT_EQ(Handle->Moves, 3);
	EXPECT_EQ(Handle->LastLocal, FVector2D(5, 80));
	EXPECT_FALSE(Handle->HasMouseCapture());
	// After the release the handle no longer has capture, so this move is not counted.
	Surface.MouseMove(FVector2D(5, 60));
	EXPECT_EQ(Handle->Moves, 3);
}

TEST(HostSlateInput, TickGivesTheWidgetItsGeometry)
{
	TSharedPtr<SBorder> Border;
	FHostSlate Surface(SAssignNew(Border, SBorder), FVector2D(320, 50));
	// Before the first tick the widget has no tick-space geometry, and its width reads 0.
	EXPECT_EQ(Border->GetTickSpaceGeometry().GetLocalSize().X, 0);
	// Tick gives the widget the geometry of the 320 x 50 surface it fills.
	Surface.Tick(0.1f);
	EXPECT_EQ(Border->GetTickSpaceGeometry().GetLocalSize(), FVector2D(320, 50));
}
