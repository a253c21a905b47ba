// FHostSlate's drop-down selectors: opening a combo box and picking an option in its menu.

#include "Host/HostSlate.h"
#include "Widgets/Input/SComboButton.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/ITableRow.h"

namespace
{
	// Checks the widget itself before its children, depth first in child order, so the first combo
	// button met wins; no match gives null.
	TSharedPtr<SComboButton> FindCombo(const TSharedRef<SWidget>& Widget)
	{
		if (std::shared_ptr<SComboButton> Combo = std::dynamic_pointer_cast<SComboButton>(Widget.GetStd()))
		{
			return TSharedPtr<SComboButton>(SharedPointerInternals::FFromStd(), Combo);
		}
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			if (TSharedPtr<SComboButton> Found = FindCombo(Children->GetChildAt(Index)))
			{
				return Found;
			}
		}
		return nullptr;
	}

	/** The menu's rows in list order, with the texts each one shows. */
	struct FMenuRow
	{
		TSharedRef<SWidget> Widget;
		TArray<FString> Texts;
	};

	// Each table row starts a new entry and each later text block joins the latest row, so texts
	// arranged before the first row are dropped.
	TArray<FMenuRow> CollectRows(FHostSlate& Menu)
	{
		TArray<FMenuRow> Rows;
		for (const FArrangedWidget& Arranged : Menu.GetArrangedWidgets())
		{
			if (dynamic_cast<ITableRow*>(&Arranged.Widget.Get()))
			{
				Rows.Add({Arranged.Widget, {}});
			}
			else if (const STextBlock* Text = dynamic_cast<const STextBlock*>(&Arranged.Widget.Get()))
			{
				if (!Rows.IsEmpty())
				{
					Rows.Last().Texts.Add(Text->GetText().ToString());
				}
			}
		}
		return Rows;
	}

	/** A surface for the open menu, as wide as the combo and tall enough to show every option. */
	FVector2D MenuSize(FHostSlate& Surface, const TSharedRef<SWidget>& Combo)
	{
		return FVector2D(FMath::Max(120.0, Surface.GetRect(Combo).GetSize().X), 4000.0);
	}
} // namespace

// Clicks only when the menu is closed, so an open combo stays open; false means no combo was found
// or no open menu with content resulted.
bool FHostSlate::OpenCombo(const TSharedRef<SWidget>& Combo)
{
	TSharedPtr<SComboButton> Button = FindCombo(Combo);
	if (!Button)
	{
		return false;
	}
	if (!Button->IsOpen())
	{
		Click(Button.ToSharedRef());
	}
	return Button->IsOpen() && Button->GetMenuContent().IsValid();
}

bool FHostSlate::PickComboOption(const TSharedRef<SWidget>& Combo, int32 Index)
{
	if (!OpenCombo(Combo))
	{
		return false;
	}
	TSharedPtr<SComboButton> Button = FindCombo(Combo);
	// The menu is laid out on a host of its own sized by MenuSize, and the click goes through that
	// host rather than this one.
	FHostSlate Menu(Button->GetMenuContent().ToSharedRef(), MenuSize(*this, Combo));
	const TArray<FMenuRow> Rows = CollectRows(Menu);
	if (!Rows.IsValidIndex(Index))
	{
		return false;
	}
	Menu.Click(Rows[Index].Widget);
	return true;
}

bool FHostSlate::PickComboOptionWithText(const TSharedRef<SWidget>& Combo, const FString& Text)
{
	const TArray<FString> Texts = GetComboOptionTexts(Combo);
	const int32 Index = Texts.IndexOfByKey(Text);
	// IndexOfByKey takes the first exact match, so of two options with equal text only the first
	// can be picked. Listing the texts opens the combo, and the second OpenCombo then finds it
	// already open.
	return Index != INDEX_NONE && PickComboOption(Combo, Index);
}

TArray<FString> FHostSlate::GetComboOptionTexts(const TSharedRef<SWidget>& Combo)
{
	TArray<FString> Result;
	if (!OpenCombo(Combo))
	{
		return Result;
	}
	FHostSlate Menu(FindCombo(Combo)->GetMenuContent().ToSharedRef(), MenuSize(*this, Combo));
	for (const FMenuRow& Row : CollectRows(Menu))
	{
		// A row showing "Red" and "Alpha" becomes "Red Alpha".
		Result.Add(FString::Join(Row.Texts, TEXT(" ")));
	}
	return Result;
}
