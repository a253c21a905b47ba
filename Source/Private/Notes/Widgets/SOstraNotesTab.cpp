#include "Notes/Widgets/SOstraNotesTab.h"

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SSearchBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

namespace
{
	/** A header chip that turns one of the tab's filter flags on and off. */
	TSharedRef<SWidget> MakeFilterChip(const TWeakPtr<SOstraNotesTab>& WeakTab, const FText& Label,
	                                   bool SOstraNotesTab::*Flag, TFunction<void(SOstraNotesTab&)> Rebuild,
	                                   const FLinearColor& ActiveFill, const FLinearColor& ActiveText)
	{
		const auto IsOn = [WeakTab, Flag]()
		{
			const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
			return Tab.IsValid() && (*Tab).*Flag;
		};
		return SNew(SBox).HeightOverride(
		    26.f)[SNew(SButton)
		              .ButtonStyle(&OstraStyle::GetFlatButtonStyle())
		              .HAlign(HAlign_Center)
		              .VAlign(VAlign_Center)
		              .ContentPadding(FMargin(10, 0, 10, 0))
		              .ButtonColorAndOpacity_Lambda(
		                  [IsOn, ActiveFill] { return FSlateColor(IsOn() ? ActiveFill : OstraColors::Grey(0.05f)); })
		              .OnClicked_Lambda(
		                  [WeakTab, Flag, Rebuild]
		                  {
			                  if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
			                  {
				                  (*Tab).*Flag = !((*Tab).*Flag);
				                  Rebuild(*Tab);
			                  }
			                  return FReply::Handled();
		                  })[SNew(STextBlock)
		                         .Text(Label)
		                         .Font(OstraStyle::GetFont(EOstraFont::Detail))
		                         .ColorAndOpacity_Lambda(
		                             [IsOn, ActiveText]
		                             { return FSlateColor(IsOn() ? ActiveText : OstraColors::Grey(0.35f)); })]];
	}

	/** One labelled number field of the note-marker style; it reads and writes the subsystem's style. */
	TSharedRef<SWidget> MakeMarkerSpinRow(const FText& Label, const FText& ToolTip, float Min, float Max, float Step,
	                                      TFunction<float(const FOstraNoteMarkerStyle&)> Getter,
	                                      TFunction<void(FOstraNoteMarkerStyle&, float)> Setter)
	{
		return SNew(SHorizontalBox) +
		       SHorizontalBox::Slot()
		           .AutoWidth()
		           .VAlign(VAlign_Center)
		           .Padding(0, 0, 6, 0)[SNew(STextBlock)
		                                    .Text(Label)
		                                    .Font(OstraStyle::GetFont(EOstraFont::Label))
		                                    .ColorAndOpacity(OstraColors::Grey(0.45f))] +
		       SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(52.f).HeightOverride(
		           22.f)[SNew(SSpinBox<float>)
		                     .Font(OstraStyle::GetFont(EOstraFont::Detail))
		                     .ToolTipText(ToolTip)
		                     .MinValue(Min)
		                     .MaxValue(Max)
		                     .Delta(Step)
		                     .Value_Lambda(
		                         [Getter]
		                         {
			                         const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
			                         return Subsystem ? Getter(Subsystem->GetNoteMarkerStyle()) : 1.f;
		                         })
		                     .OnValueChanged_Lambda(
		                         [Setter](float Value)
		                         {
			                         UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
			                         if (!Subsystem)
			                         {
				                         return;
			                         }
			                         FOstraNoteMarkerStyle Style = Subsystem->GetNoteMarkerStyle();
			                         Setter(Style, Value);
			                         Subsystem->SetNoteMarkerStyle(Style);
		                         })]];
	}

	/** The pair of bands around the marker row and the search box: a one-pixel line under a dark fill. */
	TSharedRef<SWidget> MakeBand(TSharedRef<SWidget> Content)
	{
		const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
		return SNew(SBorder)
		    .BorderImage(WhiteBrush)
		    .BorderBackgroundColor(OstraColors::Grey(0.04f))
		    .Padding(FMargin(0, 0, 0, 1))[SNew(SBorder)
		                                      .BorderImage(WhiteBrush)
		                                      .BorderBackgroundColor(OstraColors::Grey(0.016f))
		                                      .Padding(FMargin(15, 8, 15, 8))[Content]];
	}
} // namespace

SOstraNotesTab::~SOstraNotesTab()
{
	// Reopening the panel builds a new tab; the old one's handlers must not pile up in the events.
	if (UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem())
	{
		Subsystem->OnAuthStateChanged.Remove(AuthHandle);
		Subsystem->OnAssetsChanged.Remove(AssetsHandle);
		Subsystem->OnNotesChanged.Remove(NotesHandle);
	}
}

