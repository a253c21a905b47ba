// The Capture tab's CREATE section: one tile per kind of marker, re-flowed to the tab's width.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Templates/Function.h"
#include "Widgets/SCompoundWidget.h"

class FOstraCaptureFlow;
class SUniformGridPanel;
struct FSlateBrush;

/** The CREATE tiles: a grid, a spline, a camera at the viewport, a camera at the selection. */
class SOstraCaptureCreateTiles : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SOstraCaptureCreateTiles) {}
	SLATE_ARGUMENT(TSharedPtr<FOstraCaptureFlow>, Flow)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	/** The section's header, which folds the tiles; the tab places it in the slot above them. */
	TSharedRef<SWidget> MakeHeader();
	/** Re-flows the tiles to the section's width. */
	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;

	/** The columns the tiles are laid out in now. */
	int32 GetColumns() const { return Columns; }

private:
	TSharedRef<SWidget> MakeTile(const FSlateBrush* Icon, const FText& Title, const FText& Description,
	                             TFunction<void()> OnClick, TFunction<bool()> IsEnabled);
	/** Lays the tiles out in that many columns. */
	void LayoutTiles(int32 InColumns);

	TSharedPtr<FOstraCaptureFlow> Flow;
	TSharedPtr<SUniformGridPanel> TileGrid;
	TArray<TSharedRef<SWidget>> Tiles;
	int32 Columns = 0;
	bool bExpanded = true;
};
