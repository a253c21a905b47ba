// The widget builders: the trees they make, their layouts at the widths the panels use, a few painted
// pixels, and how bound values and clicks pass through them.

#include "Host/HostSlate.h"
#include "Host/HostTestPrinters.h"
#include "Misc/Paths.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBar.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	// Background colour every paint in this file clears to; a pixel equal to it means nothing was
	// drawn there, which the frame, band and divider checks rely on.
	const FColor Panel(0x1E, 0x1E, 0x1E, 0xFF);

	// An SSpacer's desired size is exactly Width by Height, so the rects the tests expect can be
	// worked out by adding paddings and gaps to it.
	TSharedRef<SSpacer> Block(float Width, float Height)
	{
		return SNew(SSpacer).Size(FVector2D(Width, Height));
	}

	/** The builder's result at the top left of a surface, at its desired height and the given width. */
	TSharedRef<SWidget> AtTop(TSharedRef<SWidget> Widget)
	{
		// The auto-height slot gives the widget its desired height, not the surface's, while it
		// still spans the surface's full width; tests that also need the desired width wrap it in
		// a horizontal box's AutoWidth slot.
		return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Widget];
	}

	/** Keeps a screenshot beside the build's test binaries for a look by eye. */
	void SaveShot(FHostSlate& Surface, const TCHAR* Name)
	{
		// The file goes under the directory named by the OSTRA_BINARY_DIR macro; the image is only
		// written here, never compared, so it cannot fail a test.
		Surface.PaintToPng(FString(TEXT(OSTRA_BINARY_DIR)) / TEXT("Tests/Plugin/Style") / Name, Panel);
	}

	FColor ToSrgb(const FLinearColor& Color)
	{
		// The true argument asks for sRGB conversion, so a palette colour held as linear becomes
		// the 8-bit value a painted pixel holds; a linear value compared to a pixel directly would
		// not match.
		return Color.ToFColor(true);
	}

	/** Whether two trees paint the same pixels on a surface of that size. */
	bool PaintTheSame(TSharedRef<SWidget> Expected, TSharedRef<SWidget> Actual, const FVector2D& Size)
	{
		// Both trees get the same AtTop wrapper, size and background, so a difference in the raw
		// pixel arrays can only come from the trees; equality is byte for byte, with no tolerance.
		FHostSlate ExpectedSurface(AtTop(Expected), Size);
		FHostSlate ActualSurface(AtTop(Actual), Size);
		return ExpectedSurface.Paint(Panel).GetData() == ActualSurface.Paint(Panel).GetData();
	}

	FReply Handled()
	{
		// Plain handler for FOnClicked::CreateStatic, used where a click delegate is needed but no
		// count is checked.
		return FReply::Handled();
	}
} // namespace

TEST(OstraWidgetBuilders, CardShowsItsBorderColourOnlyAsAOneUnitFrameAroundTheFill)
{
	const FLinearColor Border = OstraColors::CardBorder;
	const FLinearColor Fill = OstraColors::CardFill;
	// Each case pairs a padding with the content rect it must produce inside a frame one unit
	// thick.
	struct FCase
	{
		FMargin Padding;
		FSlateRect Content;
	};
	const FCase Cases[] = {
	    {FMargin(0, 0, 0, 0), FSlateRect(1, 1, 41, 21)},
	    {FMargin(10, 4, 10, 4), FSlateRect(11, 5, 51, 25)},
	};
	// Traced for the padded case: one unit of frame plus padding 10 and 4 puts the 40 by 20
	// content at (11,5)-(51,25), so the card is 1+10+40+10+1 = 62 wide, spanning columns 0 to 61.
	// With no padding the content starts at (1,1) and the card ends at column 41.
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SSpacer> Content = Block(40, 20);
		FHostSlate Surface(
		    AtTop(SNew(SHorizontalBox) +
		          SHorizontalBox::Slot().AutoWidth()[OstraStyle::MakeCard(Content, Case.Padding, Border, Fill)]),
		    FVector2D(100, 40));
		EXPECT_EQ(Surface.GetRect(Content), Case.Content);
		const FHostSlateImage Painted = Surface.Paint(Panel);
		// The card's last column: the content's right edge plus the right padding, 51 + 10 = 61 in
		// the padded case or 41 + 0 = 41 without padding.
		const int32 Right = int32(Case.Content.Right + Case.Padding.Right);
		// Column 0 and column Right are the frame on both sides; (1,1) sits just inside the
		// top-left corner, so the fill begins after exactly one unit of frame even with zero
		// padding.
		EXPECT_EQ(Painted.GetPixel(0, 10), ToSrgb(Border));
		EXPECT_EQ(Painted.GetPixel(Right, 10), ToSrgb(Border));
		EXPECT_EQ(Painted.GetPixel(1, 1), ToSrgb(Fill));
		EXPECT_EQ(Painted.GetPixel(Right - 1, 10), ToSrgb(Fill));
		// One column past the frame is unpainted, so in its AutoWidth slot the card ends right at
		// its frame.
		EXPECT_EQ(Painted.GetPixel(Right + 1, 10), Panel);
	}
}

