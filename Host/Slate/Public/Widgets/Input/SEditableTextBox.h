#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A one-line text field over the style's background. A click gives it keyboard focus; typed
 * characters are appended (Backspace removes the last one) and each edit calls OnTextChanged.
 * Enter commits the text as OnEnter; losing focus commits it as OnUserMovedFocus, or as OnCleared
 * when focus was cleared. The hint shows while the text is empty. Its child slot holds optional
 * extra content at the right end (the search box's clear button).
 */
class SEditableTextBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableTextBox) : _Style(nullptr), _MinDesiredWidth(0.f), _IsReadOnly(false) {}
	SLATE_STYLE_ARGUMENT(FEditableTextBoxStyle, Style)
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_ATTRIBUTE(FText, HintText)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
	SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_ATTRIBUTE(bool, IsReadOnly)
	SLATE_EVENT(FOnTextChanged, OnTextChanged)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SEditableTextBox();
	void Construct(const FArguments& InArgs);

	/** The text now: what was typed, or the bound Text while the box is not being edited. */
	FText GetText() const;
	/** Replaces the text (a fixed value or a binding); calls no event. */
	void SetText(const TAttribute<FText>& InNewText);
	/** The hint now (re-read from its binding). */
	FText GetHintText() const { return HintText.Get(FText::GetEmpty()); }
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	/** The font now: the Font argument, else the style's. */
	FSlateFontInfo GetFont() const;
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	void SetIsReadOnly(TAttribute<bool> InIsReadOnly) { IsReadOnly = InIsReadOnly; }

	virtual bool SupportsKeyboardFocus() const override { return true; }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent) override;
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

	/** Sets the edited text and calls OnTextChanged. */
	void EditText(const FString& NewText);
	/** Puts extra content (a button) at the right end of the box. */
	void SetExtraContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }

private:
	const FEditableTextBoxStyle* Style = nullptr;
	TAttribute<FText> BoundText;
	TAttribute<FText> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<float> MinDesiredWidth;
	TAttribute<bool> IsReadOnly;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	/** The text being edited; follows BoundText while the box has no focus. */
	mutable FString EditedText;
};
