/*
 * Single-line text field that keeps its own edit buffer (EditedText) beside an optional bound text
 * attribute. Key input changes the buffer through EditText, which reports each change to
 * OnTextChanged; Enter and every loss of focus report the buffer to OnTextCommitted. While the box
 * lacks keyboard focus, and again when focus arrives, a bound source overwrites the buffer, so
 * outside changes show until the user starts typing. The child slot holds one extra widget placed
 * against the right padding; it is added to the desired size and kept out of the text area when
 * painting. Painting draws a state-dependent background, then the clipped text or faded hint, then
 * an end-of-text caret.
 */
#include "Widgets/Input/SEditableTextBox.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Host/HostSlateFonts.h"
#include "Layout/LayoutUtils.h"
#include "Styling/AppStyle.h"

namespace
{
	/** The look used when the application style has no text box style: a recessed field with a light outline. */
	const FEditableTextBoxStyle& HostDefaultStyle()
	{
		// Built once on first call by the immediately invoked lambda; the function returns a
		// reference to this static, so a widget can keep a pointer to it for the program's
		// lifetime.
		static const FEditableTextBoxStyle Style = []
		{
			const FLinearColor Field(FColor(0x0F, 0x0F, 0x0F));
			FEditableTextBoxStyle Made;
			// The four state brushes share the fill and the 4-unit corner radius with a 1-unit
			// outline; only the outline colour tells the states apart.
			Made.BackgroundImageNormal = FSlateRoundedBoxBrush(Field, 4.f, FLinearColor(FColor(0x38, 0x38, 0x38)), 1.f);
			Made.BackgroundImageHovered =
			    FSlateRoundedBoxBrush(Field, 4.f, FLinearColor(FColor(0x57, 0x57, 0x57)), 1.f);
			Made.BackgroundImageFocused =
			    FSlateRoundedBoxBrush(Field, 4.f, FLinearColor(FColor(0x26, 0xBB, 0xFF)), 1.f);
			Made.BackgroundImageReadOnly =
			    FSlateRoundedBoxBrush(Field, 4.f, FLinearColor(FColor(0x26, 0x26, 0x26)), 1.f);
			// 6 units left and right, 4 top and bottom; the same margin drives desired size, text
			// origin and where the extra widget is placed.
			Made.Padding = FMargin(6, 4);
			Made.TextStyle.SetFont(FSlateFontInfo(FName(TEXT("Regular")), 10));
			Made.ForegroundColor = FLinearColor(FColor(0xC0, 0xC0, 0xC0));
			return Made;
		}();
		return Style;
	}

	const FName StyleName(TEXT("NormalEditableTextBox"));
} // namespace

SEditableTextBox::SEditableTextBox() = default;

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	// Resolution order: an explicit style argument, then the application style entry under
	// StyleName, then the built-in default. Only the pointer is stored, so an explicit style must
	// outlive the widget.
	Style = InArgs._Style ? InArgs._Style
	        : FAppStyle::Get().HasWidgetStyle<FEditableTextBoxStyle>(StyleName)
	            ? &FAppStyle::Get().GetWidgetStyle<FEditableTextBoxStyle>(StyleName)
	            : &HostDefaultStyle();
	BoundText = InArgs._Text;
	// An unset binding starts the buffer empty.
	EditedText = BoundText.Get(FText::GetEmpty()).ToString();
	HintText = InArgs._HintText;
	Font = InArgs._Font;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	IsReadOnly = InArgs._IsReadOnly;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	// An explicit foreground colour wins; otherwise the style's colour is wrapped as a constant
	// attribute.
	ForegroundColor =
	    InArgs._ForegroundColor.IsSet() ? InArgs._ForegroundColor : TAttribute<FSlateColor>(Style->ForegroundColor);
	ChildSlot.HAlign(HAlign_Right).VAlign(VAlign_Center);
}

// Const, yet it may refresh EditedText. While the box has focus the buffer is returned untouched,
// so typing is not overwritten by the bound source.
FText SEditableTextBox::GetText() const
{
	// A bound text shows its source until the user starts editing.
	if (BoundText.IsBound() && !HasKeyboardFocus())
	{
		// Get() with no default is only reached when IsBound() holds.
		EditedText = BoundText.Get().ToString();
	}
	return FText::FromString(EditedText);
}

// Replaces the binding and resets the buffer at once, even during editing; no change or commit
// delegate fires.
void SEditableTextBox::SetText(const TAttribute<FText>& InNewText)
{
	BoundText = InNewText;
	EditedText = BoundText.Get(FText::GetEmpty()).ToString();
}

