// The recurring pieces of the plug-in's panels. Each call builds fresh widgets and keeps nothing.

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateTypes.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SScrollBar.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Themes without this base style still get a usable scroll bar from the engine's defaults.
	const FScrollBarStyle* ScrollBarStyle()
	{
		// The returned pointer is either the style registered under this name or the engine's
		// static default, so the scroll bar is never given a null style.
		const ISlateStyle& App = FAppStyle::Get();
		return App.HasWidgetStyle<FScrollBarStyle>(TEXT("Scrollbar"))
		           ? &App.GetWidgetStyle<FScrollBarStyle>(TEXT("Scrollbar"))
		           : &FScrollBarStyle::GetDefault();
	}

	// Slots need a reference, so an empty pointer becomes the shared null widget, which takes no
	// space. Callers may therefore leave the trailing and right-hand pieces unset.
	TSharedRef<SWidget> OrNull(const TSharedPtr<SWidget>& Widget)
	{
		return Widget.IsValid() ? Widget.ToSharedRef() : SNullWidget::NullWidget;
	}

	// Options left at their defaults are not set, so each block is the one the panels wrote by hand.
	TSharedRef<SWidget> MakeTextLineBlock(const FOstraTextLine& Line)
	{
		// Wrap turns on auto-wrap and Ellipsis sets the overflow policy; any other fit leaves both
		// alone. For example, Fit == Wrap gives AutoWrapText(true) with an empty overflow
		// optional, so the block keeps its own policy.
		const TSharedRef<STextBlock> Block =
		    SNew(STextBlock)
		        .Text(Line.Text)
		        .Font(Line.Font)
		        .ColorAndOpacity(Line.Color)
		        .AutoWrapText(Line.Fit == EOstraTextFit::Wrap)
		        .OverflowPolicy(Line.Fit == EOstraTextFit::Ellipsis
		                            ? TOptional<ETextOverflowPolicy>(ETextOverflowPolicy::Ellipsis)
		                            : TOptional<ETextOverflowPolicy>());
		// An unset visibility attribute is skipped, so the block keeps its default visibility
		// instead of being bound to an empty attribute.
		if (Line.Visibility.IsSet())
		{
			Block->SetVisibility(Line.Visibility);
		}
		return Block;
	}
} // namespace

// The one-unit padding of the outer border is the outline width, and Padding is the gap inside it.
// With Padding 12, for example, Content sits 13 units from the card's edge on every side.
TSharedRef<SWidget> OstraStyle::MakeCard(TSharedRef<SWidget> Content, const FMargin& Padding,
                                         const FLinearColor& BorderColor, const FLinearColor& FillColor)
{
	// Two nested fills rather than an outline brush: the outer colour shows only in its one-unit padding.
	return SNew(SBorder)
	    .BorderImage(GetWhiteBrush())
	    .BorderBackgroundColor(BorderColor)
	    .Padding(FMargin(
	        1, 1, 1,
	        1))[SNew(SBorder).BorderImage(GetWhiteBrush()).BorderBackgroundColor(FillColor).Padding(Padding)[Content]];
}

// Text is an attribute, so a bound chip can change its label on paint without being rebuilt.
// Colours and font are fixed for every chip.
TSharedRef<SWidget> OstraStyle::MakeChip(const TAttribute<FText>& Text)
{
	return SNew(SBorder)
	    .BorderImage(GetWhiteBrush())
	    .BorderBackgroundColor(OstraColors::ChipFill)
	    .Padding(FMargin(8, 3, 8,
	                     3))[SNew(STextBlock).Text(Text).Font(GetChipFont()).ColorAndOpacity(OstraColors::ChipText)];
}

// The 20/10 padding matches the inner border of the collapsible header, so the two kinds of header
// line up when stacked.
TSharedRef<SWidget> OstraStyle::MakeSectionHeader(const FText& Title, const FSlateFontInfo& Font,
                                                  const FLinearColor& BackgroundColor, const FLinearColor& TextColor)
{
	return SNew(SBorder)
	    .BorderImage(GetWhiteBrush())
	    .BorderBackgroundColor(BackgroundColor)
	    .Padding(FMargin(20, 10, 20, 10))[SNew(STextBlock).Text(Title).Font(Font).ColorAndOpacity(TextColor)];
}

