#pragma once

#include "Widgets/Input/SEditableTextBox.h"

class SButton;

/**
 * A text box for search terms with a clear button at its right end while it holds text. Every
 * edit calls OnTextChanged, the clear button's included (with the empty text).
 */
class SSearchBox : public SEditableTextBox
{
public:
	SLATE_BEGIN_ARGS(SSearchBox) : _HintText(NSLOCTEXT("SearchBox", "HelpHint", "Search")) {}
	SLATE_ATTRIBUTE(FText, HintText)
	SLATE_ATTRIBUTE(FText, InitialText)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_EVENT(FOnTextChanged, OnTextChanged)
	SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SSearchBox();
	void Construct(const FArguments& InArgs);

	/** Host: the clear button, for tests that click it. */
	TSharedPtr<SButton> HostGetClearButton() const { return ClearButton; }

private:
	TSharedPtr<SButton> ClearButton;
};