TEST(OstraWidgetBuilders, ChipAndSectionLabelDrawTheirTextsInThePalettesColoursAndFonts)
{
	// ChipText is captured by reference in the chip's attribute below, so assigning to it later
	// changes what the chip shows without building the label again.
	FText ChipText = FText::FromString(TEXT("3 assets"));
	const TSharedRef<SWidget> Label = OstraStyle::MakeSectionLabelWithChip(
	    FText::FromString(TEXT("Versions")), TAttribute<FText>::CreateLambda([&ChipText]() { return ChipText; }));
	// The AutoWidth slot keeps the label at its desired width, so the chip ends where the label's
	// own content ends, not at the surface's edge.
	FHostSlate Surface(AtTop(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Label]), FVector2D(300, 40));

	const TSharedPtr<STextBlock> LabelText = Surface.FindText(TEXT("Versions"));
	const TSharedPtr<STextBlock> Chip = Surface.FindText(TEXT("3 assets"));
	ASSERT_TRUE(LabelText && Chip);
	EXPECT_EQ(LabelText->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 10));
	EXPECT_EQ(LabelText->GetColorAndOpacity(), FSlateColor(OstraColors::SectionTitle));
	EXPECT_EQ(Chip->GetFont(), OstraStyle::GetChipFont());
	EXPECT_EQ(Chip->GetColorAndOpacity(), FSlateColor(OstraColors::ChipText));

	// The chip's fill starts 12 units after the label and pads its text by 8 and 3.
	const FSlateRect LabelRect = Surface.GetRect(LabelText.ToSharedRef());
	const FSlateRect ChipTextRect = Surface.GetRect(Chip.ToSharedRef());
	EXPECT_FLOAT_EQ(ChipTextRect.Left, LabelRect.Right + 12 + 8);
	// The chip's fill is taken to be the first SBorder the surface finds; its rect is then checked
	// against the text for the 8-unit side padding and 3 + 3 = 6 units of extra height.
	const TSharedPtr<SBorder> ChipBorder = Surface.FindWidget<SBorder>();
	ASSERT_TRUE(ChipBorder);
	const FSlateRect ChipRect = Surface.GetRect(ChipBorder.ToSharedRef());
	EXPECT_FLOAT_EQ(ChipRect.Right, ChipTextRect.Right + 8);
	EXPECT_FLOAT_EQ(ChipRect.Bottom - ChipRect.Top, ChipTextRect.Bottom - ChipTextRect.Top + 6);
	// Sampled two units right of and one below the fill's top-left corner, inside the fill but
	// clear of the text, so the pixel is the chip's fill colour.
	EXPECT_EQ(Surface.GetPixel(int32(ChipRect.Left) + 2, int32(ChipRect.Top) + 1), ToSrgb(OstraColors::ChipFill));
	SaveShot(Surface, TEXT("SectionLabelWithChip.png"));

	// Only the captured FText changes; finding the new string shows the chip re-reads its
	// attribute instead of holding the first value.
	ChipText = FText::FromString(TEXT("4 assets"));
	EXPECT_TRUE(Surface.FindText(TEXT("4 assets")));
}

TEST(OstraWidgetBuilders, SectionHeaderPadsItsTitleOnItsBand)
{
	const FLinearColor Band = OstraColors::SectionBackground;
	FHostSlate Surface(AtTop(OstraStyle::MakeSectionHeader(FText::FromString(TEXT("Markers")),
	                                                       FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11), Band,
	                                                       OstraColors::SectionTitle)),
	                   FVector2D(300, 80));
	const TSharedPtr<STextBlock> Title = Surface.FindText(TEXT("Markers"));
	ASSERT_TRUE(Title);
	const FSlateRect TitleRect = Surface.GetRect(Title.ToSharedRef());
	// On a 300-wide surface, Left 20 and Right 280 mean 20 units of padding on each side of the
	// title, and Top 10 means 10 units above it.
	EXPECT_EQ(TitleRect.Left, 20);
	EXPECT_EQ(TitleRect.Top, 10);
	EXPECT_EQ(TitleRect.Right, 280) << "the title fills the band's width";
	EXPECT_EQ(Title->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11));
	const FHostSlateImage Painted = Surface.Paint(Panel);
	EXPECT_EQ(Painted.GetPixel(5, 5), ToSrgb(Band));
	// The band also reaches 10 units below the title: row Bottom+9 is still band and row Bottom+11
	// is panel, leaving the boundary row unsampled. Column 295 lies in the right padding, away
	// from any text.
	EXPECT_EQ(Painted.GetPixel(295, int32(TitleRect.Bottom) + 9), ToSrgb(Band));
	EXPECT_EQ(Painted.GetPixel(295, int32(TitleRect.Bottom) + 11), Panel);
}

