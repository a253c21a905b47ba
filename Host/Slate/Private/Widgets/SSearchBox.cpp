/*
 * Editable text box preset to a minimum width of 120 with a clear button as its extra content. The
 * button shows only while the text is not empty, and a click empties the text through EditText, so
 * OnTextChanged fires. The button's delegates hold a weak pointer, so they do not keep the box
 * alive.
 */
#include "Widgets/Input/SSearchBox.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

SSearchBox::SSearchBox() = default;

void SSearchBox::Construct(const FArguments& InArgs)
{
	// The search box's arguments are forwarded to the base text box construction.
	SEditableTextBox::Construct(SEditableTextBox::FArguments()
	                                .Text(InArgs._InitialText)
	                                .HintText(InArgs._HintText)
	                                .Font(InArgs._Font)
	                                .MinDesiredWidth(120.f)
	                                .OnTextChanged(InArgs._OnTextChanged)
	                                .OnTextCommitted(InArgs._OnTextCommitted));

	// The clear button takes no focus, so clicking it does not commit the text as a focus change.
	TWeakPtr<SSearchBox> WeakSelf = SharedThis(this);
	SAssignNew(ClearButton, SButton)
	    .ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("NoBorder")))
	    .ContentPadding(FMargin(2, 0))
	    .IsFocusable(false)
	    .Cursor(EMouseCursor::Default)
	    .Visibility_Lambda(
	        [WeakSelf]
	        {
		        TSharedPtr<SSearchBox> Self = WeakSelf.Pin();
		        return Self && !Self->GetText().IsEmpty() ? EVisibility::Visible : EVisibility::Collapsed;
	        })
	    .OnClicked_Lambda(
	        [WeakSelf]
	        {
		        if (TSharedPtr<SSearchBox> Self = WeakSelf.Pin())
		        {
			        // Clearing fires OnTextChanged but not OnTextCommitted.
			        Self->EditText(FString());
		        }
		        return FReply::Handled();
	        })[SNew(STextBlock).Text(FText::FromString(TEXT("\u00D7")))];
	SetExtraContent(ClearButton.ToSharedRef());
}
