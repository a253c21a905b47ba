/*
 * Defines the type names of the widget styles and their shared defaults. Each default is a
 * function-local static, built once on first call by a lambda where brushes need overriding, and
 * returned by reference for the whole process.
 */
#include "Styling/SlateTypes.h"
#include "Brushes/SlateNoResource.h"

// The defaults draw nothing: a widget given no style stays invisible rather than painting white.

const FName FButtonStyle::TypeName(TEXT("FButtonStyle"));
const FName FTableRowStyle::TypeName(TEXT("FTableRowStyle"));
const FName FTextBlockStyle::TypeName(TEXT("FTextBlockStyle"));
const FName FEditableTextBoxStyle::TypeName(TEXT("FEditableTextBoxStyle"));
const FName FScrollBarStyle::TypeName(TEXT("FScrollBarStyle"));

const FButtonStyle& FButtonStyle::GetDefault()
{
	static const FButtonStyle Default = []
	{
		FButtonStyle Style;
		Style.SetNormal(FSlateNoResource())
		    .SetHovered(FSlateNoResource())
		    .SetPressed(FSlateNoResource())
		    .SetDisabled(FSlateNoResource());
		return Style;
	}();
	return Default;
}

const FTableRowStyle& FTableRowStyle::GetDefault()
{
	static const FTableRowStyle Default = []
	{
		FTableRowStyle Style;
		// All eight row brushes, covering selection states and row backgrounds, are cleared in one
		// loop.
		for (FSlateBrush* Brush :
		     {&Style.ActiveBrush, &Style.ActiveHoveredBrush, &Style.InactiveBrush, &Style.InactiveHoveredBrush,
		      &Style.EvenRowBackgroundBrush, &Style.OddRowBackgroundBrush, &Style.EvenRowBackgroundHoveredBrush,
		      &Style.OddRowBackgroundHoveredBrush})
		{
			*Brush = FSlateNoResource();
		}
		return Style;
	}();
	return Default;
}

const FTextBlockStyle& FTextBlockStyle::GetDefault()
{
	// Only the text block style keeps its plain default construction with no brush overrides.
	static const FTextBlockStyle Default;
	return Default;
}

const FEditableTextBoxStyle& FEditableTextBoxStyle::GetDefault()
{
	static const FEditableTextBoxStyle Default = []
	{
		FEditableTextBoxStyle Style;
		// All four background states are cleared, so a text box given no style paints no
		// background in any state.
		Style.BackgroundImageNormal = FSlateNoResource();
		Style.BackgroundImageHovered = FSlateNoResource();
		Style.BackgroundImageFocused = FSlateNoResource();
		Style.BackgroundImageReadOnly = FSlateNoResource();
		return Style;
	}();
	return Default;
}

const FScrollBarStyle& FScrollBarStyle::GetDefault()
{
	static const FScrollBarStyle Default = []
	{
		FScrollBarStyle Style;
		// The background and all three thumb states are cleared, so a style-less scroll bar paints
		// no track and no thumb.
		Style.HorizontalBackgroundImage = FSlateNoResource();
		Style.VerticalBackgroundImage = FSlateNoResource();
		Style.NormalThumbImage = FSlateNoResource();
		Style.HoveredThumbImage = FSlateNoResource();
		Style.DraggedThumbImage = FSlateNoResource();
		return Style;
	}();
	return Default;
}
