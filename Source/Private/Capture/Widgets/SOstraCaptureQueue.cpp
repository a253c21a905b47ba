#include "Capture/Widgets/SOstraCaptureQueue.h"

#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Capture/Widgets/SOstraCaptureQueueRow.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

SOstraCaptureQueue::~SOstraCaptureQueue()
{
	if (Flow.IsValid())
	{
		Flow->OnQueueChanged.Remove(QueueChangedHandle);
	}
}

// clang-format off
void SOstraCaptureQueue::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	// Rows come with the first rescan after the tab is built, as the dashboard makes when it shows the tab.
	QueueChangedHandle = Flow->OnQueueChanged.AddSP(this, &SOstraCaptureQueue::RebuildRows);

	ChildSlot
	[
		SNew(SVerticalBox)
		.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(bExpanded); })
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(20, 12, 20, 0)
		[
			SNew(SBox)
			.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(Flow->GetQueueItems().Num() == 0); })
			[
				SNew(STextBlock)
				.Text(LOCTEXT("QueueEmpty", "No captures yet \u2014 add a grid, spline, or camera above."))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::TextSubtle)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(20, 12, 20, 0)
		[
			SNew(SBox)
			.MaxDesiredHeight(280.f)
			[
				SNew(SScrollBox)
				+ SScrollBox::Slot()
				[
					SAssignNew(RowBox, SVerticalBox)
				]
			]
		]
	];
}

TSharedRef<SWidget> SOstraCaptureQueue::MakeHeader()
{
	TSharedRef<SWidget> SelectionChip =
		SNew(SBox)
		.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(Flow->GetSelectedRowCount() > 0); })
		[
			OstraStyle::MakeChip(TAttribute<FText>::CreateLambda([this] { return Flow->GetQueueSelectedCountText(); }))
		];
	return OstraCaptureSectionParts::MakeHeader(LOCTEXT("RenderQueueHeader", "RENDER QUEUE"), bExpanded, SelectionChip,
	                                            MakeHeaderButtons());
}

TSharedRef<SWidget> SOstraCaptureQueue::MakeHeaderButtons()
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0, 0, 10, 0)
		[
			OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Icons.Refresh"), OstraColors::TextMuted,
			                           LOCTEXT("ReloadQueueTip", "Re-scan the level for grids, splines, and cameras"),
			                           FOnClicked::CreateLambda([this] {
				                           Flow->RefreshMarkerList();
				                           return FReply::Handled();
			                           }),
			                           {.IconSize = 13.f, .Padding = FMargin(0)})
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ContentPadding(0)
			.OnClicked_Lambda([this] {
				Flow->ToggleSelectAll();
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::TextMuted)
				.Text_Lambda([this] {
					const int32 Rows = Flow->GetQueueItems().Num();
					return Rows > 0 && Flow->GetSelectedRowCount() == Rows ? LOCTEXT("ClearAll", "Clear all")
					                                                       : LOCTEXT("SelectAll", "Select all");
				})
			]
		];
}
// clang-format on

void SOstraCaptureQueue::RebuildRows()
{
	if (!RowBox.IsValid())
	{
		return;
	}
	RowBox->ClearChildren();
	for (const TSharedPtr<FOstraRenderListItem>& Item : Flow->GetQueueItems())
	{
		RowBox->AddSlot().AutoHeight().Padding(0, 0, 0, 10)[SNew(SOstraCaptureQueueRow).Flow(Flow).Item(Item)];
	}
}

#undef LOCTEXT_NAMESPACE
