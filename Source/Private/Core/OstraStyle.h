// The plug-in's style set, its shared fonts and widget styles, and the builders of the panels' recurring pieces.

#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Layout/Margin.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Misc/Optional.h"
#include "Styling/SlateColor.h"
#include "Templates/Function.h"

class ISlateStyle;
class SWidget;
struct FButtonStyle;
struct FSlateBrush;
struct FTableRowStyle;

/**
 * The roles of the plug-in's type ramp. Each names one font of the default family; the style set registers
 * them as "Ostra.Font.<Role>".
 */
enum class EOstraFont : uint8
{
	Caption,      // Regular 8: footnotes, small badges and expand indicators.
	CaptionBold,  // Bold 8: small emphasised badges.
	Detail,       // Regular 9: hints, statuses and secondary lines.
	Label,        // Bold 9: chips and small labels.
	Body,         // Regular 10: body text and small buttons.
	SectionTitle, // Bold 10: section titles and button labels.
	Field,        // Regular 11: fields, list rows and prompts.
	TileTitle,    // Bold 11: the titles of tiles.
	Subtitle,     // Regular 12: subtitles, row names and large glyphs.
	Title,        // Bold 12: titles of headers, cards and conversations.
	Heading,      // Bold 16: the largest labels.
	Glyph,        // Regular 18: large navigation glyphs.
};

/** What a line of text does when it is longer than its slot. */
enum class EOstraTextFit : uint8
{
	Clip,     // Cut off at the slot's edge.
	Ellipsis, // Cut off with an ellipsis.
	Wrap,     // Wrapped onto more lines at the slot's width.
};

/** One line of text for the builders: what it says and how it looks. */
struct FOstraTextLine
{
	TAttribute<FText> Text;
	FSlateFontInfo Font;
	TAttribute<FSlateColor> Color;
	EOstraTextFit Fit = EOstraTextFit::Clip;
	/** Left unset, the line is always shown. */
	TAttribute<EVisibility> Visibility;
};

/** How an icon button is drawn; the defaults give a borderless button around the icon at its own size. */
struct FOstraIconButtonLayout
{
	/** The side of the square the icon is drawn in; zero draws it at the brush's own size. */
	float IconSize = 0.f;
	/** The space between the button's edge and the icon; left unset, the button's own default. */
	TOptional<FMargin> Padding;
	/** The button's style; left null, the borderless one. */
	const FButtonStyle* ButtonStyle = nullptr;
	/** Shows a hand over the button, for buttons that stand alone rather than in a row of controls. */
	bool bHandCursor = false;
};

/** How a filled button is laid out; the defaults give a button as wide as its slot or label, always enabled. */
struct FOstraFilledButtonLayout
{
	/** The button's fixed width; zero leaves it to the slot and the label. */
	float Width = 0.f;
	/** The space between the button's edge and its label; left unset, the button's own default. */
	TOptional<FMargin> Padding;
	/** Whether the button takes clicks; left unset, always. */
	TAttribute<bool> IsEnabled;
};

/** The plug-in's own style set ("OstraPluginStyle"), its shared fonts and widget styles, and its widget builders. */
namespace OstraStyle
{
	/** Builds and registers the style set; a set registered before is removed first. */
	void Initialize();
	/** Unregisters and releases the style set; does nothing when none exists. */
	void Shutdown();
	/** The registered style set; valid only between Initialize and Shutdown. */
	const ISlateStyle& Get();
	/** The name the style set is registered under, usable at any time. */
	FName GetStyleSetName();

	/** A new font description for a role of the type ramp; usable before Initialize. */
	FSlateFontInfo GetFont(EOstraFont Role);
	/** A new font description for chips: bold, 9. */
	FSlateFontInfo GetChipFont();
	/** A new font description for the titles of a context header: bold, 12. */
	FSlateFontInfo GetContextTitleFont();

