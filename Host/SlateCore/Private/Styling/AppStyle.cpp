/*
 * Builds the single dark style set that FAppStyle::Get and FCoreStyle::Get both return. It holds
 * colour brushes, 16-pixel icon brushes read from PNG files in the icon directory, widget styles
 * for buttons, table rows, scroll bars and text, and a few named colours. AppStyleSet creates the
 * set on first use, registers it with FSlateStyleRegistry under the name "CoreStyle" and never
 * frees it, so brush pointers handed out stay valid for the process.
 */
#include "Styling/AppStyle.h"
#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateNoResource.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Misc/Paths.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/SlateTypes.h"

namespace
{
	// Host's dark theme: its own greys, not a copy of any shipped theme.
	const FLinearColor Panel = FLinearColor(FColor(0x2F, 0x2F, 0x2F));
	// Hover is reused for hovered buttons, inactive row selection and the resting scroll thumb.
	const FLinearColor Dropdown = FLinearColor(FColor(0x38, 0x38, 0x38));
	const FLinearColor Hover = FLinearColor(FColor(0x57, 0x57, 0x57));
	const FLinearColor Recessed = FLinearColor(FColor(0x1A, 0x1A, 0x1A));
	const FLinearColor Foreground = FLinearColor(FColor(0xC0, 0xC0, 0xC0));
	const FLinearColor ForegroundHover = FLinearColor(FColor(0xFF, 0xFF, 0xFF));
	const FLinearColor ForegroundDisabled = FLinearColor(FColor(0x6F, 0x6F, 0x6F));
	const FLinearColor Select = FLinearColor(FColor(0x26, 0xBB, 0xFF));

	// Host's icon artwork (white glyphs that widgets tint), drawn by Tools/Art/make_host_icons.py.
	// An icon whose file cannot be read keeps its size and draws nothing.
	FString IconDir()
	{
		// The icon directory is fixed at build time by HOST_SLATE_ICON_DIR and converted from
		// UTF-8.
		return UTF8_TO_TCHAR(HOST_SLATE_ICON_DIR);
	}

	void AddIcon(FSlateStyleSet& Style, const TCHAR* Name, const TCHAR* File, float Size)
	{
		// The file path is the icon directory joined with File plus ".png", and Size sets both
		// width and height.
		Style.Set(Name, new FSlateImageBrush(IconDir() / File + TEXT(".png"), FVector2D(Size, Size)));
	}