TEST(OstraWidgetBuilders, CollapsibleHeaderShowsTheOwnersStateAndReportsEachClickOnce)
{
	// The header reads bExpanded only through the getter and flips it only through the toggle
	// callback, so what it shows follows this variable.
	bool bExpanded = true;
	int32 Toggles = 0;
	int32 RightClicks = 0;
	const TSharedRef<SWidget> Right = SNew(SButton)
	                                      .Text(FText::FromString(TEXT("Add")))
	                                      .OnClicked_Lambda(
	                                          [&RightClicks]()
	                                          {
		                                          ++RightClicks;
		                                          return FReply::Handled();
	                                          });
	const TSharedRef<SWidget> Header = OstraStyle::MakeCollapsibleSectionHeader(
	    FText::FromString(TEXT("Grids")), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11),
	    [&bExpanded]() { return bExpanded; },
	    [&Toggles, &bExpanded]()
	    {
		    ++Toggles;
		    bExpanded = !bExpanded;
	    },
	    SNew(STextBlock).Text(FText::FromString(TEXT("(2)"))), Right, OstraColors::SectionBackground,
	    OstraColors::SectionTitle);
	FHostSlate Surface(AtTop(Header), FVector2D(400, 80));

	const TSharedPtr<STextBlock> Indicator = Surface.FindText(TEXT("\u25BC"));
	ASSERT_TRUE(Indicator);
	EXPECT_EQ(Indicator->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 8));
	EXPECT_EQ(Indicator->GetColorAndOpacity(), FSlateColor(OstraColors::TextMuted));
	// The order of texts puts the indicator first, then the title, then the extra widget and
	// finally the right-hand widget.
	EXPECT_EQ(Surface.GetAllTexts(), (TArray<FString>{TEXT("\u25BC"), TEXT("Grids"), TEXT("(2)"), TEXT("Add")}));
	// (200,20) lies on the band between the title and the button, and the header offers a hand
	// cursor there.
	EXPECT_EQ(Surface.QueryCursor(FVector2D(200, 20)), EMouseCursor::Hand);
	SaveShot(Surface, TEXT("CollapsibleHeader.png"));

	// A click anywhere on the band toggles once; the owner's new state shows without a rebuild.
	EXPECT_TRUE(Surface.Click(Surface.FindText(TEXT("Grids")).ToSharedRef()));
	EXPECT_EQ(Toggles, 1);
	EXPECT_TRUE(Surface.FindText(TEXT("\u25B6")));
	EXPECT_TRUE(Surface.ClickAt(FVector2D(200, 20)));
	EXPECT_EQ(Toggles, 2);
	EXPECT_TRUE(Surface.FindText(TEXT("\u25BC")));
	// Changing the owner's flag with no click also changes the indicator, so the header polls the
	// getter instead of keeping its own state from clicks.
	bExpanded = false;
	EXPECT_TRUE(Surface.FindText(TEXT("\u25B6")));

	// A button inside the header keeps its click to itself.
	EXPECT_TRUE(Surface.ClickText(TEXT("Add")));
	EXPECT_EQ(RightClicks, 1);
	// Toggles staying at 2 shows that the button's handled reply stops the click before it reaches
	// the band.
	EXPECT_EQ(Toggles, 2);
}

TEST(OstraWidgetBuilders, CollapsibleHeaderWithoutWidgetsShowsOnlyTheIndicatorAndTitle)
{
	// Both widget slots get nullptr and the getter returns false, so the header starts collapsed
	// with nothing beside the title.
	FHostSlate Surface(AtTop(OstraStyle::MakeCollapsibleSectionHeader(
	                       FText::FromString(TEXT("Splines")), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11),
	                       []() { return false; }, []() {}, nullptr, nullptr, OstraColors::SectionBackground,
	                       OstraColors::SectionTitle)),
	                   FVector2D(400, 80));
	EXPECT_EQ(Surface.GetAllTexts(), (TArray<FString>{TEXT("\u25B6"), TEXT("Splines")}));
	const FSlateRect Indicator = Surface.GetRect(Surface.FindText(TEXT("\u25B6")).ToSharedRef());
	const FSlateRect Title = Surface.GetRect(Surface.FindText(TEXT("Splines")).ToSharedRef());
	// The indicator starts 20 units in, matching the section header's side padding, and the title
	// follows it after a 10-unit gap.
	EXPECT_EQ(Indicator.Left, 20);
	EXPECT_FLOAT_EQ(Title.Left, Indicator.Right + 10);
}