// The header keeps no expanded state of its own: it asks IsExpanded for the arrow and calls
// OnToggle on a click. Both functions are called without a check, so both must be bound.
TSharedRef<SWidget> OstraStyle::MakeCollapsibleSectionHeader(const FText& Title, const FSlateFontInfo& TitleFont,
                                                             TFunction<bool()> IsExpanded, TFunction<void()> OnToggle,
                                                             TSharedPtr<SWidget> TrailingWidget,
                                                             TSharedPtr<SWidget> RightWidget,
                                                             const FLinearColor& BackgroundColor,
                                                             const FLinearColor& TitleColor)
{
	// The indicator reads the owner's state on every paint, so the header never needs rebuilding.
	const TAttribute<FText> Indicator = TAttribute<FText>::CreateLambda(
	    [IsExpanded]() { return FText::FromString(IsExpanded() ? TEXT("\u25BC") : TEXT("\u25B6")); });

	// Arrow, title and trailing piece each keep their natural width. An absent trailing piece
	// becomes the null widget, so its 10-unit gap is the only space left.
	const TSharedRef<SWidget> Left =
	    SNew(SHorizontalBox) +
	    SHorizontalBox::Slot()
	        .AutoWidth()
	        .VAlign(VAlign_Center)
	        .Padding(FMargin(0, 0, 10, 0))[SNew(STextBlock)
	                                           .Text(Indicator)
	                                           .Font(OstraStyle::GetFont(EOstraFont::Caption))
	                                           .ColorAndOpacity(OstraColors::TextMuted)] +
	    SHorizontalBox::Slot().AutoWidth().VAlign(
	        VAlign_Center)[SNew(STextBlock).Text(Title).Font(TitleFont).ColorAndOpacity(TitleColor)] +
	    SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(10, 0, 0, 0))[OrNull(TrailingWidget)];

	// The button has no border and zero content padding, so the inner border gives the whole look
	// and the entire strip is clickable. MakeFlowRow lets the right-hand piece drop below the
	// title when the header is narrow.
	return SNew(SButton)
	    .ButtonStyle(&GetNoBorderButtonStyle())
	    .ContentPadding(FMargin(0, 0, 0, 0))
	    .Cursor(EMouseCursor::Hand)
	    .OnClicked_Lambda(
	        [OnToggle]()
	        {
		        // The arrow changes on the next paint through IsExpanded; nothing here updates it.
		        OnToggle();
		        return FReply::Handled();
	        })[SNew(SBorder)
	               .BorderImage(GetWhiteBrush())
	               .BorderBackgroundColor(BackgroundColor)
	               .Padding(FMargin(20, 10, 20, 10))[MakeFlowRow(Left, OrNull(RightWidget))]];
}

// The label keeps a 12-unit gap before the chip, and both are vertically centred on the same row.
TSharedRef<SWidget> OstraStyle::MakeSectionLabelWithChip(const FText& Label, const TAttribute<FText>& ChipText)
{
	return SNew(SHorizontalBox) +
	       SHorizontalBox::Slot()
	           .AutoWidth()
	           .VAlign(VAlign_Center)
	           .Padding(FMargin(0, 0, 12, 0))[SNew(STextBlock)
	                                              .Text(Label)
	                                              .Font(OstraStyle::GetFont(EOstraFont::SectionTitle))
	                                              .ColorAndOpacity(OstraColors::SectionTitle)] +
	       SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[MakeChip(ChipText)];
}

