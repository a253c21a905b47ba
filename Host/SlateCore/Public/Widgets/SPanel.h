#pragma once

#include "Widgets/SWidget.h"

/** A widget with any number of children; it paints the children it arranged. */
class SPanel : public SWidget
{
protected:
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;
};
