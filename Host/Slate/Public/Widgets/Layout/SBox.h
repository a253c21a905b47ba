/*
 * Holds one child in its own FSimpleSlot, which GetChildren hands out as the panel's child list.
 * Padding and alignment are kept on that slot, while the six optional-size attributes are kept on
 * the widget for ComputeDesiredSize and OnArrangeChildren, and any of them may be bound so that it
 * is re-read each time Get runs.
 */
#pragma once

#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** One child with size overrides and limits on its desired size. */
class SBox : public SPanel
{
public:
	/* Defaults: fill on both axes and zero padding; the six size attributes keep their default
	   FOptionalSize. */
	SLATE_BEGIN_ARGS(SBox) : _HAlign(HAlign_Fill), _VAlign(VAlign_Fill), _Padding(FMargin(0)) {}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(FMargin, Padding)
	SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
	SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
	SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
	SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
	SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
	SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
	SLATE_END_ARGS()

	SBox();
	void Construct(const FArguments& InArgs);
	/* The slot doubles as the children list, so a box never has more than its one child. */
	virtual FChildren* GetChildren() override { return &ChildSlot; }

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	const TSharedRef<SWidget>& GetContent() const { return ChildSlot.GetWidget(); }
	void SetHAlign(EHorizontalAlignment InAlign) { ChildSlot.SetHorizontalAlignment(InAlign); }
	void SetVAlign(EVerticalAlignment InAlign) { ChildSlot.SetVerticalAlignment(InAlign); }
	/* Padding goes to the slot, not to a field on the box. */
	void SetPadding(TAttribute<FMargin> InPadding) { ChildSlot.SetPadding(InPadding); }
	void SetWidthOverride(TAttribute<FOptionalSize> In) { WidthOverride = In; }
	void SetHeightOverride(TAttribute<FOptionalSize> In) { HeightOverride = In; }
	void SetMinDesiredWidth(TAttribute<FOptionalSize> In) { MinDesiredWidth = In; }
	void SetMinDesiredHeight(TAttribute<FOptionalSize> In) { MinDesiredHeight = In; }
	void SetMaxDesiredWidth(TAttribute<FOptionalSize> In) { MaxDesiredWidth = In; }
	void SetMaxDesiredHeight(TAttribute<FOptionalSize> In) { MaxDesiredHeight = In; }
	/** The overrides now (re-read from their bindings). */
	FOptionalSize GetWidthOverride() const { return WidthOverride.Get(); }
	FOptionalSize GetHeightOverride() const { return HeightOverride.Get(); }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

	/* SPanel gives no ChildSlot as SCompoundWidget does, so the box declares its own. */
	FSimpleSlot ChildSlot;
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	/* The minimum and maximum attributes bound the desired size per axis, while the override
	   attributes name a size outright. */
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
};