// The titles sit in a fill slot and shrink to fit, so long titles scale down instead of pushing
// the status text out. The status keeps its natural width at the right.
TSharedRef<SWidget> OstraStyle::MakeContextHeader(const FText& FirstTitle, const FText& SecondTitle,
                                                  const TAttribute<FText>& Status)
{
	const TSharedRef<SWidget> Titles =
	    SNew(SHorizontalBox) +
	    SHorizontalBox::Slot()
	        .AutoWidth()
	        .VAlign(VAlign_Center)
	        .Padding(FMargin(0, 0, 6, 0))[SNew(STextBlock)
	                                          .Text(FirstTitle)
	                                          .Font(GetContextTitleFont())
	                                          .ColorAndOpacity(OstraColors::TextBright)] +
	    SHorizontalBox::Slot()
	        .AutoWidth()
	        .VAlign(VAlign_Center)
	        .Padding(FMargin(0, 0, 6, 0))[SNew(STextBlock)
	                                          .Text(FText::FromString(TEXT("\u00B7")))
	                                          .Font(OstraStyle::GetFont(EOstraFont::Title))
	                                          .ColorAndOpacity(OstraColors::Separator)] +
	    SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(STextBlock)
	                                                                 .Text(SecondTitle)
	                                                                 .Font(OstraStyle::GetFont(EOstraFont::Title))
	                                                                 .ColorAndOpacity(OstraColors::TextBright)];

	// The titles row is wrapped in MakeShrinkToFit only after it has been built. Its slot's
	// FillWidth(1) then bounds the width it may scale into.
	return SNew(SBorder)
	    .BorderImage(GetWhiteBrush())
	    .BorderBackgroundColor(OstraColors::HeaderBackground)
	    .Padding(FMargin(20, 14, 20, 14))[SNew(SHorizontalBox) +
	                                      SHorizontalBox::Slot()
	                                          .FillWidth(1.0f)
	                                          .VAlign(VAlign_Center)
	                                          .Padding(FMargin(0, 0, 12, 0))[MakeShrinkToFit(Titles)] +
	                                      SHorizontalBox::Slot().AutoWidth().VAlign(
	                                          VAlign_Center)[SNew(STextBlock)
	                                                             .Text(Status)
	                                                             .Font(OstraStyle::GetFont(EOstraFont::Detail))
	                                                             .ColorAndOpacity(OstraColors::TextMuted)]];
}

// Footer buttons use white TileTitle text with 24-unit side padding. They always set IsEnabled, so
// they follow the caller's attribute; every other layout choice stays at its default.
TSharedRef<SWidget> OstraStyle::MakeFooterButton(const TAttribute<FText>& Label, const TAttribute<FSlateColor>& Color,
                                                 const TAttribute<bool>& IsEnabled, FOnClicked OnClicked, float Height)
{
	return MakeFilledButton({.Text = Label, .Font = GetFont(EOstraFont::TileTitle), .Color = FLinearColor::White},
	                        Color, OnClicked, Height, {.Padding = FMargin(24, 0, 24, 0), .IsEnabled = IsEnabled});
}

// The SButton fills whatever size the outer box gives it. The box always fixes the height and
// fixes the width only when Layout.Width is positive.
TSharedRef<SWidget> OstraStyle::MakeFilledButton(const FOstraTextLine& Label, const TAttribute<FSlateColor>& Fill,
                                                 FOnClicked OnClicked, float Height,
                                                 const FOstraFilledButtonLayout& Layout)
{
	const TSharedRef<SButton> Button = SNew(SButton)
	                                       .ButtonStyle(&GetFlatButtonStyle())
	                                       .ButtonColorAndOpacity(Fill)
	                                       .OnClicked(OnClicked)
	                                       .HAlign(HAlign_Center)
	                                       .VAlign(VAlign_Center)[MakeTextLineBlock(Label)];
	// Set only when asked, so an unset choice leaves the button exactly at its own default.
	if (Layout.Padding.IsSet())
	{
		Button->SetContentPadding(Layout.Padding.GetValue());
	}
	if (Layout.IsEnabled.IsSet())
	{
		Button->SetEnabled(Layout.IsEnabled);
	}
	// For example, Width 0 gives an unset FOptionalSize, so the button takes its content's width.
	// Width 120 pins it to 120 units.
	return SNew(SBox).HeightOverride(Height).WidthOverride(Layout.Width > 0.f ? FOptionalSize(Layout.Width)
	                                                                          : FOptionalSize())[Button];
}

