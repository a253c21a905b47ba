/*
 * Wraps an SComboBox whose items are shared string pointers, reachable through GetComboBox, and
 * keeps the font and text colour attributes for the text it shows. OptionsSource is a raw pointer,
 * nullptr unless given, so the caller keeps the options array.
 */
#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SCompoundWidget.h"

/** A combo box over strings: each option is a line of text, and the button shows the selected one. */
class STextComboBox : public SCompoundWidget
{
public:
	using FOnTextSelectionChanged = TDelegate<void(TSharedPtr<FString>, ESelectInfo::Type)>;

	/* Defaults: padding of 4 across and 2 down, the "Regular" font at size 10, and no options
	   array. */
	SLATE_BEGIN_ARGS(STextComboBox)
	    : _OptionsSource(nullptr), _ContentPadding(FMargin(4, 2)), _Font(FSlateFontInfo(FName(TEXT("Regular")), 10))
	{
	}
	SLATE_ARGUMENT(const TArray<TSharedPtr<FString>>*, OptionsSource)
	SLATE_ARGUMENT(TSharedPtr<FString>, InitiallySelectedItem)
	SLATE_EVENT(FOnTextSelectionChanged, OnSelectionChanged)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_END_ARGS()

	STextComboBox();
	void Construct(const FArguments& InArgs);

	/* Selection state lives in StringCombo, so these go through it rather than a field here. */
	void SetSelectedItem(TSharedPtr<FString> NewSelection);
	TSharedPtr<FString> GetSelectedItem() const;
	void ClearSelection();
	void RefreshOptions();
	/** The combo box inside. */
	TSharedPtr<SComboBox<TSharedPtr<FString>>> GetComboBox() const { return StringCombo; }

private:
	FText GetSelectedText() const;
	TSharedRef<SWidget> MakeItemWidget(TSharedPtr<FString> Item) const;

	TSharedPtr<SComboBox<TSharedPtr<FString>>> StringCombo;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> TextColor;
};
