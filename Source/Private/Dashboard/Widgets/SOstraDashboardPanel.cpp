/*
 * Builds the signed-in dashboard: a header, a bar of five tab buttons, a widget switcher holding
 * the five tabs, and the status log. The header's welcome line and breadcrumb are attributes bound
 * to getters that query the editor subsystem on every paint, so they follow sign-in and project
 * changes without rebuilding. The tab buttons and the switcher share ActiveTab, which OnTabClicked
 * sets; the buttons recolour from it on paint. Construct subscribes AddLogLine to the subsystem's
 * status event only after all children exist.
 */
#include "Dashboard/Widgets/SOstraDashboardPanel.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraHelp.h"
#include "Core/OstraStyle.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Model/Widgets/SOstraModelTab.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Projects/Widgets/SOstraProjectTab.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SListView.h"

#define LOCTEXT_NAMESPACE "SOstraDashboardPanel"

namespace
{
	// Must match the Capture tab's slot in the switcher and the index passed to its tab button.
	constexpr int32 CaptureTabIndex = 1;
} // namespace

SOstraDashboardPanel::~SOstraDashboardPanel()
{
	// The status binding is weak and is left in the event; only the members are released.
	LogListView.Reset();
	LogItems.Empty();
	CaptureTab.Reset();
	TabSwitcher.Reset();
}

// clang-format off
void SOstraDashboardPanel::Construct(const FArguments& InArgs)
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

	// The logo and texts group sits in a fill slot and shrinks to fit, so the help and log-out
	// buttons keep their 28-unit squares however narrow the tab is.
	TSharedRef<SWidget> Header =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::DashboardBar)
		.Padding(FMargin(16, 10, 16, 10))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.f)
			.VAlign(VAlign_Center)
			.Padding(0, 0, 8, 0)
			[
				OstraStyle::MakeShrinkToFit(
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					[
						SNew(SBox)
						.WidthOverride(80.f)
						.HeightOverride(28.f)
						[
							SNew(SImage).Image(OstraStyle::Get().GetBrush("Ostra.HeaderLogo"))
						]
					]
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					.Padding(12, 0, 0, 0)
					[
						OstraStyle::MakeTitleAndSubtitle(
							{.Text = TAttribute<FText>::CreateSP(this, &SOstraDashboardPanel::GetWelcomeText),
							 .Font = OstraStyle::GetFont(EOstraFont::Field),
							 .Color = OstraColors::DashboardSubtitle},
							{.Text = TAttribute<FText>::CreateSP(this, &SOstraDashboardPanel::GetBreadcrumbText),
							 .Font = OstraStyle::GetFont(EOstraFont::Detail),
							 .Color = OstraColors::Orange,
							 .Visibility = TAttribute<EVisibility>::CreateSP(this, &SOstraDashboardPanel::GetBreadcrumbVisibility)},
							2.f)
					])
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(0, 0, 6, 0)
			[
				SNew(SBox)
				.WidthOverride(28.f)
				.HeightOverride(28.f)
				[
					SNew(SButton)
					.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
					.Cursor(EMouseCursor::Hand)
					.ContentPadding(0)
					.HAlign(HAlign_Center)
					.VAlign(VAlign_Center)
					.ToolTipText(LOCTEXT("HelpTooltip", "Help"))
					.OnClicked_Lambda([] {
						OstraHelp::Open();
						return FReply::Handled();
					})
					[
						SNew(STextBlock)
						.Text(LOCTEXT("HelpButton", "?"))
						.Font(OstraStyle::GetFont(EOstraFont::Heading))
						.ColorAndOpacity(OstraColors::Orange)
					]
				]
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			[
				SNew(SBox)
				.WidthOverride(28.f)
				.HeightOverride(28.f)
				[
					OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("DeviceDetails.PowerOn"), OstraColors::Orange,
					                           LOCTEXT("LogoutTooltip", "Log out"),
					                           FOnClicked::CreateSP(this, &SOstraDashboardPanel::OnLogoutClicked),
					                           {.Padding = FMargin(4), .bHandCursor = true})
				]
			]
		];

	// The indices given to MakeTabButton double as switcher slot indices and ActiveTab values, so
	// adding or reordering a tab means changing all three together.
	TSharedRef<SWidget> TabBar =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::DashboardBar)
		.Padding(FMargin(8, 0, 8, 0))
		[
			OstraStyle::MakeShrinkToFit(
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth()[MakeTabButton(LOCTEXT("TabProject", "Project"), 0)]
				+ SHorizontalBox::Slot().AutoWidth()[MakeTabButton(LOCTEXT("TabCapture", "Capture"), 1)]
				+ SHorizontalBox::Slot().AutoWidth()[MakeTabButton(LOCTEXT("TabVideo", "Video"), 2)]
				+ SHorizontalBox::Slot().AutoWidth()[MakeTabButton(LOCTEXT("TabModel", "Model"), 3)]
				+ SHorizontalBox::Slot().AutoWidth()[MakeTabButton(LOCTEXT("TabNotes", "Notes"), 4)])
		];

	// The five tabs are built here, in slot order, so each exists (and the Project tab starts its
	// fetches) even while another tab is shown.
	TSharedRef<SWidgetSwitcher> Switcher = SNew(SWidgetSwitcher)
		+ SWidgetSwitcher::Slot()[SNew(SOstraProjectTab)]
		+ SWidgetSwitcher::Slot()[SAssignNew(CaptureTab, SOstraCaptureTab)]
		+ SWidgetSwitcher::Slot()[SNew(SOstraVideoTab)]
		+ SWidgetSwitcher::Slot()[SNew(SOstraModelTab)]
		+ SWidgetSwitcher::Slot()[SNew(SOstraNotesTab)];
	// Kept so OnTabClicked can switch pages. The switcher shows slot 0 at first, which agrees with
	// ActiveTab's initial 0.
	TabSwitcher = Switcher;

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::Get().GetBrush("Border"))
		.BorderBackgroundColor(OstraColors::DashboardBackground)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[Header]
			+ SVerticalBox::Slot().AutoHeight()[TabBar]
			+ SVerticalBox::Slot().FillHeight(1.f)[Switcher]
			+ SVerticalBox::Slot().AutoHeight()[MakeLogArea()]
		]
	];

	// Subscribed last, so lines sent while the tabs were being built stay out of this log.
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		// Without a subsystem nothing is subscribed, and the log stays empty.
		Subsystem->OnStatus.AddSP(this, &SOstraDashboardPanel::AddLogLine);
	}
}
// clang-format on