// A null Layout.ButtonStyle falls back to the borderless style.
TSharedRef<SWidget> OstraStyle::MakeIconButton(const FSlateBrush* Icon, const TAttribute<FSlateColor>& IconColor,
                                               const TAttribute<FText>& ToolTip, FOnClicked OnClicked,
                                               const FOstraIconButtonLayout& Layout)
{
	const TSharedRef<SWidget> Image = SNew(SImage).Image(Icon).ColorAndOpacity(IconColor);
	// When IconSize is positive the image is boxed into an IconSize square; otherwise it keeps the
	// brush's own size.
	const TSharedRef<SButton> Button =
	    SNew(SButton)
	        .ButtonStyle(Layout.ButtonStyle ? Layout.ButtonStyle : &GetNoBorderButtonStyle())
	        .ToolTipText(ToolTip)
	        .OnClicked(
	            OnClicked)[Layout.IconSize > 0.f
	                           ? TSharedRef<SWidget>(
	                                 SNew(SBox).WidthOverride(Layout.IconSize).HeightOverride(Layout.IconSize)[Image])
	                           : Image];
	// Set only when asked, so an unset choice leaves the button exactly at its own default.
	if (Layout.Padding.IsSet())
	{
		Button->SetContentPadding(Layout.Padding.GetValue());
	}
	// The hand cursor is applied only on request; otherwise the button's default cursor is left
	// unchanged.
	if (Layout.bHandCursor)
	{
		Button->SetCursor(TOptional<EMouseCursor::Type>(EMouseCursor::Hand));
	}
	return Button;
}

// Gap is applied as top padding on the subtitle alone, so a Gap of 0 stacks the two lines
// directly.
TSharedRef<SWidget> OstraStyle::MakeTitleAndSubtitle(const FOstraTextLine& Title, const FOstraTextLine& Subtitle,
                                                     float Gap)
{
	return SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[MakeTextLineBlock(Title)] +
	       SVerticalBox::Slot().AutoHeight().Padding(FMargin(0, Gap, 0, 0))[MakeTextLineBlock(Subtitle)];
}

// An SBorder with no content still draws its fill, so the 1-unit height override yields a one-unit
// line across the full width.
TSharedRef<SWidget> OstraStyle::MakeDivider(const FLinearColor& Color)
{
	return SNew(SBox).HeightOverride(1.f)[SNew(SBorder).BorderImage(GetWhiteBrush()).BorderBackgroundColor(Color)];
}

// The wrap box measures against its allotted width. The left piece keeps its size plus a 12-unit
// gap, and the right piece fills the rest, right-aligned and shrunk to fit. When both cannot fit
// on one line, the right piece wraps below with a 6-unit vertical gap.
TSharedRef<SWidget> OstraStyle::MakeFlowRow(TSharedRef<SWidget> LeftWidget, TSharedRef<SWidget> RightWidget)
{
	return SNew(SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(0, 6)) +
	       SWrapBox::Slot().VAlign(VAlign_Center).Padding(FMargin(0, 0, 12, 0))[LeftWidget] +
	       SWrapBox::Slot()
	           .FillEmptySpace(true)
	           .HAlign(HAlign_Right)
	           .VAlign(VAlign_Center)[MakeShrinkToFit(RightWidget)];
}

// ScaleToFitX with DownOnly shrinks content that is wider than its slot but never enlarges
// narrower content, and keeps it left-aligned.
TSharedRef<SWidget> OstraStyle::MakeShrinkToFit(TSharedRef<SWidget> Content)
{
	return SNew(SScaleBox)
	    .Stretch(EStretch::ScaleToFitX)
	    .StretchDirection(EStretchDirection::DownOnly)
	    .HAlign(HAlign_Left)
	    .VAlign(VAlign_Center)[Content];
}

// The bar is 6 units thick, inset 2 from the top, right and bottom, and stretched over the full
// height on the right edge.
TSharedRef<SWidget> OstraStyle::MakeFloatingScrollBox(TSharedRef<SWidget> Content)
{
	// The bar is external so the scroll box reserves no width for it; the overlay lays it over the content.
	const TSharedRef<SScrollBar> ScrollBar = SNew(SScrollBar)
	                                             .Orientation(Orient_Vertical)
	                                             .Thickness(FVector2D(6, 6))
	                                             .Padding(FMargin(0, 2, 2, 2))
	                                             .Style(ScrollBarStyle());
	return SNew(SOverlay) +
	       SOverlay::Slot()[SNew(SScrollBox).ExternalScrollbar(ScrollBar) + SScrollBox::Slot()[Content]] +
	       SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Fill)[ScrollBar];
}