TEST(OstraWidgetBuilders, ContextHeaderKeepsItsStatusWholeAtTheRightAndShrinksTheTitlesWhenNarrow)
{
	// Status is captured by reference like the chip's text, so the final assignment checks the
	// binding.
	FText Status = FText::FromString(TEXT("Ready"));
	const TSharedRef<SWidget> Header =
	    OstraStyle::MakeContextHeader(FText::FromString(TEXT("Warehouse")), FText::FromString(TEXT("Level 2 capture")),
	                                  TAttribute<FText>::CreateLambda([&Status]() { return Status; }));
	FHostSlate Surface(AtTop(Header), FVector2D(600, 80));

	const TSharedPtr<STextBlock> First = Surface.FindText(TEXT("Warehouse"));
	const TSharedPtr<STextBlock> Dot = Surface.FindText(TEXT("\u00B7"));
	const TSharedPtr<STextBlock> StatusText = Surface.FindText(TEXT("Ready"));
	ASSERT_TRUE(First && Dot && StatusText);
	EXPECT_EQ(First->GetFont(), OstraStyle::GetContextTitleFont());
	EXPECT_EQ(First->GetColorAndOpacity(), FSlateColor(OstraColors::TextBright));
	EXPECT_EQ(Dot->GetColorAndOpacity(), FSlateColor(OstraColors::Separator));
	EXPECT_EQ(StatusText->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 9));
	EXPECT_EQ(StatusText->GetColorAndOpacity(), FSlateColor(OstraColors::TextMuted));
	// (3,3) lies in the header's padding, where only the header background is painted.
	EXPECT_EQ(Surface.GetPixel(3, 3), ToSrgb(OstraColors::HeaderBackground));

	FGeometry Wide;
	ASSERT_TRUE(Surface.GetGeometry(First.ToSharedRef(), Wide));
	// A scale of 1 means the first title is drawn at its natural size when there is room.
	EXPECT_FLOAT_EQ(Wide.GetScale(), 1.f);
	// 20 units of left padding before the first title, and 600 - 20 = 580 for the status's right
	// edge below.
	EXPECT_EQ(Wide.GetAbsolutePosition().X, 20);
	const FSlateRect WideStatus = Surface.GetRect(StatusText.ToSharedRef());
	EXPECT_FLOAT_EQ(WideStatus.Right, 580);
	SaveShot(Surface, TEXT("ContextHeaderWide.png"));

	// At 160 units the titles cannot fit beside the status: they shrink, the status does not.
	Surface.SetSize(FVector2D(160, 80));
	FGeometry Narrow;
	ASSERT_TRUE(Surface.GetGeometry(First.ToSharedRef(), Narrow));
	EXPECT_LT(Narrow.GetScale(), 1.f);
	const FSlateRect NarrowStatus = Surface.GetRect(StatusText.ToSharedRef());
	// 160 - 20 = 140: the 20-unit right padding holds at the narrow width.
	EXPECT_FLOAT_EQ(NarrowStatus.Right, 140);
	// The status keeps the width it had at 600 units, so only the titles take up the shortage.
	EXPECT_FLOAT_EQ(NarrowStatus.Right - NarrowStatus.Left, WideStatus.Right - WideStatus.Left);
	const FSlateRect Second = Surface.GetRect(Surface.FindText(TEXT("Level 2 capture")).ToSharedRef());
	// The second title ends at least 12 units before the status; the 0.01 absorbs float rounding
	// in the scaled layout.
	EXPECT_LE(Second.Right, NarrowStatus.Left - 12 + 0.01f);
	SaveShot(Surface, TEXT("ContextHeaderNarrow.png"));

	Status = FText::FromString(TEXT("Rendering 3 of 8"));
	EXPECT_TRUE(Surface.FindText(TEXT("Rendering 3 of 8")));
}

TEST(OstraWidgetBuilders, FooterButtonFaceIsExactlyItsBoundColourAndADisabledOneTakesNoClick)
{
	// Color, bEnabled and Clicks are all read through callbacks, so changing them mid-test shows
	// whether the button re-reads its attributes.
	FLinearColor Color = OstraColors::PrimaryButton;
	bool bEnabled = true;
	int32 Clicks = 0;
	// The last argument, 36, becomes the button's height, as the rect check below shows.
	const TSharedRef<SWidget> Footer =
	    OstraStyle::MakeFooterButton(FText::FromString(TEXT("Render")),
	                                 TAttribute<FSlateColor>::CreateLambda([&Color]() { return FSlateColor(Color); }),
	                                 TAttribute<bool>::CreateLambda([&bEnabled]() { return bEnabled; }),
	                                 FOnClicked::CreateLambda(
	                                     [&Clicks]()
	                                     {
		                                     ++Clicks;
		                                     return FReply::Handled();
	                                     }),
	                                 36);
	FHostSlate Surface(AtTop(Footer), FVector2D(300, 80));

	const TSharedPtr<SButton> Button = Surface.FindWidget<SButton>();
	const TSharedPtr<STextBlock> Label = Surface.FindText(TEXT("Render"));
	ASSERT_TRUE(Button && Label);
	// The button spans the surface's full 300 width in the AtTop slot and is 36 tall.
	EXPECT_EQ(Surface.GetRect(Button.ToSharedRef()), FSlateRect(0, 0, 300, 36));
	EXPECT_EQ(Label->GetFont(), FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 11));
	const FSlateRect LabelRect = Surface.GetRect(Label.ToSharedRef());
	// Centred label: the midpoints are 300 / 2 = 150 across and 36 / 2 = 18 down, each within half
	// a unit.
	EXPECT_NEAR((LabelRect.Left + LabelRect.Right) / 2, 150, 0.5);
	EXPECT_NEAR((LabelRect.Top + LabelRect.Bottom) / 2, 18, 0.5);

	EXPECT_EQ(Surface.GetPixel(5, 5), ToSrgb(OstraColors::PrimaryButton));
	Surface.MouseMove(FVector2D(5, 5));
	// After the mouse moves onto the button the face is unchanged, so hovering adds no tint over
	// the bound colour.
	EXPECT_EQ(Surface.GetPixel(5, 5), ToSrgb(OstraColors::PrimaryButton)) << "hovering keeps the face";
	SaveShot(Surface, TEXT("FooterButton.png"));
	Color = OstraColors::ButtonMuted;
	// The new bound colour shows on the next paint, with no rebuild.
	EXPECT_EQ(Surface.GetPixel(5, 5), ToSrgb(OstraColors::ButtonMuted));
	EXPECT_TRUE(Surface.Click(Button.ToSharedRef()));
	EXPECT_EQ(Clicks, 1);

	bEnabled = false;
	// Only the click count is checked here, not what Click returns.
	Surface.Click(Button.ToSharedRef());
	EXPECT_EQ(Clicks, 1);
	// A disabled button draws the disabled brush of the app style's default Button style.
	EXPECT_EQ(*Button->GetBorderImage(), FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button")).Disabled);
}

