#pragma once

#include "CoreMinimal.h"

class SWidget;

/** A row of a list view, as the list sees it: a widget that knows its place in the list. */
class ITableRow
{
public:
	virtual ~ITableRow() = default;
	/** The row as a widget. */
	virtual TSharedRef<SWidget> AsWidget() = 0;
	/** Tells the row which item of the list it shows. */
	virtual void SetIndexInList(int32 InIndexInList) = 0;
	/** The index of the item the row shows. */
	virtual int32 GetIndexInList() = 0;
};
