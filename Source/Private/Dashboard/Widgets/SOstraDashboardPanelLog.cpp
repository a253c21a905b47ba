// The dashboard's status log: its area, its lines and the drag that resizes it.

#include "InputCoreTypes.h"
#include "Dashboard/Widgets/SOstraDashboardPanel.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SListView.h"
#include "Widgets/Views/STableRow.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"

#define LOCTEXT_NAMESPACE "SOstraDashboardPanel"

namespace
{
	constexpr int32 MaxLogLines = 50;
	// Collapsed, only the header row with its label and chevron remains.
	constexpr float CollapsedLogHeight = 26.f;
	constexpr float MinLogHeight = 40.f;
	// Drag limits for the expanded height; a stored LogHeight is always within them once a drag
	// has run.
	constexpr float MaxLogHeight = 400.f;
	// The band around the log's top edge: 3 units above it, the 4-unit strip and 3 units below.
	constexpr float DragBandAbove = 3.f;
	constexpr float DragBandBelow = 7.f;
} // namespace

// clang-format off
TSharedRef<SWidget> SOstraDashboardPanel::MakeLogArea()
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	// Shared by the drag strip and the list, so collapsing hides both and leaves only the header
	// row.
	const auto ExpandedOnly = [this] { return bLogExpanded ? EVisibility::Visible : EVisibility::Collapsed; };

	// The height is read on each layout, so a drag that changes LogHeight resizes the area without
	// rebuilding it.
	return SNew(SBox)
		.HeightOverride_Lambda([this] { return FOptionalSize(bLogExpanded ? LogHeight : CollapsedLogHeight); })
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::LogBackground)
			.Padding(0)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				[
					SNew(SBox)
					.HeightOverride(4.f)
					.Visibility_Lambda(ExpandedOnly)
					[
						SNew(SBorder)
						.BorderImage(WhiteBrush)
						.BorderBackgroundColor(OstraColors::LogDragStrip)
						.Padding(0)
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.BorderBackgroundColor(OstraColors::LogHeader)
					.Padding(FMargin(8, 3, 8, 3))
					[
						SNew(SHorizontalBox)
						+ SHorizontalBox::Slot()
						.FillWidth(1.f)
						.VAlign(VAlign_Center)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("LogLabel", "LOG"))
							.Font(OstraStyle::GetFont(EOstraFont::Label))
							.ColorAndOpacity(OstraColors::LogText)
						]
						+ SHorizontalBox::Slot()
						.AutoWidth()
						.VAlign(VAlign_Center)
						[
							SNew(SButton)
							.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
							.ContentPadding(FMargin(6, 1, 6, 1))
							.ToolTipText_Lambda([this] {
								return bLogExpanded ? LOCTEXT("CollapseLogTip", "Collapse log")
								                    : LOCTEXT("ExpandLogTip", "Expand log");
							})
							.OnClicked_Lambda([this] {
								ToggleLogExpanded();
								return FReply::Handled();
							})
							[
								SNew(STextBlock)
								.Text_Lambda([this] {
									return bLogExpanded ? LOCTEXT("ChevronDown", "\u25BC") : LOCTEXT("ChevronUp", "\u25B2");
								})
								.Font(OstraStyle::GetFont(EOstraFont::Caption))
								.ColorAndOpacity(OstraColors::LogChevron)
							]
						]
					]
				]
				+ SVerticalBox::Slot()
				.FillHeight(1.f)
				[
					SNew(SBox)
					.Visibility_Lambda(ExpandedOnly)
					.Padding(FMargin(8, 4, 8, 4))
					[
						SAssignNew(LogListView, SListView<TSharedPtr<FString>>)
						.ListItemsSource(&LogItems)
						.OnGenerateRow(this, &SOstraDashboardPanel::GenerateLogRow)
						.SelectionMode(ESelectionMode::None)
						.ItemHeight(17.f)
					]
				]
			]
		];
}
// clang-format on