TEST(OstraWidgetBuilders, FlowRowPutsTheRightPartAtTheLinesEndOrSixUnitsBelow)
{
	struct FCase
	{
		float Width;
		float RightWidth;
		FSlateRect Right;
	};
	// The left part is 100 wide in every case. At 300 the right part ends flush at 300, starting
	// at 220; at 193 it still fits, starting at 113, 13 units after the left part; at 150, 100 +
	// 80 = 180 does not fit, so it drops to the next line at 20 + 6 = 26, still right-aligned from
	// 70 to 150.
	const FCase Cases[] = {
	    {300, 80, FSlateRect(220, 0, 300, 20)},
	    {193, 80, FSlateRect(113, 0, 193, 20)},
	    {150, 80, FSlateRect(70, 26, 150, 46)},
	    // Wider than a whole line: drawn on the second line, scaled down to the line's width.
	    {150, 300, FSlateRect(0, 31, 150, 41)},
	};
	// For the last case a 300-wide part on a 150-wide line is drawn at half size, 10 tall, centred
	// in the 20-unit line that starts at 26: 26 + 5 = 31 to 41.
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SSpacer> Left = Block(100, 20);
		const TSharedRef<SSpacer> Right = Block(Case.RightWidth, 20);
		FHostSlate Surface(AtTop(OstraStyle::MakeFlowRow(Left, Right)), FVector2D(Case.Width, 100));
		// The left part keeps its place and size whether or not the right part wraps.
		EXPECT_EQ(Surface.GetRect(Left), FSlateRect(0, 0, 100, 20)) << Case.Width;
		EXPECT_EQ(Surface.GetRect(Right), Case.Right) << Case.Width << " " << Case.RightWidth;
	}
}

TEST(OstraWidgetBuilders, ShrinkToFitKeepsNarrowContentAtItsSizeAndDrawsWideContentScaledDown)
{
	struct FCase
	{
		float ContentWidth;
		float Scale;
		FSlateRect Drawn;
	};
	// The box is 200 by 40. Content 120 wide fits, so its scale is 1 and it is centred at (40 -
	// 20) / 2 = 10; content 400 wide gets 200 / 400 = 0.5, is drawn 200 by 10 and centred at (40 -
	// 10) / 2 = 15.
	const FCase Cases[] = {
	    {120, 1.f, FSlateRect(0, 10, 120, 30)},
	    {400, 0.5f, FSlateRect(0, 15, 200, 25)},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SSpacer> Content = Block(Case.ContentWidth, 20);
		// The SBox fixes the space offered to the builder at 200 by 40 though the surface is 400
		// wide; the AutoWidth slot lets the box keep its override.
		FHostSlate Surface(SNew(SHorizontalBox) +
		                       SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(200).HeightOverride(
		                           40)[OstraStyle::MakeShrinkToFit(Content)]],
		                   FVector2D(400, 40));
		FGeometry Geometry;
		ASSERT_TRUE(Surface.GetGeometry(Content, Geometry));
		// The geometry's scale is the factor the content is drawn at.
		EXPECT_FLOAT_EQ(Geometry.GetScale(), Case.Scale);
		EXPECT_EQ(Surface.GetRect(Content), Case.Drawn);
	}
}