// clang-format off
void SOstraNotesTab::Construct(const FArguments& InArgs)
{
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const auto Rebuild = [](SOstraNotesTab& Tab) { Tab.RebuildCameraList(); };

	OverlayAnimation = FCurveSequence(0.f, 0.3f, ECurveEaseFunction::CubicInOut);

	TSharedRef<SWidget> HeaderButtons =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			MakeFilterChip(WeakTab, LOCTEXT("FilterResolved", "Resolved"),
			               &SOstraNotesTab::bShowResolved, Rebuild,
			               OstraColors::ResolvedDark, OstraColors::Resolved)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			MakeFilterChip(WeakTab, LOCTEXT("FilterAssigned", "Assigned to me"),
			               &SOstraNotesTab::bAssignedToMe, Rebuild,
			               OstraColors::OrangeDark, OstraColors::Orange)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(SBox)
			.HeightOverride(26.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.ContentPadding(FMargin(12, 0, 12, 0))
				.ButtonColorAndOpacity(OstraColors::Grey(0.05f))
				.IsEnabled(this, &SOstraNotesTab::CanRefreshNotes)
				.OnClicked_Lambda([this] { RefreshNotes(); return FReply::Handled(); })
				[
					SNew(STextBlock)
					.Text(LOCTEXT("RefreshBtn", "\u21BB  Refresh"))
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::Grey(0.55f))
				]
			]
		];

	TSharedRef<SWidget> Header =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Grey(0.03f))
		.Padding(FMargin(0, 0, 0, 1))
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::HeaderBackground)
			.Padding(FMargin(16, 10, 16, 10))
			[
				OstraStyle::MakeFlowRow(
					SNew(STextBlock)
					.Text(this, &SOstraNotesTab::GetNotesHeaderText)
					.Font(OstraStyle::GetContextTitleFont())
					.ColorAndOpacity(FLinearColor::White),
					HeaderButtons)
			]
		];

	using FGet = TFunction<float(const FOstraNoteMarkerStyle&)>;
	using FSet = TFunction<void(FOstraNoteMarkerStyle&, float)>;
	TSharedRef<SWidget> MarkerRow =
		SNew(SWrapBox)
		.UseAllottedSize(true)
		.HAlign(HAlign_Center)
		.InnerSlotPadding(FVector2D(12, 6))
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerSize", "Size"),
			                  LOCTEXT("MarkerSizeTip", "Scales both icon size and text size together"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.IconScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.IconScale = V; S.TextScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerIconSize", "Icon size"),
			                  LOCTEXT("MarkerIconSizeTip", "Scale of the note marker discs in the level"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.IconScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.IconScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerTextSize", "Text size"),
			                  LOCTEXT("MarkerTextSizeTip", "Scale of the note marker labels in the level"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.TextScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.TextScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerTextHeight", "Text height"),
			                  LOCTEXT("MarkerTextHeightTip", "Height of the label above the marker, in centimetres"), 0.f,
			                  200.f, 1.f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.TextOffsetCm; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.TextOffsetCm = V; }))
		];

	TSharedRef<SWidget> SearchBox =
		SNew(SSearchBox)
		.HintText(LOCTEXT("SearchNotesHint", "Search notes..."))
		.OnTextChanged_Lambda([WeakTab](const FText& Text) {
			if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
			{
				Tab->OnSearchTextChanged(Text);
			}
		});

	TSharedRef<SWidget> ListLayer =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.HAlign(HAlign_Center)
			.Padding(FMargin(16, 32, 16, 32))
			.Visibility(this, &SOstraNotesTab::GetEmptyNoAssetVisibility)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("NoAsset", "No notes yet. Select an asset from the Project tab to view its notes, or add a note to one of this project's photos."))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::Grey(0.28f))
				.WrapTextAt(300.f)
				.Justification(ETextJustify::Center)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.HAlign(HAlign_Center)
			.Padding(FMargin(16, 32, 16, 32))
			.Visibility(this, &SOstraNotesTab::GetEmptyNoNotesVisibility)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("NoNotes", "No notes found for this asset."))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::Grey(0.28f))
				.Justification(ETextJustify::Center)
			]
		]
		+ SVerticalBox::Slot()
		.FillHeight(1.f)
		[
			SNew(SScrollBox)
			+ SScrollBox::Slot()
			.Padding(0, 10, 0, 10)
			[
				SAssignNew(CameraListBox, SVerticalBox)
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(16, 4, 16, 8)
		[
			SAssignNew(ErrorText, STextBlock)
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::ErrorText)
			.WrapTextAt(340.f)
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Grey(0.01f))
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[Header]
			+ SVerticalBox::Slot().AutoHeight()[MakeBand(MarkerRow)]
			+ SVerticalBox::Slot().AutoHeight()[MakeBand(SearchBox)]
			+ SVerticalBox::Slot()
			.FillHeight(1.f)
			[
				SNew(SOverlay)
				+ SOverlay::Slot()[ListLayer]
				+ SOverlay::Slot()
				[
					SNew(SBox)
					.Visibility(this, &SOstraNotesTab::GetOverlayLayerVisibility)
					.RenderTransform(this, &SOstraNotesTab::GetOverlayLayerTransform)
					[
						SAssignNew(OverlayHost, SBox)[SNew(SBox)]
					]
				]
			]
		]
	];

	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem)
	{
		return;
	}
	AuthHandle = Subsystem->OnAuthStateChanged.AddSP(this, &SOstraNotesTab::HandleAuthStateChanged);
	AssetsHandle = Subsystem->OnAssetsChanged.AddSP(this, &SOstraNotesTab::HandleAssetsChanged);
	NotesHandle = Subsystem->OnNotesChanged.AddSP(this, &SOstraNotesTab::HandleNotesChanged);
	if (Subsystem->IsAuthenticated() && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		RebuildCameraList();
		RefreshNotes();
	}
}
// clang-format on

#undef LOCTEXT_NAMESPACE
