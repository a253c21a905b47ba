#include "Model/Widgets/SOstraModelTab.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Selection.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Model/OstraModelExporter.h"

#define LOCTEXT_NAMESPACE "SOstraModelTab"

// clang-format off
void SOstraModelTab::Construct(const FArguments& InArgs)
{
	SelectionChangedHandle = USelection::SelectionChangedEvent.AddRaw(this, &SOstraModelTab::OnEditorSelectionChanged);
	const TWeakPtr<SOstraModelTab> WeakTab = StaticCastSharedRef<SOstraModelTab>(AsShared());
	MapOpenedHandle = FEditorDelegates::OnMapOpened.AddLambda(
		[WeakTab](const FString&, bool)
		{
			if (const TSharedPtr<SOstraModelTab> Tab = WeakTab.Pin())
			{
				Tab->RefreshExportList();
				Tab->InvalidateTab();
			}
		});
	if (GEditor)
	{
		OnEditorSelectionChanged(GEditor->GetSelectedActors());
	}

	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const FSlateFontInfo Body = OstraStyle::GetFont(EOstraFont::Field);

	TSharedRef<SWidget> AddButton =
		SNew(SButton)
		.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		.ContentPadding(0)
		.IsEnabled(this, &SOstraModelTab::IsIdle)
		.OnClicked(this, &SOstraModelTab::OnAddClicked)
		[
			OstraStyle::MakeCard(
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
				.Padding(0, 0, 10, 0)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("AddRowPlus", "\u271A"))
					.Font(Body)
					.ColorAndOpacity(OstraColors::Accent)
				]
				+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				.VAlign(VAlign_Center)
				[
					SNew(STextBlock)
					.Text(this, &SOstraModelTab::GetAddButtonLabel)
					.Font(Body)
					.ColorAndOpacity(OstraColors::TextBody)
				],
				FMargin(17, 12, 17, 12), OstraColors::ButtonFill, OstraColors::HeaderBackground)
		];

	TSharedRef<SWidget> Content =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraStyle::MakeContextHeader(LOCTEXT("ContextModel", "Model"), LOCTEXT("ContextExport", "Export"),
			                              FText::GetEmpty())
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.Padding(FMargin(20, 14, 20, 0))
			.Visibility_Lambda([this] { return GetStatusText().IsEmpty() ? EVisibility::Collapsed : EVisibility::Visible; })
			[
				SNew(STextBlock)
				.Text(this, &SOstraModelTab::GetStatusText)
				.Font(Body)
				.ColorAndOpacity(OstraColors::TextSubtle)
				.AutoWrapText(true)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::SectionBackground)
			.Padding(FMargin(20, 10, 20, 10))
			.Visibility(this, &SOstraModelTab::GetListVisibility)
			[
				OstraStyle::MakeShrinkToFit(OstraStyle::MakeSectionLabelWithChip(
					LOCTEXT("MarkedHeader", "MARKED FOR EXPORT"),
					TAttribute<FText>::CreateSP(this, &SOstraModelTab::GetItemCountText)))
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(20, 12, 20, 0)
		[
			SNew(SBox)
			.Visibility(this, &SOstraModelTab::GetListVisibility)
			[
				OstraStyle::MakeCard(SAssignNew(ListBox, SVerticalBox), FMargin(0), OstraColors::CardBorder, OstraColors::CardFill)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(20, 16, 20, 0)
		[
			SNew(SBox)
			.Visibility(this, &SOstraModelTab::GetAddButtonVisibility)
			[
				AddButton
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox).HeightOverride(24.f)
		];

	TSharedRef<SWidget> Footer =
		SNew(SVerticalBox)
		.Visibility(this, &SOstraModelTab::GetExportButtonVisibility)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraStyle::MakeDivider(OstraColors::FooterDivider)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::HeaderBackground)
			.Padding(FMargin(20, 14, 20, 14))
			[
				OstraStyle::MakeFlowRow(
					SNew(STextBlock)
					.Text(this, &SOstraModelTab::GetSummaryText)
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::TextMuted),
					OstraStyle::MakeFooterButton(LOCTEXT("ExportBtn", "Export Models"), FSlateColor(OstraColors::PrimaryButton),
					                             TAttribute<bool>::CreateSP(this, &SOstraModelTab::IsIdle),
					                             FOnClicked::CreateSP(this, &SOstraModelTab::OnExportClicked), 32.f))
			]
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Background)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SNew(SScrollBox)
				+ SScrollBox::Slot()
				[
					Content
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				Footer
			]
		]
	];

	RefreshExportList();
}
// clang-format on

SOstraModelTab::~SOstraModelTab()
{
	if (SelectionChangedHandle.IsValid())
	{
		USelection::SelectionChangedEvent.Remove(SelectionChangedHandle);
	}
	if (MapOpenedHandle.IsValid())
	{
		FEditorDelegates::OnMapOpened.Remove(MapOpenedHandle);
	}
	ListBox.Reset();
	MarkedActors.Empty();
}

void SOstraModelTab::InvalidateTab()
{
	Invalidate(EInvalidateWidgetReason::PaintAndVolatility);
}

#undef LOCTEXT_NAMESPACE