FText SOstraDashboardPanel::GetWelcomeText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return FText::GetEmpty();
	}
	const FOstraCredentials& Credentials = Subsystem->GetCredentials();
	// Both fields must be set before a welcome line is shown. With an empty display name, the
	// email is shown instead.
	if (Credentials.ServerUrl.IsEmpty() || Credentials.SessionId.IsEmpty())
	{
		return FText::GetEmpty();
	}
	const FString& Name = Credentials.DisplayName.IsEmpty() ? Credentials.Email : Credentials.DisplayName;
	return FText::Format(LOCTEXT("WelcomeUser", "Welcome, {0}"), FText::FromString(Name));
}

FText SOstraDashboardPanel::GetBreadcrumbText() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	// Empty with no active project, the project name alone with no active asset, and "project ›
	// asset" when both are set.
	if (!Subsystem || Subsystem->ActiveProject.Name.IsEmpty())
	{
		return FText::GetEmpty();
	}
	if (Subsystem->ActiveAsset.Name.IsEmpty())
	{
		return FText::FromString(Subsystem->ActiveProject.Name);
	}
	return FText::Format(LOCTEXT("Breadcrumb_Both", "{0}  \u203A  {1}"),
	                     FText::FromString(Subsystem->ActiveProject.Name),
	                     FText::FromString(Subsystem->ActiveAsset.Name));
}

EVisibility SOstraDashboardPanel::GetBreadcrumbVisibility() const
{
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	// Collapses exactly when GetBreadcrumbText returns empty through the project check, so an
	// empty subtitle reserves no space.
	return Subsystem && !Subsystem->ActiveProject.Name.IsEmpty() ? EVisibility::Visible : EVisibility::Collapsed;
}

// clang-format off
TSharedRef<SWidget> SOstraDashboardPanel::MakeTabButton(const FText& Label, int32 Index)
{
	// Each button stacks its label over a 2-unit underline. Both colours are lambdas reading
	// ActiveTab, so a click recolours every tab on the next paint.
	return SNew(SBox)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
				.Cursor(EMouseCursor::Hand)
				.ContentPadding(FMargin(16, 10, 16, 10))
				.OnClicked_Lambda([this, Index] {
					OnTabClicked(Index);
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(Label)
					.Font(OstraStyle::GetFont(EOstraFont::Field))
					.ColorAndOpacity_Lambda([this, Index] {
						return FSlateColor(ActiveTab == Index ? FLinearColor::White : OstraColors::DashboardInactiveTab);
					})
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBox)
				.HeightOverride(2.f)
				[
					SNew(SBorder)
					.BorderImage(OstraStyle::GetWhiteBrush())
					.BorderBackgroundColor_Lambda([this, Index] {
						return FSlateColor(ActiveTab == Index ? OstraColors::Orange : FLinearColor::Transparent);
					})
				]
			]
		];
}
// clang-format on

void SOstraDashboardPanel::OnTabClicked(int32 Index)
{
	// Set before switching, so the highlighted button and the shown page always agree.
	ActiveTab = Index;
	if (TabSwitcher.IsValid())
	{
		TabSwitcher->SetActiveWidgetIndex(Index);
	}
	// Only the Capture tab follows the level and the active asset's version when it is shown, and
	// it does so again on every click, also when it is already shown.
	if (Index == CaptureTabIndex && CaptureTab.IsValid())
	{
		// Called on every click of the Capture button, even when that tab is already shown.
		CaptureTab->GetFlow().RefreshMarkerList();
		CaptureTab->GetFlow().RefreshActiveAssetVersion();
	}
}

FReply SOstraDashboardPanel::OnLogoutClicked()
{
	// The confirmation is modal and returns only after its window closes, so this reply comes
	// after the user's choice.
	ShowLogoutConfirmation();
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
