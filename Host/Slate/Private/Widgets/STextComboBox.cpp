/*
 * Wraps a combo box of shared string options so that each option row and the closed button's
 * current selection both show as text in one font. Construct builds the inner combo and keeps it
 * in StringCombo. The selection methods only forward to that combo, so they rely on Construct
 * having run first.
 */
#include "Widgets/Input/STextComboBox.h"
#include "Widgets/Text/STextBlock.h"

STextComboBox::STextComboBox() = default;

void STextComboBox::Construct(const FArguments& InArgs)
{
	Font = InArgs._Font;
	// An unset colour falls back to the foreground colour, so the text follows the foreground its
	// parent passes down.
	TextColor = InArgs._ColorAndOpacity.IsSet() ? InArgs._ColorAndOpacity
	                                            : TAttribute<FSlateColor>(FSlateColor::UseForeground());
	ChildSlot
	    [SAssignNew(StringCombo, SComboBox<TSharedPtr<FString>>)
	         .OptionsSource(InArgs._OptionsSource)
	         .InitiallySelectedItem(InArgs._InitiallySelectedItem)
	         .OnSelectionChanged(InArgs._OnSelectionChanged)
	         .ContentPadding(InArgs._ContentPadding)
	         .OnGenerateWidget(this, &STextComboBox::MakeItemWidget)
	             [SNew(STextBlock).Text(this, &STextComboBox::GetSelectedText).Font(Font).ColorAndOpacity(TextColor)]];
}

void STextComboBox::SetSelectedItem(TSharedPtr<FString> NewSelection)
{
	StringCombo->SetSelectedItem(NewSelection);
}

TSharedPtr<FString> STextComboBox::GetSelectedItem() const
{
	return StringCombo->GetSelectedItem();
}

void STextComboBox::ClearSelection()
{
	StringCombo->ClearSelection();
}

void STextComboBox::RefreshOptions()
{
	StringCombo->RefreshOptions();
}

FText STextComboBox::GetSelectedText() const
{
	// With no combo yet or no selection, the bound text reads as empty instead of failing.
	TSharedPtr<FString> Selected = StringCombo ? StringCombo->GetSelectedItem() : nullptr;
	return Selected ? FText::FromString(*Selected) : FText::GetEmpty();
}

TSharedRef<SWidget> STextComboBox::MakeItemWidget(TSharedPtr<FString> Item) const
{
	// A null option shows as an empty row, and the 4 by 2 margin pads every row alike.
	return SNew(STextBlock).Text(FText::FromString(Item ? *Item : FString())).Font(Font).Margin(FMargin(4, 2));
}