TEST(OstraWidgetBuilders, FloatingScrollBoxLaysItsThinBarOverTheContentsRightEdge)
{
	// Content 600 tall in a 200-tall surface overflows, so the bar has a range to scroll.
	const TSharedRef<SSpacer> Content = Block(50, 600);
	FHostSlate Surface(OstraStyle::MakeFloatingScrollBox(Content), FVector2D(300, 200));
	const TSharedPtr<SScrollBox> ScrollBox = Surface.FindWidget<SScrollBox>();
	const TSharedPtr<SScrollBar> Bar = Surface.FindWidget<SScrollBar>();
	ASSERT_TRUE(ScrollBox && Bar);
	// Exactly one bar exists, the builder's own.
	EXPECT_EQ(Surface.FindWidgets<SScrollBar>().Num(), 1) << "the scroll box makes no bar of its own";
	// The scroll box fills the whole surface and the bar lies inside it at the right edge, full
	// height, so the bar covers the content instead of taking width from it.
	EXPECT_EQ(Surface.GetRect(ScrollBox.ToSharedRef()), FSlateRect(0, 0, 300, 200));
	const FSlateRect BarRect = Surface.GetRect(Bar.ToSharedRef());
	EXPECT_EQ(BarRect.Right, 300);
	EXPECT_EQ(BarRect.Top, 0);
	EXPECT_EQ(BarRect.Bottom, 200);
	EXPECT_LE(BarRect.Right - BarRect.Left, 8);

	// The bar scrolls the content: the wheel over it moves the content up.
	Surface.Scroll(FVector2D(150, 100), -1);
	// A negative wheel delta scrolls down, so the content's top moves above the surface's top
	// edge.
	EXPECT_LT(Surface.GetRect(Content).Top, 0);
	SaveShot(Surface, TEXT("FloatingScrollBox.png"));
}

TEST(OstraWidgetBuilders, IconButtonDrawsAndBehavesAsTheHandWrittenButtonsItReplaces)
{
	// One brush and tooltip serve every case, so only the layout differs between the built and the
	// hand-written trees.
	const FSlateBrush* Icon = FAppStyle::Get().GetBrush(TEXT("Icons.Refresh"));
	const FText Tip = FText::FromString(TEXT("Re-scan"));
	struct FCase
	{
		const TCHAR* Name;
		FOstraIconButtonLayout Layout;
		TFunction<TSharedRef<SWidget>()> MakeExpected;
	};
	// A size with zero padding expects a 13 by 13 SBox and zero content padding; a size with
	// padding left unset keeps the button's default content padding; no size drops the SBox, so
	// the image draws at its brush's size, here with another style and padding 2.
	const FCase Cases[] = {
	    {TEXT("icon in a box, no padding"),
	     {.IconSize = 13.f, .Padding = FMargin(0)},
	     [&]
	     {
		     return SNew(SButton)
		         .ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		         .ContentPadding(0)
		         .ToolTipText(Tip)[SNew(SBox).WidthOverride(13.f).HeightOverride(
		             13.f)[SNew(SImage).Image(Icon).ColorAndOpacity(OstraColors::TextMuted)]];
	     }},
	    {TEXT("icon in a box, the button's own padding"),
	     {.IconSize = 14.f},
	     [&]
	     {
		     return SNew(SButton)
		         .ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		         .ToolTipText(Tip)[SNew(SBox).WidthOverride(14.f).HeightOverride(
		             14.f)[SNew(SImage).Image(Icon).ColorAndOpacity(OstraColors::TextMuted)]];
	     }},
	    {TEXT("icon at its own size, another style"),
	     {.Padding = FMargin(2), .ButtonStyle = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton"))},
	     [&]
	     {
		     return SNew(SButton)
		         .ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("SimpleButton")))
		         .ContentPadding(2)
		         .ToolTipText(Tip)[SNew(SImage).Image(Icon).ColorAndOpacity(OstraColors::TextMuted)];
	     }},
	};
	for (const FCase& Case : Cases)
	{
		// At the top left at its desired size, as in the rows that hold these buttons.
		const auto AtTopLeft = [](TSharedRef<SWidget> Widget)
		{ return AtTop(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Widget]); };
		int32 Clicks = 0;
		const TSharedRef<SWidget> Built = OstraStyle::MakeIconButton(Icon, OstraColors::TextMuted, Tip,
		                                                             FOnClicked::CreateLambda(
		                                                                 [&Clicks]()
		                                                                 {
			                                                                 ++Clicks;
			                                                                 return FReply::Handled();
		                                                                 }),
		                                                             Case.Layout);
		// Both trees are painted on equal 60 by 30 surfaces and compared byte for byte, then the
		// button and image rects are compared, so look and layout must both match.
		FHostSlate ExpectedSurface(AtTopLeft(Case.MakeExpected()), FVector2D(60, 30));
		FHostSlate Surface(AtTopLeft(Built), FVector2D(60, 30));
		EXPECT_EQ(Surface.Paint(Panel).GetData(), ExpectedSurface.Paint(Panel).GetData()) << Case.Name;

		const TSharedPtr<SButton> Button = Surface.FindWidget<SButton>();
		const TSharedPtr<SImage> Image = Surface.FindWidget<SImage>();
		ASSERT_TRUE(Button && Image) << Case.Name;
		EXPECT_EQ(Surface.GetRect(Button.ToSharedRef()),
		          ExpectedSurface.GetRect(ExpectedSurface.FindWidget<SButton>().ToSharedRef()))
		    << Case.Name;
		EXPECT_EQ(Surface.GetRect(Image.ToSharedRef()),
		          ExpectedSurface.GetRect(ExpectedSurface.FindWidget<SImage>().ToSharedRef()))
		    << Case.Name;
		EXPECT_TRUE(Button->GetToolTipText().EqualTo(Tip)) << Case.Name;
		// No cursor is set unless the layout asks for one; the hand-cursor layout after the loop
		// covers that.
		EXPECT_FALSE(Button->GetCursor().IsSet()) << Case.Name;
		EXPECT_TRUE(Surface.Click(Button.ToSharedRef())) << Case.Name;
		EXPECT_EQ(Clicks, 1) << Case.Name;
	}

	// A default layout with only bHandCursor set; (4,4) lies on the button at the top left.
	FOstraIconButtonLayout Hand;
	Hand.bHandCursor = true;
	FHostSlate Surface(
	    AtTop(OstraStyle::MakeIconButton(Icon, OstraColors::TextMuted, Tip, FOnClicked::CreateStatic(&Handled), Hand)),
	    FVector2D(60, 30));
	EXPECT_EQ(Surface.QueryCursor(FVector2D(4, 4)), EMouseCursor::Hand);
}

