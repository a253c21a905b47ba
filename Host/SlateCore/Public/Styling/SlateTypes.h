/*
 * Defines the style structures for buttons, table rows, text blocks, editable text boxes and
 * scroll bars. Each one derives from FSlateWidgetStyle through HOST_SLATE_WIDGET_STYLE, so a style
 * set can store it, copy it and look it up by type name. The fields are public with defaults, and
 * each Set method assigns one field and returns the style itself, so setters chain on a temporary
 * before the result is handed to a style set. Every colour that has a default follows the
 * inherited foreground, except the text box background, which starts as white.
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateWidgetStyle.h"

/** A sound a widget plays; Host plays none and only keeps the name. */
struct FSlateSound
{
	/* Only the name is kept; the code here has nothing that loads or plays it. */
	FName ResourceName;
};

/** The look of a button in its four states. */
struct FButtonStyle : public FSlateWidgetStyle
{
	/* Adds the static TypeName, the GetTypeName and Clone overrides and the GetDefault
	   declaration; Clone copies every field below, brushes and sounds included. */
	HOST_SLATE_WIDGET_STYLE(FButtonStyle)

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FSlateBrush Disabled;
	/* UseForeground makes GetColor return whatever foreground colour is passed in, so the button's
	   content follows its parent until a colour is given outright. */
	FSlateColor NormalForeground = FSlateColor::UseForeground();
	FSlateColor HoveredForeground = FSlateColor::UseForeground();
	FSlateColor PressedForeground = FSlateColor::UseForeground();
	FSlateColor DisabledForeground = FSlateColor::UseForeground();
	FMargin NormalPadding;
	FMargin PressedPadding;
	FSlateSound PressedSlateSound;
	FSlateSound HoveredSlateSound;

	/* Each setter returns *this, so FButtonStyle().SetNormal(A).SetHovered(B) gives one style with
	   both brushes set. */
	FButtonStyle& SetNormal(const FSlateBrush& B)
	{
		Normal = B;
		return *this;
	}
	FButtonStyle& SetHovered(const FSlateBrush& B)
	{
		Hovered = B;
		return *this;
	}
	FButtonStyle& SetPressed(const FSlateBrush& B)
	{
		Pressed = B;
		return *this;
	}
	FButtonStyle& SetDisabled(const FSlateBrush& B)
	{
		Disabled = B;
		return *this;
	}
	FButtonStyle& SetNormalForeground(const FSlateColor& C)
	{
		NormalForeground = C;
		return *this;
	}
	FButtonStyle& SetHoveredForeground(const FSlateColor& C)
	{
		HoveredForeground = C;
		return *this;
	}
	FButtonStyle& SetPressedForeground(const FSlateColor& C)
	{
		PressedForeground = C;
		return *this;
	}
	FButtonStyle& SetDisabledForeground(const FSlateColor& C)
	{
		DisabledForeground = C;
		return *this;
	}
	FButtonStyle& SetNormalPadding(const FMargin& M)
	{
		NormalPadding = M;
		return *this;
	}
	FButtonStyle& SetPressedPadding(const FMargin& M)
	{
		PressedPadding = M;
		return *this;
	}
	FButtonStyle& SetPressedSound(const FSlateSound& S)
	{
		PressedSlateSound = S;
		return *this;
	}
	FButtonStyle& SetHoveredSound(const FSlateSound& S)
	{
		HoveredSlateSound = S;
		return *this;
	}
};

/** The backgrounds of a list row: selection (active or not, hovered or not) and even/odd rows. */
struct FTableRowStyle : public FSlateWidgetStyle
{
	HOST_SLATE_WIDGET_STYLE(FTableRowStyle)

	FSlateBrush ActiveBrush;
	FSlateBrush ActiveHoveredBrush;
	FSlateBrush InactiveBrush;
	FSlateBrush InactiveHoveredBrush;
	FSlateBrush EvenRowBackgroundBrush;
	FSlateBrush OddRowBackgroundBrush;
	FSlateBrush EvenRowBackgroundHoveredBrush;
	FSlateBrush OddRowBackgroundHoveredBrush;
	/* The two text colours have no setters and are assigned directly; both follow the inherited
	   foreground by default. */
	FSlateColor TextColor = FSlateColor::UseForeground();
	FSlateColor SelectedTextColor = FSlateColor::UseForeground();

