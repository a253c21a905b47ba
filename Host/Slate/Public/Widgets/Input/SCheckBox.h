#pragma once

#include "Framework/SlateDelegates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** The state of a check box. */
enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};

/** A check box changed state. */
DECLARE_DELEGATE_OneParam(FOnCheckStateChanged, ECheckBoxState);

/**
 * A box with a tick and optional content to its right. A click asks for the other state:
 * OnCheckStateChanged hears it, and the box shows it unless IsChecked is bound (then the binding
 * decides what is shown).
 */
class SCheckBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCheckBox) : _IsChecked(ECheckBoxState::Unchecked), _Padding(FMargin(4, 0, 0, 0)) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ATTRIBUTE(ECheckBoxState, IsChecked)
	SLATE_EVENT(FOnCheckStateChanged, OnCheckStateChanged)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_END_ARGS()

	SCheckBox();
	void Construct(const FArguments& InArgs);

	/** The state shown now. */
	ECheckBoxState GetCheckedState() const;
	bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
	/** Sets the state shown when IsChecked is not bound; calls no event. */
	void SetIsChecked(TAttribute<ECheckBoxState> InIsChecked);
	/** Asks for the other state, as a click does. */
	void ToggleCheckedState();

	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;

protected:
	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	TAttribute<ECheckBoxState> IsCheckboxChecked;
	ECheckBoxState InternalState = ECheckBoxState::Unchecked;
	FOnCheckStateChanged OnCheckStateChanged;
	bool bIsPressed = false;
};
