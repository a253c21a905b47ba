#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

/** How a scale box scales its content to its area. */
namespace EStretch
{
	enum Type : uint8
	{
		None,
		Fill,
		ScaleToFit,
		ScaleToFitX,
		ScaleToFitY,
		ScaleToFill,
		ScaleBySafeZone,
		UserSpecified,
	};
}

/** Whether a scale box may shrink its content, enlarge it, or both. */
namespace EStretchDirection
{
	enum Type : uint8
	{
		Both,
		DownOnly,
		UpOnly,
	};
}

/**
 * One child drawn at its desired size times a scale that fits it to the box (by width, height or
 * both), limited to shrinking or enlarging by the stretch direction, and aligned in the box.
 * The box asks for the child's unscaled size.
 */
class SScaleBox : public SPanel
{
public:
	SLATE_BEGIN_ARGS(SScaleBox)
	    : _HAlign(HAlign_Center), _VAlign(VAlign_Center), _StretchDirection(EStretchDirection::Both),
	      _Stretch(EStretch::ScaleToFit), _UserSpecifiedScale(1.f)
	{
	}
	SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
	SLATE_ARGUMENT(EVerticalAlignment, VAlign)
	SLATE_ATTRIBUTE(EStretchDirection::Type, StretchDirection)
	SLATE_ATTRIBUTE(EStretch::Type, Stretch)
	SLATE_ATTRIBUTE(float, UserSpecifiedScale)
	SLATE_ATTRIBUTE(bool, IgnoreInheritedScale)
	SLATE_END_ARGS()

	SScaleBox();
	void Construct(const FArguments& InArgs);
	virtual FChildren* GetChildren() override { return &ChildSlot; }

	void SetContent(TSharedRef<SWidget> InContent) { ChildSlot[InContent]; }
	void SetStretch(EStretch::Type InStretch) { Stretch = InStretch; }
	void SetStretchDirection(EStretchDirection::Type InDirection) { StretchDirection = InDirection; }
	/** The scale the content gets in an area of AreaSize. */
	float ComputeContentScale(const FVector2D& AreaSize) const;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override;

private:
	FSimpleSlot ChildSlot;
	TAttribute<EStretchDirection::Type> StretchDirection;
	TAttribute<EStretch::Type> Stretch;
	TAttribute<float> UserSpecifiedScale;
};