	FSlateStyleSet* CreateAppStyle()
	{
		// This name is the key that FSlateIcon and other registry lookups must use.
		FSlateStyleSet* Style = new FSlateStyleSet(TEXT("CoreStyle"));
		Style->Set(TEXT("WhiteBrush"), new FSlateColorBrush(FLinearColor::White));
		Style->Set(TEXT("BlackBrush"), new FSlateColorBrush(FLinearColor::Black));
		Style->Set(TEXT("NoBorder"), new FSlateNoResource());
		Style->Set(TEXT("NoBrush"), new FSlateNoResource());
		Style->Set(TEXT("Border"), new FSlateColorBrush(Panel));
		Style->Set(TEXT("ToolPanel.GroupBorder"), new FSlateColorBrush(Panel));
		Style->Set(TEXT("Brushes.Panel"), new FSlateColorBrush(Panel));
		Style->Set(TEXT("Brushes.Recessed"), new FSlateColorBrush(Recessed));
		const struct
		{
			const TCHAR* Name;
			const TCHAR* File;
		} Icons[] = {
		    {TEXT("Icons.Visible"), TEXT("Visible")},
		    {TEXT("Icons.Hidden"), TEXT("Hidden")},
		    {TEXT("Icons.Refresh"), TEXT("Refresh")},
		    {TEXT("Icons.Find"), TEXT("Find")},
		    {TEXT("Icons.Search"), TEXT("Find")},
		    {TEXT("Icons.Delete"), TEXT("Delete")},
		    {TEXT("Icons.Plus"), TEXT("Plus")},
		    {TEXT("Icons.Edit"), TEXT("Edit")},
		    {TEXT("Cross"), TEXT("Cross")},
		    {TEXT("TreeArrow_Expanded"), TEXT("TreeArrowExpanded")},
		    {TEXT("TreeArrow_Collapsed"), TEXT("TreeArrowCollapsed")},
		    {TEXT("Level.VisibleIcon16x"), TEXT("Visible")},
		    {TEXT("DeviceDetails.PowerOn"), TEXT("PowerOn")},
		};
		// Several names share one file, such as Icons.Search with Find and Level.VisibleIcon16x
		// with Visible, so each name gets its own brush for the same artwork.
		for (const auto& Icon : Icons)
		{
			AddIcon(*Style, Icon.Name, Icon.File, 16);
		}

		FButtonStyle Button;
		// Every state shares the same 4 px radius and a 1 px outline in Recessed, so only the fill
		// changes between states.
		Button.SetNormal(FSlateRoundedBoxBrush(Dropdown, 4.f, Recessed, 1.f))
		    .SetHovered(FSlateRoundedBoxBrush(Hover, 4.f, Recessed, 1.f))
		    .SetPressed(FSlateRoundedBoxBrush(Recessed, 4.f, Recessed, 1.f))
		    .SetDisabled(FSlateRoundedBoxBrush(FLinearColor(FColor(0x26, 0x26, 0x26)), 4.f, Recessed, 1.f))
		    .SetNormalForeground(Foreground)
		    .SetHoveredForeground(ForegroundHover)
		    .SetPressedForeground(ForegroundHover)
		    .SetDisabledForeground(ForegroundDisabled)
		    .SetNormalPadding(FMargin(8, 2, 8, 2))
		    .SetPressedPadding(FMargin(8, 3, 8, 1));
		// Padding is top 2, bottom 2 at rest and top 3, bottom 1 when pressed, so the content
		// drops 1 px while the total height stays the same.
		Style->Set(TEXT("Button"), Button);

		FButtonStyle NoBorder;
		NoBorder.SetNormal(FSlateNoResource())
		    .SetHovered(FSlateNoResource())
		    .SetPressed(FSlateNoResource())
		    .SetDisabled(FSlateNoResource());
		Style->Set(TEXT("NoBorder"), NoBorder);

		FButtonStyle SimpleButton;
		// Unlike Button, this style draws nothing at rest and shows a fill only on hover and
		// press.
		SimpleButton.SetNormal(FSlateNoResource())
		    .SetHovered(FSlateRoundedBoxBrush(Dropdown, 4.f))
		    .SetPressed(FSlateRoundedBoxBrush(Recessed, 4.f))
		    .SetDisabled(FSlateNoResource())
		    .SetNormalPadding(FMargin(4, 2))
		    .SetPressedPadding(FMargin(4, 3, 4, 1));
		Style->Set(TEXT("SimpleButton"), SimpleButton);

		FTableRowStyle Row;
		// Selected rows use Select while focused and Hover otherwise. Row backgrounds are empty
		// except on hover, so rows show no alternating stripes.
		Row.SetActiveBrush(FSlateColorBrush(Select))
		    .SetActiveHoveredBrush(FSlateColorBrush(Select))
		    .SetInactiveBrush(FSlateColorBrush(Hover))
		    .SetInactiveHoveredBrush(FSlateColorBrush(Hover))
		    .SetEvenRowBackgroundBrush(FSlateNoResource())
		    .SetOddRowBackgroundBrush(FSlateNoResource())
		    .SetEvenRowBackgroundHoveredBrush(FSlateColorBrush(Dropdown))
		    .SetOddRowBackgroundHoveredBrush(FSlateColorBrush(Dropdown));
		Style->Set(TEXT("TableView.Row"), Row);

		FScrollBarStyle ScrollBar;
		ScrollBar.HorizontalBackgroundImage = FSlateNoResource();
		ScrollBar.VerticalBackgroundImage = FSlateNoResource();
		ScrollBar.SetNormalThumbImage(FSlateRoundedBoxBrush(Hover, 4.f))
		    .SetHoveredThumbImage(FSlateRoundedBoxBrush(FLinearColor(FColor(0x80, 0x80, 0x80)), 4.f))
		    .SetDraggedThumbImage(FSlateRoundedBoxBrush(FLinearColor(FColor(0x9A, 0x9A, 0x9A)), 4.f))
		    .SetThickness(8.f);
		// Both spellings are registered so that either key finds the same style.
		Style->Set(TEXT("Scrollbar"), ScrollBar);
		Style->Set(TEXT("ScrollBar"), ScrollBar);

		FTextBlockStyle NormalText;
		// FCoreStyle::GetDefaultFontStyle only builds font info, so calling it here does not
		// re-enter AppStyleSet.
		NormalText.SetFont(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10))
		    .SetColorAndOpacity(FSlateColor::UseForeground());
		Style->Set(TEXT("NormalText"), NormalText);
		Style->Set(TEXT("NormalFont"), FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 10));
		Style->Set(TEXT("Colors.Foreground"), Foreground);
		Style->Set(TEXT("Colors.Panel"), Panel);
		Style->Set(TEXT("Colors.Select"), Select);
		return Style;
	}

	const FSlateStyleSet& AppStyleSet()
	{
		// Made on first use and kept for the process: widgets hold pointers to its brushes.
		static const FSlateStyleSet* Style = []
		{
			FSlateStyleSet* Created = CreateAppStyle();
			// If a set named "CoreStyle" is already registered, the registry logs an error and
			// keeps the old one, yet this set is still returned by Get.
			FSlateStyleRegistry::RegisterSlateStyle(*Created);
			return Created;
		}();
		return *Style;
	}
} // namespace

const ISlateStyle& FAppStyle::Get()
{
	// FAppStyle::Get and FCoreStyle::Get return the same object.
	return AppStyleSet();
}

const FName FAppStyle::GetAppStyleSetName()
{
	return AppStyleSet().GetStyleSetName();
}

const ISlateStyle& FCoreStyle::Get()
{
	return AppStyleSet();
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceFontName, float InSize)
{
	// The size is passed through unchanged; no style lookup takes place.
	return FSlateFontInfo(InTypefaceFontName, InSize);
}