	FTableRowStyle& SetActiveBrush(const FSlateBrush& B)
	{
		ActiveBrush = B;
		return *this;
	}
	FTableRowStyle& SetActiveHoveredBrush(const FSlateBrush& B)
	{
		ActiveHoveredBrush = B;
		return *this;
	}
	FTableRowStyle& SetInactiveBrush(const FSlateBrush& B)
	{
		InactiveBrush = B;
		return *this;
	}
	FTableRowStyle& SetInactiveHoveredBrush(const FSlateBrush& B)
	{
		InactiveHoveredBrush = B;
		return *this;
	}
	FTableRowStyle& SetEvenRowBackgroundBrush(const FSlateBrush& B)
	{
		EvenRowBackgroundBrush = B;
		return *this;
	}
	FTableRowStyle& SetOddRowBackgroundBrush(const FSlateBrush& B)
	{
		OddRowBackgroundBrush = B;
		return *this;
	}
	FTableRowStyle& SetEvenRowBackgroundHoveredBrush(const FSlateBrush& B)
	{
		EvenRowBackgroundHoveredBrush = B;
		return *this;
	}
	FTableRowStyle& SetOddRowBackgroundHoveredBrush(const FSlateBrush& B)
	{
		OddRowBackgroundHoveredBrush = B;
		return *this;
	}
};

/** Font and colour of a text block. */
struct FTextBlockStyle : public FSlateWidgetStyle
{
	HOST_SLATE_WIDGET_STYLE(FTextBlockStyle)

	FSlateFontInfo Font;
	/* Starts out following the inherited foreground, so a text style that is never given a colour
	   takes its parent's colour. */
	FSlateColor ColorAndOpacity = FSlateColor::UseForeground();

	FTextBlockStyle& SetFont(const FSlateFontInfo& F)
	{
		Font = F;
		return *this;
	}
	FTextBlockStyle& SetColorAndOpacity(const FSlateColor& C)
	{
		ColorAndOpacity = C;
		return *this;
	}
};

/** The look of an editable text box. */
struct FEditableTextBoxStyle : public FSlateWidgetStyle
{
	HOST_SLATE_WIDGET_STYLE(FEditableTextBoxStyle)

	FSlateBrush BackgroundImageNormal;
	FSlateBrush BackgroundImageHovered;
	FSlateBrush BackgroundImageFocused;
	FSlateBrush BackgroundImageReadOnly;
	FMargin Padding = FMargin(4, 2);
	/* The text style is held by value, so cloning a text box style also copies its font and text
	   colour. */
	FTextBlockStyle TextStyle;
	FSlateColor ForegroundColor = FSlateColor::UseForeground();
	/* Unlike ForegroundColor, this is a specified colour (white) and does not follow the inherited
	   foreground. */
	FSlateColor BackgroundColor = FLinearColor::White;
};

/** The look of a scroll bar: track and thumb brushes, and its thickness. */
struct FScrollBarStyle : public FSlateWidgetStyle
{
	HOST_SLATE_WIDGET_STYLE(FScrollBarStyle)

	FSlateBrush HorizontalBackgroundImage;
	FSlateBrush VerticalBackgroundImage;
	FSlateBrush NormalThumbImage;
	FSlateBrush HoveredThumbImage;
	FSlateBrush DraggedThumbImage;
	/* 8 unless SetThickness changes it; nothing here limits the value to be positive. */
	float Thickness = 8.f;

	FScrollBarStyle& SetNormalThumbImage(const FSlateBrush& B)
	{
		NormalThumbImage = B;
		return *this;
	}
	FScrollBarStyle& SetHoveredThumbImage(const FSlateBrush& B)
	{
		HoveredThumbImage = B;
		return *this;
	}
	FScrollBarStyle& SetDraggedThumbImage(const FSlateBrush& B)
	{
		DraggedThumbImage = B;
		return *this;
	}
	FScrollBarStyle& SetThickness(float T)
	{
		Thickness = T;
		return *this;
	}
};
