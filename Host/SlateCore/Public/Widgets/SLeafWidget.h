/*
 * Base for widgets without children: GetChildren returns the shared empty children object and
 * arranging places nothing, so subclasses only size and paint themselves.
 */
#pragma once

#include "Widgets/SWidget.h"

/** A widget with no children. */
class SLeafWidget : public SWidget
{
public:
	virtual FChildren* GetChildren() override { return &FNoChildren::NoChildrenInstance; }

protected:
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry,
	                               FArrangedChildren& ArrangedChildren) const override
	{
	}
};
