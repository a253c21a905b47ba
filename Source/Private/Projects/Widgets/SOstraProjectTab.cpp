#include "Projects/Widgets/SOstraProjectTab.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Projects/Widgets/SOstraAssetCardRow.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraProjectTab"

namespace
{
	// Below this width a selector goes under its label instead of beside it.
	constexpr float StackedSelectorWidth = 390.f;
} // namespace

// clang-format off
void SOstraProjectTab::Construct(const FArguments& InArgs)
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const TWeakPtr<SOstraProjectTab> WeakTab = StaticCastSharedRef<SOstraProjectTab>(AsShared());

	TSharedRef<SWidget> Header =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::HeaderBackground)
		.Padding(FMargin(20, 14, 20, 14))
		[
			SNew(SWrapBox)
			.UseAllottedSize(true)
			.InnerSlotPadding(FVector2D(0, 4))
			+ SWrapBox::Slot()
			.VAlign(VAlign_Center)
			[
				MakeBreadcrumbItem(TAttribute<FText>::CreateSP(this, &SOstraProjectTab::GetActiveOrgText),
				                   OstraStyle::GetFont(EOstraFont::Subtitle), OstraColors::BreadcrumbOrganisation)
			]
			+ SWrapBox::Slot()
			.VAlign(VAlign_Center)
			[
				MakeBreadcrumbItem(TAttribute<FText>::CreateSP(this, &SOstraProjectTab::GetActiveProjectText),
				                   OstraStyle::GetContextTitleFont(), FLinearColor::White)
			]
			+ SWrapBox::Slot()
			.VAlign(VAlign_Center)
			.Padding(0, 0, 16, 0)
			[
				SNew(STextBlock)
				.Text(this, &SOstraProjectTab::GetActiveAssetText)
				.Font(OstraStyle::GetContextTitleFont())
				.ColorAndOpacity(OstraColors::Accent)
			]
			+ SWrapBox::Slot()
			.VAlign(VAlign_Center)
			.HAlign(HAlign_Right)
			.FillEmptySpace(true)
			[
				SNew(STextBlock)
				.Font(OstraStyle::GetFont(EOstraFont::Detail))
				.Text_Lambda([] {
					const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
					return Subsystem && Subsystem->IsAuthenticated() ? LOCTEXT("Connected", "\u25CF CONNECTED")
					                                                 : LOCTEXT("Disconnected", "\u25CF DISCONNECTED");
				})
				.ColorAndOpacity_Lambda([] {
					const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
					return FSlateColor(Subsystem && Subsystem->IsAuthenticated() ? OstraColors::Success : OstraColors::Error);
				})
			]
		];

	TSharedRef<SWidget> SelectorCard = OstraStyle::MakeCard(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(18, 14, 18, 14)
		[
			MakeSelectorRow(LOCTEXT("WorkspaceLabel", "Workspace"), MakeOrganisationCombo(),
			                [this]() -> TSharedRef<SWidget> {
				                return SNew(STextBlock)
					                .Text(this, &SOstraProjectTab::GetWorkspaceKindTag)
					                .Font(OstraStyle::GetFont(EOstraFont::Detail))
					                .ColorAndOpacity(OstraColors::TextDim);
			                })
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraStyle::MakeDivider(OstraColors::CardBorder)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(18, 14, 18, 14)
		[
			MakeSelectorRow(LOCTEXT("ProjectLabel", "Project"), MakeProjectCombo(),
			                [this]() -> TSharedRef<SWidget> {
				                return SNew(SButton)
					                .ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
					                .Cursor(EMouseCursor::Hand)
					                .ContentPadding(0)
					                .OnClicked(this, &SOstraProjectTab::ShowCreateProjectDialog)
					                [
						                SNew(STextBlock)
						                .Text(LOCTEXT("NewProjectAction", "+ New"))
						                .Font(OstraStyle::GetFont(EOstraFont::Body))
						                .ColorAndOpacity(OstraColors::Accent)
					                ];
			                })
		],
		FMargin(0), OstraColors::CardBorder, OstraColors::CardFill);

	TSharedRef<SWidget> AssetsBand =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::SectionBackground)
		.Padding(FMargin(20, 10, 20, 10))
		[
			OstraStyle::MakeFlowRow(
				OstraStyle::MakeSectionLabelWithChip(
					LOCTEXT("AssetsHeader", "ASSETS"),
					TAttribute<FText>::CreateLambda([WeakTab] {
						const TSharedPtr<SOstraProjectTab> Tab = WeakTab.Pin();
						return FText::AsNumber(Tab.IsValid() && Tab->AssetCardRow.IsValid() ? Tab->AssetCardRow->GetAssetCount() : 0);
					})),
				OstraStyle::MakeFilledButton(
					{.Text = LOCTEXT("NewAssetBtn", "+ New asset"), .Font = OstraStyle::GetFont(EOstraFont::Body),
					 .Color = FLinearColor::White},
					OstraColors::PrimaryButton, FOnClicked::CreateSP(this, &SOstraProjectTab::ShowCreateAssetDialog), 26.f,
					{.Padding = FMargin(12, 0, 12, 0)}))
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Background)
		.Padding(0)
		[
			SNew(SScrollBox)
			+ SScrollBox::Slot()
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()[Header]
				+ SVerticalBox::Slot().AutoHeight().Padding(20, 20, 20, 0)[SelectorCard]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 20, 0, 0)[AssetsBand]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(20, 16, 20, 0)
				[
					SAssignNew(AssetCardRow, SOstraAssetCardRow)
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(20, 16, 20, 8)
				[
					SAssignNew(CreateErrorText, STextBlock)
					.Font(OstraStyle::GetFont(EOstraFont::Field))
					.ColorAndOpacity(OstraColors::ErrorText)
					.AutoWrapText(true)
				]
			]
		]
	];

	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return;
	}
	Subsystem->OnAuthStateChanged.AddSP(this, &SOstraProjectTab::RefreshOrganisations);
	Subsystem->OnOrganisationsChanged.AddSP(this, &SOstraProjectTab::RebuildOrganisationOptions);
	Subsystem->OnProjectsChanged.AddSP(this, &SOstraProjectTab::RebuildProjectOptions);
	if (Subsystem->IsAuthenticated())
	{
		RefreshOrganisations();
	}
}
// clang-format on

