#pragma once

#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SButton;

/** Builds a drop-down menu's content when it opens. */
DECLARE_DELEGATE_RetVal(TSharedRef<SWidget>, FOnGetContent);
/** A drop-down menu opened or closed. */
DECLARE_DELEGATE_OneParam(FOnIsOpenChanged, bool);

/**
 * A button with a down arrow that opens a drop-down menu. Host shows the menu in no window: while
 * open it is kept by the button (GetMenuContent) for tests to lay out and click in.
 */
class SComboButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SComboButton)
	    : _ButtonStyle(nullptr), _ContentPadding(FMargin(4, 2)), _HasDownArrow(true), _HAlign(HAlign_Fill),
	      _VAlign(VAlign_Center)
	{
	}
	SLATE_NAMED_SLOT(FArguments, ButtonContent)
	SLATE_NAMED_SLOT(FArguments, MenuContent)
	SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
	SLATE_ATTRIBUTE(FMargin, ContentPadding)
	SLATE_ARGUMENT(bool, HasDownArrow)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_EVENT(FOnGetContent, OnGetMenuContent)
	SLATE_EVENT(FOnIsOpenChanged, OnMenuOpenChanged)
	SLATE_END_ARGS()

	SComboButton();
	void Construct(const FArguments& InArgs);

	/** Opens or closes the menu; opening builds its content (OnGetMenuContent, else the MenuContent slot). */
	void SetIsOpen(bool bInIsOpen);
	bool IsOpen() const { return bIsOpen; }
	/** The menu's content while it is open (null when closed). */
	TSharedPtr<SWidget> GetMenuContent() const { return bIsOpen ? OpenMenu : nullptr; }
	void SetMenuContent(TSharedRef<SWidget> InMenuContent) { MenuContent = InMenuContent; }
	void SetOnGetMenuContent(FOnGetContent InOnGetMenuContent) { OnGetMenuContent = InOnGetMenuContent; }
	void SetButtonContent(TSharedRef<SWidget> InContent);
	/** The clickable button. */
	TSharedPtr<SButton> GetButton() const { return Button; }

protected:
	/** Called when the button is clicked, before the menu toggles. */
	virtual void OnComboButtonClicked() {}

	TSharedPtr<SButton> Button;
	TSharedPtr<class SBox> ContentBox;

private:
	FReply OnButtonClicked();

	TSharedPtr<SWidget> MenuContent;
	TSharedPtr<SWidget> OpenMenu;
	FOnGetContent OnGetMenuContent;
	FOnIsOpenChanged OnMenuOpenChanged;
	bool bIsOpen = false;
};
