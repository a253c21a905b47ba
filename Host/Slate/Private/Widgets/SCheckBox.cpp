/*
 * Implements a check box: a fixed square drawn at the left with the content arranged to its right.
 * The state comes from the IsChecked attribute when it is bound and from InternalState otherwise;
 * a left press followed by a release over the widget toggles it and reports the new state through
 * OnCheckStateChanged.
 */
#include "Widgets/Input/SCheckBox.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "Host/HostSlateFonts.h"
#include "Layout/LayoutUtils.h"

namespace
{
	// The box is a fixed square; its content sits to the right, after the slot padding.
	constexpr float BoxSize = 14.f;
} // namespace

SCheckBox::SCheckBox() = default;

void SCheckBox::Construct(const FArguments& InArgs)
{
	IsCheckboxChecked = InArgs._IsChecked;
	// Snapshots the attribute so an unbound check box starts from the given value.
	InternalState = IsCheckboxChecked.Get();
	OnCheckStateChanged = InArgs._OnCheckStateChanged;
	ChildSlot.VAlign(VAlign_Center).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

ECheckBoxState SCheckBox::GetCheckedState() const
{
	// A bound attribute wins, and InternalState is then ignored.
	return IsCheckboxChecked.IsBound() ? IsCheckboxChecked.Get() : InternalState;
}

void SCheckBox::SetIsChecked(TAttribute<ECheckBoxState> InIsChecked)
{
	IsCheckboxChecked = InIsChecked;
	InternalState = IsCheckboxChecked.Get();
}

void SCheckBox::ToggleCheckedState()
{
	// Undetermined counts as not checked, so it toggles to Checked. With a bound attribute only
	// the delegate hears of the change, and the shown state changes only if the attribute's value
	// does.
	const ECheckBoxState Next =
	    GetCheckedState() == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
	if (!IsCheckboxChecked.IsBound())
	{
		InternalState = Next;
	}
	OnCheckStateChanged.ExecuteIfBound(Next);
}

FReply SCheckBox::OnMouseButtonDown(const FGeometry&, const FPointerEvent& MouseEvent)
{
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	bIsPressed = true;
	return FReply::Handled().CaptureMouse(AsShared());
}

FReply SCheckBox::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// A release without an earlier press here is left unhandled.
	if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !bIsPressed)
	{
		return FReply::Unhandled();
	}
	bIsPressed = false;
	// Like a button, the click counts only when released over the box.
	if (MyGeometry.IsUnderLocation(MouseEvent.GetScreenSpacePosition()))
	{
		ToggleCheckedState();
	}
	return FReply::Handled().ReleaseMouseCapture();
}

FCursorReply SCheckBox::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
	const FCursorReply Own = SCompoundWidget::OnCursorQuery(MyGeometry, CursorEvent);
	// Shows a hand unless the base class already chose a cursor.
	return Own.IsEventHandled() ? Own : FCursorReply::Cursor(EMouseCursor::Hand);
}

FVector2D SCheckBox::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Content = ChildSlot.GetWidget();
	const FVector2D ContentSize = Content->GetVisibility() == EVisibility::Collapsed
	                                  ? FVector2D(0, 0)
	                                  : Content->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize();
	// Example with zero padding: content 60 by 10 gives 74 by 14; content 60 by 20 gives 74 by 20.
	return FVector2D(BoxSize + ContentSize.X, FMath::Max(double(BoxSize), ContentSize.Y));
}

void SCheckBox::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	const FVector2D Size = AllottedGeometry.GetLocalSize();
	// Content starts BoxSize in and its width is clamped at zero, so an allotted width of 10 gives
	// it a width of 0.
	const FGeometry ContentArea =
	    AllottedGeometry.MakeChild(FVector2D(BoxSize, 0), FVector2D(FMath::Max(0.0, Size.X - BoxSize), Size.Y));
	ArrangeSingleChild(ContentArea, ArrangedChildren, ChildSlot);
}

int32 SCheckBox::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled) const
{
	static const FSlateRoundedBoxBrush Box(FLinearColor(FColor(0x0F, 0x0F, 0x0F)), 2.f,
	                                       FLinearColor(FColor(0x57, 0x57, 0x57)), 1.f);
	static const FSlateRoundedBoxBrush CheckedBox(FLinearColor(FColor(0x26, 0xBB, 0xFF)), 2.f);
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	const ESlateDrawEffect Effect = bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const FLinearColor Tint = InWidgetStyle.GetColorAndOpacityTint();
	const ECheckBoxState State = GetCheckedState();
	// Centres the box vertically: an allotted height of 20 puts it at y = 3.
	const FVector2D BoxOrigin(0, (AllottedGeometry.GetLocalSize().Y - BoxSize) * 0.5);
	// Undetermined uses the checked brush too; only Unchecked uses the plain box.
	FSlateDrawElement::MakeBox(OutDrawElements, LayerId,
	                           AllottedGeometry.ToPaintGeometry(FVector2D(BoxSize, BoxSize), BoxOrigin),
	                           State == ECheckBoxState::Unchecked ? &Box : &CheckedBox, Effect, Tint);
	if (State != ECheckBoxState::Unchecked)
	{
		// A tick when checked, a dash when undetermined.
		const FString Mark = State == ECheckBoxState::Checked ? TEXT("\u2713") : TEXT("\u2013");
		const FSlateFontInfo Font(FName(TEXT("Bold")), 9);
		const FVector2D MarkSize = FHostSlateFonts::Measure(Mark, Font);
		// The mark is measured and centred inside the box, one layer above it.
		FSlateDrawElement::MakeText(
		    OutDrawElements, LayerId + 1,
		    AllottedGeometry.ToPaintGeometry(MarkSize, BoxOrigin + (FVector2D(BoxSize, BoxSize) - MarkSize) * 0.5),
		    Mark, Font, Effect, FLinearColor::White * Tint);
	}
	// The content is painted from the layer above the box as well.
	return SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle,
	                                bParentEnabled);
}
