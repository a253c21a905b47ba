/*
 * Creates and owns the Notes flow, then lays out the header, toolbar and a two-layer overlay. The
 * bottom layer holds the no-asset and no-notes hints, the notes list and the error text; the top
 * layer holds the conversation. The conversation layer slides sideways on a curve that plays
 * forward when a note is opened and backward when it is closed. The layer stays visible while the
 * curve plays, so the closing slide can be seen. The tab subscribes to conversation changes and
 * starts the flow only after all children exist.
 */
#include "Notes/Widgets/SOstraNotesTab.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNoteConversation.h"
#include "Notes/Widgets/SOstraNotesHeader.h"
#include "Notes/Widgets/SOstraNotesList.h"
#include "Notes/Widgets/SOstraNotesToolbar.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

// clang-format off
void SOstraNotesTab::Construct(const FArguments& InArgs)
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	Flow = MakeShared<FOstraNotesFlow>();
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	// The slide runs 0.3 seconds on a cubic ease-in-out curve.
	OverlayAnimation = FCurveSequence(0.f, 0.3f, ECurveEaseFunction::CubicInOut);

	TSharedRef<SWidget> ListLayer =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.HAlign(HAlign_Center)
			.Padding(FMargin(16, 32, 16, 32))
			.Visibility_Lambda([WeakFlow] {
				const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
				// The no-asset hint also shows when the flow is gone, while the no-notes hint then
				// stays hidden.
				return !Pinned.IsValid() || Pinned->ShowsNoAssetHint() ? EVisibility::Visible : EVisibility::Collapsed;
			})
			[
				SNew(STextBlock)
				.Text(LOCTEXT("NoAsset", "No notes yet. Select an asset from the Project tab to view its notes, or add a note to one of this project's photos."))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::DashboardSubtitle)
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
			.Visibility_Lambda([WeakFlow] {
				const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
				return Pinned.IsValid() && Pinned->ShowsNoNotesHint() ? EVisibility::Visible : EVisibility::Collapsed;
			})
			[
				SNew(STextBlock)
				.Text(LOCTEXT("NoNotes", "No notes found for this asset."))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.ColorAndOpacity(OstraColors::DashboardSubtitle)
				.Justification(ETextJustify::Center)
			]
		]
		+ SVerticalBox::Slot()
		.FillHeight(1.f)
		[
			SNew(SOstraNotesList).Flow(Flow)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(16, 4, 16, 8)
		[
			SNew(STextBlock)
			.Text_Lambda([WeakFlow] {
				const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
				// A missing flow shows no error text.
				return Pinned.IsValid() ? Pinned->GetError() : FText::GetEmpty();
			})
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::ErrorText)
			.WrapTextAt(340.f)
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::NotesBackground)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[SNew(SOstraNotesHeader).Flow(Flow)]
			+ SVerticalBox::Slot().AutoHeight()[SNew(SOstraNotesToolbar).Flow(Flow)]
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
						SNew(SOstraNoteConversation).Flow(Flow)
					]
				]
			]
		]
	];

	// The subscription comes before Start so that an Opened change raised while starting still
	// plays the slide.
	Flow->OnConversationChanged.AddSP(this, &SOstraNotesTab::HandleConversationChanged);
	Flow->Start();
}
// clang-format on

void SOstraNotesTab::HandleConversationChanged(EOstraNoteConversationChange Change)
{
	// Only the user's opening and a close slide; a refetch that keeps or drops the note does not.
	if (Change == EOstraNoteConversationChange::Opened)
	{
		// This plays once from time 0 and keeps the widget ticking until the curve ends.
		OverlayAnimation.Play(AsShared(), false, 0.f, true);
	}
	else if (Change == EOstraNoteConversationChange::Closed)
	{
		OverlayAnimation.PlayReverse(AsShared(), false, 0.f, true);
	}
}

EVisibility SOstraNotesTab::GetOverlayLayerVisibility() const
{
	// Once the reverse play ends and the conversation is closed, the layer collapses.
	return Flow->IsConversationOpen() || OverlayAnimation.IsPlaying() ? EVisibility::Visible : EVisibility::Collapsed;
}

TOptional<FSlateRenderTransform> SOstraNotesTab::GetOverlayLayerTransform() const
{
	// A lerp of 0 shifts the layer 500 units right and a lerp of 1 leaves it in place; for
	// example, an eased lerp of 0.5 shifts it 250 units.
	return FSlateRenderTransform(FVector2D((1.f - OverlayAnimation.GetLerp()) * 500.f, 0.f));
}

#undef LOCTEXT_NAMESPACE
