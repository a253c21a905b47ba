/*
 * A leaf widget that only takes up room. Its desired size is the Size attribute, read again at
 * each layout. Painting emits nothing and returns the LayerId it was given unchanged.
 */
#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** Empty space of a given size. */
class SSpacer : public SLeafWidget
{
public:
	/* Size defaults to 0 by 0, so a spacer built without Size takes no room. */
	SLATE_BEGIN_ARGS(SSpacer) : _Size(FVector2D(0, 0)) {}
	SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { Size = InArgs._Size; }
	void SetSize(TAttribute<FVector2D> InSize) { Size = InSize; }
	FVector2D GetSize() const { return Size.Get(); }

protected:
	virtual FVector2D ComputeDesiredSize(float) const override { return Size.Get(); }
	virtual int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&,
	                      int32 LayerId, const FWidgetStyle&, bool) const override
	{
		return LayerId;
	}

private:
	TAttribute<FVector2D> Size;
};
