/*
 * Implements a combo button as an SButton wrapping a row of the caller's content and an optional
 * arrow. Each click toggles the open state; opening builds the menu from OnGetMenuContent when
 * bound, else takes the static MenuContent, closing releases it, and OnMenuOpenChanged hears of
 * every real change.
 */
#include "Widgets/Input/SComboButton.h"
#include "Host/HostSlateFonts.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SLeafWidget.h"

namespace
{
	/** The down arrow: a glyph drawn directly, so that text queries never find it. */
	class SHostComboArrow : public SLeafWidget
	{
	public:
		SLATE_BEGIN_ARGS(SHostComboArrow) {}
		SLATE_END_ARGS()
		void Construct(const FArguments&) {}

	protected:
		virtual FVector2D ComputeDesiredSize(float) const override
		{
			// Fixed at 12 wide and one line of the arrow's font tall; the glyph is centred in
			// whatever size is allotted.
			return FVector2D(12, FHostSlateFonts::GetLineHeight(Font()));
		}
		virtual int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
		                      FSlateWindowElementList& OutDrawElements, int32 LayerId,
		                      const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override
		{
			const FVector2D Glyph = FHostSlateFonts::Measure(Arrow(), Font());
			const FVector2D Size = AllottedGeometry.GetLocalSize();
			FSlateDrawElement::MakeText(OutDrawElements, LayerId,
			                            AllottedGeometry.ToPaintGeometry(Glyph, (Size - Glyph) * 0.5), Arrow(), Font(),
			                            bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect,
			                            InWidgetStyle.GetForegroundColor() * InWidgetStyle.GetColorAndOpacityTint());
			return LayerId;
		}

	private:
		static FString Arrow() { return TEXT("\u25BE"); }
		static FSlateFontInfo Font() { return FSlateFontInfo(FName(TEXT("Regular")), 9); }
	};
} // namespace

SComboButton::SComboButton() = default;

void SComboButton::Construct(const FArguments& InArgs)
{
	MenuContent = InArgs._MenuContent.Widget;
	OnGetMenuContent = InArgs._OnGetMenuContent;
	OnMenuOpenChanged = InArgs._OnMenuOpenChanged;

	// The caller's content fills the spare width inside ContentBox, which SetButtonContent later
	// swaps; the arrow takes only its own width after a 4-unit gap.
	TSharedRef<SHorizontalBox> Row =
	    SNew(SHorizontalBox) +
	    SHorizontalBox::Slot().FillWidth(1.f).VAlign(
	        InArgs._VAlign)[SAssignNew(ContentBox, SBox).HAlign(InArgs._HAlign)[InArgs._ButtonContent.Widget]];
	if (InArgs._HasDownArrow)
	{
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(4, 0, 0, 0))[SNew(SHostComboArrow)];
	}
	// A null ButtonStyle falls back to the app style's Button style.
	const FButtonStyle* Style =
	    InArgs._ButtonStyle ? InArgs._ButtonStyle : &FAppStyle::Get().GetWidgetStyle<FButtonStyle>(TEXT("Button"));
	ChildSlot[SAssignNew(Button, SButton)
	              .ButtonStyle(Style)
	              .ContentPadding(InArgs._ContentPadding)
	              .OnClicked(FOnClicked::CreateSP(this, &SComboButton::OnButtonClicked))[Row]];
}

void SComboButton::SetButtonContent(TSharedRef<SWidget> InContent)
{
	ContentBox->SetContent(InContent);
}

FReply SComboButton::OnButtonClicked()
{
	// OnComboButtonClicked runs before the toggle, so bIsOpen still holds the old state then.
	OnComboButtonClicked();
	SetIsOpen(!bIsOpen);
	return FReply::Handled();
}

void SComboButton::SetIsOpen(bool bInIsOpen)
{
	// Setting the current state again does nothing, so the menu is not rebuilt and no change is
	// reported.
	if (bInIsOpen == bIsOpen)
	{
		return;
	}
	bIsOpen = bInIsOpen;
	if (bIsOpen)
	{
		OpenMenu = OnGetMenuContent.IsBound() ? TSharedPtr<SWidget>(OnGetMenuContent.Execute()) : MenuContent;
	}
	else
	{
		OpenMenu.Reset();
	}
	OnMenuOpenChanged.ExecuteIfBound(bIsOpen);
}