FText SOstraProjectTab::GetActiveOrgText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	return Subsystem && !Subsystem->ActiveOrganisation.Name.IsEmpty()
	           ? FText::FromString(Subsystem->ActiveOrganisation.Name)
	           : LOCTEXT("SelectWorkspace", "Select workspace\u2026");
}

FText SOstraProjectTab::GetActiveProjectText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	return Subsystem && !Subsystem->ActiveProject.Name.IsEmpty() ? FText::FromString(Subsystem->ActiveProject.Name)
	                                                             : LOCTEXT("SelectProject", "Select project\u2026");
}

FText SOstraProjectTab::GetActiveAssetText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	return Subsystem && !Subsystem->ActiveAsset.Name.IsEmpty() ? FText::FromString(Subsystem->ActiveAsset.Name)
	                                                           : LOCTEXT("SelectAsset", "Select asset\u2026");
}

FText SOstraProjectTab::GetWorkspaceKindTag() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FText::GetEmpty();
	}
	return Subsystem->ActiveOrganisation.Name.EndsWith(TEXT("'s Workspace"), ESearchCase::IgnoreCase)
	           ? LOCTEXT("PersonalTag", "PERSONAL")
	           : LOCTEXT("SharedTag", "SHARED");
}

bool SOstraProjectTab::IsSelectorStacked() const
{
	// Zero before the first layout: side by side.
	const float Width = GetTickSpaceGeometry().GetLocalSize().X;
	return Width > 0.f && Width < StackedSelectorWidth;
}

// clang-format off
TSharedRef<SWidget> SOstraProjectTab::MakeSelectorRow(const FText& Label, TSharedRef<SWidget> Selector,
                                                      TFunction<TSharedRef<SWidget>()> MakeTrailingWidget) const
{
	const auto MakeLabel = [&Label]
	{
		return SNew(STextBlock)
			.Text(Label)
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::TextMuted);
	};
	const auto Stacked = [this] { return IsSelectorStacked() ? EVisibility::Visible : EVisibility::Collapsed; };
	const auto SideBySide = [this] { return IsSelectorStacked() ? EVisibility::Collapsed : EVisibility::Visible; };

	return SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 0, 0, 8)
		[
			SNew(SHorizontalBox)
			.Visibility_Lambda(Stacked)
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[MakeLabel()]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[MakeTrailingWidget()]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(0, 0, 16, 0)
			[
				SNew(SBox).WidthOverride(80.f).Visibility_Lambda(SideBySide)[MakeLabel()]
			]
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)[Selector]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(16, 0, 0, 0)
			[
				SNew(SBox).WidthOverride(76.f).HAlign(HAlign_Right).Visibility_Lambda(SideBySide)[MakeTrailingWidget()]
			]
		];
}
// clang-format on

// clang-format off
TSharedRef<SWidget> SOstraProjectTab::MakeBreadcrumbItem(const TAttribute<FText>& Text, const FSlateFontInfo& Font,
                                                         const FLinearColor& Colour) const
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock).Text(Text).Font(Font).ColorAndOpacity(Colour)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(10, 0, 10, 0)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("BreadcrumbChevron", "\u203A"))
			.Font(OstraStyle::GetFont(EOstraFont::Subtitle))
			.ColorAndOpacity(OstraColors::Separator)
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