TEST(OstraWidgetBuilders, TitleAndSubtitleDrawAsTheHandWrittenPairsTheyReplace)
{
	const FText Title = FText::FromString(TEXT("Add Grid across the whole level"));
	const FText Subtitle = FText::FromString(TEXT("Array across bounds of every selected actor"));
	const FSlateFontInfo TitleFont = OstraStyle::GetFont(EOstraFont::TileTitle);
	const FSlateFontInfo SubtitleFont = OstraStyle::GetFont(EOstraFont::Detail);
	struct FCase
	{
		EOstraTextFit Fit;
		float Gap;
		bool bSubtitleShown;
	};
	// Each fit mode is tried with the subtitle shown, and the last case collapses it; Gap becomes
	// the top padding of the subtitle's slot.
	const FCase Cases[] = {
	    {EOstraTextFit::Clip, 2.f, true},
	    {EOstraTextFit::Wrap, 4.f, true},
	    {EOstraTextFit::Ellipsis, 4.f, true},
	    {EOstraTextFit::Clip, 2.f, false},
	};
	for (const FCase& Case : Cases)
	{
		// Builds the hand-written text block for the case's fit: Wrap turns on auto-wrap, Ellipsis
		// sets the ellipsis overflow policy, and Clip leaves both at their defaults.
		const auto Line = [&](const FText& Text, const FSlateFontInfo& Font, const FLinearColor& Color)
		{
			TSharedRef<STextBlock> Block = SNew(STextBlock).Text(Text).Font(Font).ColorAndOpacity(Color);
			Block->SetAutoWrapText(Case.Fit == EOstraTextFit::Wrap);
			if (Case.Fit == EOstraTextFit::Ellipsis)
			{
				Block->SetOverflowPolicy(ETextOverflowPolicy::Ellipsis);
			}
			return Block;
		};
		const TSharedRef<STextBlock> ExpectedSubtitle = Line(Subtitle, SubtitleFont, OstraColors::TextSubtle);
		// The expected subtitle is collapsed rather than left out, so the tree the built one must
		// match still holds it.
		ExpectedSubtitle->SetVisibility(Case.bSubtitleShown ? EVisibility::Visible : EVisibility::Collapsed);
		const TSharedRef<SWidget> Expected =
		    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Line(Title, TitleFont, OstraColors::TextBright)] +
		    SVerticalBox::Slot().AutoHeight().Padding(0, Case.Gap, 0, 0)[ExpectedSubtitle];

		// An unset visibility attribute is passed when the subtitle is shown, leaving the
		// builder's default; Collapsed is passed when it is hidden.
		const TSharedRef<SWidget> Built = OstraStyle::MakeTitleAndSubtitle(
		    {.Text = Title, .Font = TitleFont, .Color = OstraColors::TextBright, .Fit = Case.Fit},
		    {.Text = Subtitle,
		     .Font = SubtitleFont,
		     .Color = OstraColors::TextSubtle,
		     .Fit = Case.Fit,
		     .Visibility =
		         Case.bSubtitleShown ? TAttribute<EVisibility>() : TAttribute<EVisibility>(EVisibility::Collapsed)},
		    Case.Gap);
		// Narrower than either line, so clipping, wrapping and ellipses all show.
		EXPECT_TRUE(PaintTheSame(Expected, Built, FVector2D(120, 80)))
		    << int32(Case.Fit) << " " << Case.Gap << " " << Case.bSubtitleShown;
	}
}