void SOstraDashboardPanel::AddLogLine(FString Line)
{
	// At 50 lines the oldest is removed before the new one is added, so the count never goes above
	// 50.
	if (LogItems.Num() >= MaxLogLines)
	{
		LogItems.RemoveAt(0);
	}
	LogItems.Add(MakeShared<FString>(MoveTemp(Line)));
	if (LogListView.IsValid())
	{
		// The list only holds a pointer to LogItems, so it must be told to refresh. Scrolling to
		// the bottom keeps the newest line in view.
		LogListView->RequestListRefresh();
		LogListView->ScrollToBottom();
	}
}

// clang-format off
TSharedRef<ITableRow> SOstraDashboardPanel::GenerateLogRow(TSharedPtr<FString> Item,
                                                           const TSharedRef<STableViewBase>& OwnerTable)
{
	return SNew(STableRow<TSharedPtr<FString>>, OwnerTable)
		.Padding(FMargin(0, 1, 0, 1))
		[
			SNew(STextBlock)
			.Text(Item.IsValid() ? FText::FromString(*Item) : FText::GetEmpty())
			.Font(OstraStyle::GetFont(EOstraFont::Detail))
			.ColorAndOpacity(OstraColors::LogText)
		];
}
// clang-format on

void SOstraDashboardPanel::ToggleLogExpanded()
{
	// The height stays, so expanding again restores it.
	bLogExpanded = !bLogExpanded;
}

// Assumes the log sits at the bottom of the panel and is LogHeight tall. For example, a 600-unit
// panel with LogHeight 80 puts the edge at 520 and the band at 517–527. Callers check
// bLogExpanded, since the collapsed height differs.
bool SOstraDashboardPanel::IsOverDragHandle(const FGeometry& MyGeometry, const FVector2D& LocalPosition) const
{
	const float Edge = MyGeometry.GetLocalSize().Y - LogHeight;
	return LocalPosition.Y >= Edge - DragBandAbove && LocalPosition.Y <= Edge + DragBandBelow;
}

FCursorReply SOstraDashboardPanel::OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const
{
	if (bLogExpanded && IsOverDragHandle(MyGeometry, MyGeometry.AbsoluteToLocal(CursorEvent.GetScreenSpacePosition())))
	{
		return FCursorReply::Cursor(EMouseCursor::ResizeUpDown);
	}
	return FCursorReply::Unhandled();
}

FReply SOstraDashboardPanel::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	const FVector2D Local = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	// A drag starts only with the left button, while expanded, inside the band. Capturing the
	// mouse keeps moves and the release coming here even when the pointer leaves the panel.
	if (MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton && bLogExpanded &&
	    IsOverDragHandle(MyGeometry, Local))
	{
		bDraggingLog = true;
		DragStartY = Local.Y;
		DragStartHeight = LogHeight;
		return FReply::Handled().CaptureMouse(SharedThis(this));
	}
	return SCompoundWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
}

// The height is always derived from the drag's start. For example, start height 80 at Y 520 with
// the pointer at 420 gives 180. Dragging to Y 0 would give 600, which is clamped to 400; far
// downward it stops at 40.
FReply SOstraDashboardPanel::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	if (bDraggingLog && HasMouseCapture())
	{
		const float Y = MyGeometry.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition()).Y;
		// Always measured from the drag's start, so the height follows the pointer again once it
		// comes back within the limits.
		LogHeight = FMath::Max(FMath::Min(DragStartHeight + (DragStartY - Y), MaxLogHeight), MinLogHeight);
		return FReply::Handled();
	}
	return SCompoundWidget::OnMouseMove(MyGeometry, MouseEvent);
}

FReply SOstraDashboardPanel::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
	// Only the left button's release ends a drag; other buttons pass through to the base handler.
	if (bDraggingLog && MouseEvent.GetEffectingButton() == EKeys::LeftMouseButton)
	{
		bDraggingLog = false;
		return FReply::Handled().ReleaseMouseCapture();
	}
	return SCompoundWidget::OnMouseButtonUp(MyGeometry, MouseEvent);
}

#undef LOCTEXT_NAMESPACE
