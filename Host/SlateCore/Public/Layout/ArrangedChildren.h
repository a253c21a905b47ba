#pragma once

#include "CoreMinimal.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"

class SWidget;

/** A widget with the geometry a layout pass gave it. */
struct FArrangedWidget
{
	FArrangedWidget(TSharedRef<SWidget> InWidget, const FGeometry& InGeometry) : Geometry(InGeometry), Widget(InWidget)
	{
	}
	FGeometry Geometry;
	TSharedRef<SWidget> Widget;
};

/** The children a widget arranged, filtered by visibility. */
class FArrangedChildren
{
public:
	/** Keeps children whose visibility passes the filter: drawn ones (Visible) or every one (All). */
	explicit FArrangedChildren(EVisibility InFilter = EVisibility::Visible) : Filter(InFilter) {}

	/** Whether a child of this visibility is kept. */
	bool Accepts(EVisibility InVisibility) const { return Filter == EVisibility::All || InVisibility.IsVisible(); }
	/** Adds a child when its visibility passes the filter. */
	void AddWidget(EVisibility InVisibility, const FArrangedWidget& InWidget)
	{
		if (Accepts(InVisibility))
		{
			Array.Add(InWidget);
		}
	}
	/** Adds a child, reading its own visibility. */
	void AddWidget(const FArrangedWidget& InWidget);

	int32 Num() const { return Array.Num(); }
	FArrangedWidget& operator[](int32 Index) { return Array[Index]; }
	const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
	const TArray<FArrangedWidget>& GetInternalArray() const { return Array; }

private:
	EVisibility Filter;
	TArray<FArrangedWidget> Array;
};