TEST(OstraWidgetBuilders, FilledButtonDrawsAsTheHandWrittenButtonsItReplacesAndADisabledOneTakesNoClick)
{
	const FText Label = FText::FromString(TEXT("+ New asset"));
	const FSlateFontInfo Body = OstraStyle::GetFont(EOstraFont::Body);
	struct FCase
	{
		const TCHAR* Name;
		FLinearColor Fill;
		FLinearColor LabelColor;
		float Height;
		float Width;
		TOptional<FMargin> Padding;
		bool bEnabled;
	};
	// Width 0 means no width override, so the button is as wide as its label plus padding; an
	// unset Padding keeps the button's own content padding; the third case repeats the first but
	// disabled.
	const FCase Cases[] = {
	    {TEXT("padded, as wide as its label"), OstraColors::PrimaryButton, FLinearColor::White, 26.f, 0.f,
	     FMargin(12, 0, 12, 0), true},
	    {TEXT("fixed width, the button's own padding"), OstraColors::ButtonMuted, OstraColors::TextBody, 34.f, 80.f,
	     TOptional<FMargin>(), true},
	    {TEXT("disabled"), OstraColors::PrimaryButton, FLinearColor::White, 26.f, 0.f, FMargin(12, 0, 12, 0), false},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SButton> ExpectedButton =
		    SNew(SButton)
		        .ButtonStyle(&OstraStyle::GetFlatButtonStyle())
		        .HAlign(HAlign_Center)
		        .VAlign(VAlign_Center)
		        .ButtonColorAndOpacity(Case.Fill)
		        .IsEnabled(Case.bEnabled)[SNew(STextBlock).Text(Label).Font(Body).ColorAndOpacity(Case.LabelColor)];
		// Padding is set only when the case gives one, matching what an unset Layout.Padding must
		// produce.
		if (Case.Padding.IsSet())
		{
			ExpectedButton->SetContentPadding(Case.Padding.GetValue());
		}
		// The height is always fixed by an SBox; the width only when it is positive.
		const TSharedRef<SBox> Expected = SNew(SBox).HeightOverride(Case.Height)[ExpectedButton];
		if (Case.Width > 0.f)
		{
			Expected->SetWidthOverride(Case.Width);
		}

		int32 Clicks = 0;
		// The layout's fields are copied from the case, so the built and expected trees get the
		// same inputs.
		FOstraFilledButtonLayout Layout;
		Layout.Width = Case.Width;
		Layout.Padding = Case.Padding;
		Layout.IsEnabled = Case.bEnabled;
		const TSharedRef<SWidget> Built =
		    OstraStyle::MakeFilledButton({.Text = Label, .Font = Body, .Color = Case.LabelColor}, Case.Fill,
		                                 FOnClicked::CreateLambda(
		                                     [&Clicks]()
		                                     {
			                                     ++Clicks;
			                                     return FReply::Handled();
		                                     }),
		                                 Case.Height, Layout);
		const auto AtTopLeft = [](TSharedRef<SWidget> Widget)
		{ return AtTop(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[Widget]); };
		FHostSlate ExpectedSurface(AtTopLeft(Expected), FVector2D(200, 40));
		FHostSlate Surface(AtTopLeft(Built), FVector2D(200, 40));
		// Pixels are compared byte for byte and then the button rects, so fill, label and size
		// must all match.
		EXPECT_EQ(Surface.Paint(Panel).GetData(), ExpectedSurface.Paint(Panel).GetData()) << Case.Name;
		const TSharedPtr<SButton> Button = Surface.FindWidget<SButton>();
		ASSERT_TRUE(Button) << Case.Name;
		EXPECT_EQ(Surface.GetRect(Button.ToSharedRef()), ExpectedSurface.GetRect(ExpectedButton)) << Case.Name;
		// Click's result is not checked; the count must be 1 when enabled and 0 when disabled.
		Surface.Click(Button.ToSharedRef());
		EXPECT_EQ(Clicks, Case.bEnabled ? 1 : 0) << Case.Name;
	}
}

TEST(OstraWidgetBuilders, DividerIsOneUnitOfItsColourAcrossItsSlot)
{
	// The 5-unit-tall block above places the divider's slot at row 5.
	FHostSlate Surface(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Block(10, 5)] +
	                       SVerticalBox::Slot().AutoHeight()[OstraStyle::MakeDivider(OstraColors::CardBorder)],
	                   FVector2D(50, 20));
	const FHostSlateImage Painted = Surface.Paint(Panel);
	// Columns 0 and 49 are both ends of the 50-wide surface, so the divider spans its slot; rows 4
	// and 6 stay panel, so it is one unit tall.
	EXPECT_EQ(Painted.GetPixel(0, 5), ToSrgb(OstraColors::CardBorder));
	EXPECT_EQ(Painted.GetPixel(49, 5), ToSrgb(OstraColors::CardBorder));
	EXPECT_EQ(Painted.GetPixel(25, 4), Panel);
	EXPECT_EQ(Painted.GetPixel(25, 6), Panel);
}