	/** The application's borderless button style: a button that shows only its content. */
	const FButtonStyle& GetNoBorderButtonStyle();
	/** The application's button style with plain white faces, so a button shows exactly its colour. */
	const FButtonStyle& GetFlatButtonStyle();
	/** The application's button style, transparent at rest and faintly lit when hovered or pressed. */
	const FButtonStyle& GetGalleryCellButtonStyle();
	/** The application's row style with no selection, hover or alternating background. */
	const FTableRowStyle& GetTransparentRowStyle();
	/** The application's plain white brush, which a border tints to its background colour to fill with it. */
	const FSlateBrush* GetWhiteBrush();

	/** Content inside a one-unit frame of BorderColor, over FillColor, with Padding around it. */
	TSharedRef<SWidget> MakeCard(TSharedRef<SWidget> Content, const FMargin& Padding, const FLinearColor& BorderColor,
	                             const FLinearColor& FillColor);
	/** A small label on the accent's dark fill. */
	TSharedRef<SWidget> MakeChip(const TAttribute<FText>& Text);
	/** A band with a title. */
	TSharedRef<SWidget> MakeSectionHeader(const FText& Title, const FSlateFontInfo& Font,
	                                      const FLinearColor& BackgroundColor, const FLinearColor& TextColor);
	/**
	 * A band that toggles its section when clicked: an expand indicator read from IsExpanded, the title, an
	 * optional trailing widget, and an optional widget at the right end. The owner keeps the expanded state.
	 */
	TSharedRef<SWidget> MakeCollapsibleSectionHeader(const FText& Title, const FSlateFontInfo& TitleFont,
	                                                 TFunction<bool()> IsExpanded, TFunction<void()> OnToggle,
	                                                 TSharedPtr<SWidget> TrailingWidget,
	                                                 TSharedPtr<SWidget> RightWidget,
	                                                 const FLinearColor& BackgroundColor,
	                                                 const FLinearColor& TitleColor);
	/** A bold label followed by a chip. */
	TSharedRef<SWidget> MakeSectionLabelWithChip(const FText& Label, const TAttribute<FText>& ChipText);
	/** The band at the top of a tab: "first · second" on the left, shrinking when narrow, and a status on the right. */
	TSharedRef<SWidget> MakeContextHeader(const FText& FirstTitle, const FText& SecondTitle,
	                                      const TAttribute<FText>& Status);
	/** A coloured action button of a fixed height with a centred bold label. */
	TSharedRef<SWidget> MakeFooterButton(const TAttribute<FText>& Label, const TAttribute<FSlateColor>& Color,
	                                     const TAttribute<bool>& IsEnabled, FOnClicked OnClicked, float Height);
	/** A button of a fixed height whose face is exactly Fill, with Label centred on it. */
	TSharedRef<SWidget> MakeFilledButton(const FOstraTextLine& Label, const TAttribute<FSlateColor>& Fill,
	                                     FOnClicked OnClicked, float Height,
	                                     const FOstraFilledButtonLayout& Layout = FOstraFilledButtonLayout());
	/** An icon that acts as a button, with a tooltip; borderless unless Layout names another style. */
	TSharedRef<SWidget> MakeIconButton(const FSlateBrush* Icon, const TAttribute<FSlateColor>& IconColor,
	                                   const TAttribute<FText>& ToolTip, FOnClicked OnClicked,
	                                   const FOstraIconButtonLayout& Layout = FOstraIconButtonLayout());
	/** A title over a subtitle, Gap units apart, each at its natural height. */
	TSharedRef<SWidget> MakeTitleAndSubtitle(const FOstraTextLine& Title, const FOstraTextLine& Subtitle, float Gap);
	/** A horizontal line one unit high across its slot. */
	TSharedRef<SWidget> MakeDivider(const FLinearColor& Color);
	/** Two parts on one line when they fit, the right one at the right end; otherwise the right one on a line below. */
	TSharedRef<SWidget> MakeFlowRow(TSharedRef<SWidget> LeftWidget, TSharedRef<SWidget> RightWidget);
	/** Content at its natural size, scaled down uniformly when it is wider than its slot; never enlarged. */
	TSharedRef<SWidget> MakeShrinkToFit(TSharedRef<SWidget> Content);
	/** A vertical scroll box whose thin bar floats over the right edge of the content. */
	TSharedRef<SWidget> MakeFloatingScrollBox(TSharedRef<SWidget> Content);
} // namespace OstraStyle