FSlateFontInfo SEditableTextBox::GetFont() const
{
	// A set Font attribute overrides the style's font.
	return Font.IsSet() ? Font.Get() : Style->TextStyle.Font;
}

// Every edit path (typing, backspace, the search box's clear button) goes through here, so
// OnTextChanged sees each new full text.
void SEditableTextBox::EditText(const FString& NewText)
{
	EditedText = NewText;
	OnTextChanged.ExecuteIfBound(FText::FromString(EditedText));
}

FReply SEditableTextBox::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	// The press itself gives focus (input routing); handling it keeps it from reaching the panel below.
	return MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton ? FReply::Handled() : FReply::Unhandled();
}

FReply SEditableTextBox::OnKeyChar(const FGeometry&, const FCharacterEvent& InCharacterEvent)
{
	const TCHAR Character = InCharacterEvent.GetCharacter();
	// Read-only boxes leave the event unhandled so it can bubble to parents.
	if (IsReadOnly.Get(false))
	{
		return FReply::Unhandled();
	}
	// Backspace can arrive here as a character as well as in OnKeyDown; each path removes one
	// character from the end.
	if (Character == TEXT('\b'))
	{
		if (!EditedText.IsEmpty())
		{
			// Empty buffer: nothing is removed, but the key is still reported handled.
			EditText(EditedText.LeftChop(1));
		}
		return FReply::Handled();
	}
	// Control characters (Enter, Tab, Escape) arrive as key presses, not as text.
	if (Character < 0x20 || Character == 0x7F)
	{
		return FReply::Unhandled();
	}
	// There is no cursor position; text only grows or shrinks at its end.
	FString NewText = EditedText;
	NewText.AppendChar(Character);
	EditText(NewText);
	return FReply::Handled();
}

FReply SEditableTextBox::OnKeyDown(const FGeometry&, const FKeyEvent& InKeyEvent)
{
	// Enter commits without checking IsReadOnly and without giving up focus.
	if (InKeyEvent.GetKey() == EKeys::Enter)
	{
		OnTextCommitted.ExecuteIfBound(FText::FromString(EditedText), ETextCommit::OnEnter);
		return FReply::Handled();
	}
	// A read-only box skips this branch and returns unhandled.
	if (InKeyEvent.GetKey() == EKeys::BackSpace && !IsReadOnly.Get(false))
	{
		if (!EditedText.IsEmpty())
		{
			EditText(EditedText.LeftChop(1));
		}
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SEditableTextBox::OnFocusReceived(const FGeometry&, const FFocusEvent&)
{
	// Editing starts from what the box shows now.
	if (BoundText.IsBound())
	{
		EditedText = BoundText.Get().ToString();
	}
	return FReply::Handled();
}

void SEditableTextBox::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	// Focus cleared outright reports OnCleared; any other cause (click elsewhere, tab) reports
	// OnUserMovedFocus.
	const ETextCommit::Type Kind =
	    InFocusEvent.GetCause() == EFocusCause::Cleared ? ETextCommit::OnCleared : ETextCommit::OnUserMovedFocus;
	OnTextCommitted.ExecuteIfBound(FText::FromString(EditedText), Kind);
}

FCursorReply SEditableTextBox::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
	// A cursor chosen by the base class (for example a Cursor attribute) wins; otherwise the text
	// beam shows.
	const FCursorReply Own = SCompoundWidget::OnCursorQuery(MyGeometry, CursorEvent);
	return Own.IsEventHandled() ? Own : FCursorReply::Cursor(EMouseCursor::TextEditBeam);
}

FVector2D SEditableTextBox::ComputeDesiredSize(float) const
{
	const FSlateFontInfo FontInfo = GetFont();
	// GetText may first pull the bound source into the buffer.
	const FString Shown = GetText().IsEmpty() ? GetHintText().ToString() : GetText().ToString();
	const float TextWidth = float(FHostSlateFonts::Measure(Shown, FontInfo).X);
	const float LineHeight = FHostSlateFonts::GetLineHeight(FontInfo);
	const FVector2D Extra = ChildSlot.GetWidget()->GetDesiredSize();
	const FMargin& Padding = Style->Padding;
	return FVector2D(FMath::Max(TextWidth, MinDesiredWidth.Get(0.f)) + float(Extra.X) +
	                     Padding.GetTotalSpaceAlong<Orient_Horizontal>(),
	                 FMath::Max(LineHeight, float(Extra.Y)) + Padding.GetTotalSpaceAlong<Orient_Vertical>());
}

void SEditableTextBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const TSharedRef<SWidget>& Extra = ChildSlot.GetWidget();
	const EVisibility ExtraVisibility = Extra->GetVisibility();
	// The arrange filter may reject the extra widget's visibility, in which case it gets no
	// geometry.
	if (!ArrangedChildren.Accepts(ExtraVisibility))
	{
		return;
	}
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const FVector2D Desired = Extra->GetDesiredSize();
	const FMargin& Padding = Style->Padding;
	// Right-aligned against the right padding, centred vertically; both offsets floor at 0 when
	// the box is smaller than the widget.
	const float X = FMath::Max(0.f, float(Size.X) - Padding.Right - float(Desired.X));
	const float Y = FMath::Max(0.f, (float(Size.Y) - float(Desired.Y)) * 0.5f);
	ArrangedChildren.AddWidget(ExtraVisibility,
	                           FArrangedWidget(Extra, AllottedGeometry.MakeChild(FVector2D(X, Y), Desired)));
}

int32 SEditableTextBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry,
                                const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
                                int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	const bool bFocused = HasKeyboardFocus();
	// Priority: read-only, then focused, then hovered, then normal.
	const FSlateBrush* Background = IsReadOnly.Get(false) ? &Style->BackgroundImageReadOnly
	                                : bFocused            ? &Style->BackgroundImageFocused
	                                : IsHovered()         ? &Style->BackgroundImageHovered
	                                                      : &Style->BackgroundImageNormal;
	const ESlateDrawEffect Effect = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId, AllottedGeometry.ToPaintGeometry(), Background, Effect,
	                           InWidgetStyle.GetColorAndOpacityTint() *
	                               Style->BackgroundColor.GetColor(InWidgetStyle.GetForegroundColor()));

	const FSlateFontInfo FontInfo = GetFont();
	const FMargin& Padding = Style->Padding;
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	const float LineHeight = FHostSlateFonts::GetLineHeight(FontInfo);
	// A hidden or collapsed extra widget gives its width back to the text.
	const float ExtraWidth =
	    ChildSlot.GetWidget()->GetVisibility().IsVisible() ? float(ChildSlot.GetWidget()->GetDesiredSize().X) : 0.f;
	// Text is centred vertically: height 24 and line height 14 put the top at 5.
	const FVector2D TextOrigin(Padding.Left, FMath::Max(0.f, (float(Size.Y) - LineHeight) * 0.5f));
	// Example: width 200, padding 6+6, extra 20 leaves 168 units for text.
	const FVector2D TextArea(FMath::Max(0.f, float(Size.X) - Padding.Left - Padding.Right - ExtraWidth), LineHeight);

	FLinearColor TextColor =
	    ForegroundColor.Get().GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
	const FString Text = GetText().ToString();
	const bool bShowHint = Text.IsEmpty();
	// Alpha is halved once even when both conditions hold.
	if (bShowHint || !bEnabled)
	{
		// The hint and disabled text are drawn faded.
		TextColor.A *= 0.5f;
	}
	// Clipping to the text area keeps long text out of the padding and off the extra widget;
	// PopClip below must pair with this push.
	OutDrawElements.PushClip(FSlateRect(AllottedGeometry.LocalToAbsolute(TextOrigin),
	                                    AllottedGeometry.LocalToAbsolute(TextOrigin + TextArea)));
	const FString Shown = bShowHint ? GetHintText().ToString() : Text;
	const float TextWidth = float(FHostSlateFonts::Measure(Shown, FontInfo).X);
	// Drawn one layer above the background box.
	FSlateDrawElement::MakeText(OutDrawElements, LayerId + 1,
	                            AllottedGeometry.ToPaintGeometry(FVector2D(TextWidth, LineHeight), TextOrigin), Shown,
	                            FontInfo, Effect, TextColor);
	if (bFocused && !IsReadOnly.Get(false))
	{
		// The caret sits after the last character.
		static const FSlateBrush Caret;
		// The caret sits at the start while the hint shows; otherwise after the text, capped one
		// unit inside the clip so it stays visible when text overflows.
		const float CaretX = TextOrigin.X + (bShowHint ? 0.f : FMath::Min(TextWidth, float(TextArea.X) - 1.f));
		FSlateDrawElement::MakeBox(
		    OutDrawElements, LayerId + 1,
		    AllottedGeometry.ToPaintGeometry(FVector2D(1, LineHeight), FVector2D(CaretX, TextOrigin.Y)), &Caret,
		    ESlateDrawEffect::None, TextColor.CopyWithNewOpacity(1.f));
	}
	OutDrawElements.PopClip();
	// Children, including the extra widget, paint from the text layer upward.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
	                                bParentEnabled);
}
