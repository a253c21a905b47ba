#include "Notes/Widgets/SOstraNoteConversation.h"

#include "Core/OstraColors.h"
#include "Core/OstraNoteVersion.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNoteBubble.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

void SOstraNoteConversation::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	// Empty until a note is opened; the layer is hidden while no conversation is open or sliding.
	ChildSlot[SNew(SBox)];
	Flow->OnConversationChanged.AddSP(this, &SOstraNoteConversation::HandleConversationChanged);
}

void SOstraNoteConversation::HandleConversationChanged(EOstraNoteConversationChange Change)
{
	switch (Change)
	{
	case EOstraNoteConversationChange::Opened:
	case EOstraNoteConversationChange::Reloaded:
		Rebuild();
		break;
	case EOstraNoteConversationChange::RepliesArrived:
	{
		// What the user is typing survives the new bubbles.
		const FText Typed = ReplyTextBox.IsValid() ? ReplyTextBox->GetText() : FText::GetEmpty();
		Rebuild();
		if (ReplyTextBox.IsValid())
		{
			ReplyTextBox->SetText(Typed);
		}
		break;
	}
	case EOstraNoteConversationChange::ReplySent:
		if (ReplyTextBox.IsValid())
		{
			ReplyTextBox->SetText(FText::GetEmpty());
		}
		break;
	case EOstraNoteConversationChange::Closed:
		// The conversation slides out as it was.
		return;
	}
	if (RepliesScrollBox.IsValid())
	{
		RepliesScrollBox->ScrollToEnd();
	}
}

void SOstraNoteConversation::PostReply()
{
	if (ReplyTextBox.IsValid())
	{
		Flow->PostReply(ReplyTextBox->GetText().ToString());
	}
}

// clang-format off
TSharedRef<SWidget> SOstraNoteConversation::BuildHeader() const
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	const TSharedPtr<FOstraNote> Note = Flow->GetActiveNote();
	const bool bResolved = Note.IsValid() && FOstraNotesFlow::IsResolved(*Note);
	const FString Group = Flow->GetNoteGroupDisplayName(Note);
	FString Subtitle = Group;
	if (Note.IsValid())
	{
		const FString Version = FOstraNoteVersion::GetVersionLabel(*Note);
		Subtitle = Group.IsEmpty() ? Version : Group + TEXT("  \u00B7  ") + Version;
	}
	const bool bPreviewable = Note.IsValid() && (!Note->NodeId.IsEmpty() || Note->bIsModelNote || Note->bIsImageNote);
	const FText PreviewTip = Note.IsValid() && Note->bIsModelNote ? LOCTEXT("PreviewModelTooltip", "Preview model in the Ostra Viewer")
	                         : Note.IsValid() && Note->bIsImageNote ? LOCTEXT("PreviewImageTooltip", "Preview photo in the Ostra Viewer")
	                                                                 : LOCTEXT("PreviewTooltip", "Preview panorama in the Ostra Viewer");

	TSharedRef<SWidget> Left =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 10, 0)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
			.ButtonColorAndOpacity(FLinearColor::Transparent)
			.ContentPadding(0)
			.OnClicked_Lambda([WeakFlow] {
				if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
				{
					Pinned->CloseNote();
				}
				return FReply::Handled();
			})
			[
				SNew(STextBlock)
				.Text(FText::FromString(TEXT("\u2039")))
				.Font(OstraStyle::GetFont(EOstraFont::Glyph))
				.ColorAndOpacity(OstraColors::Orange)
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			OstraStyle::MakeTitleAndSubtitle(
				{FText::FromString(Note.IsValid() ? Note->Name : FString()), OstraStyle::GetFont(EOstraFont::Title), FLinearColor::White},
				{FText::FromString(Subtitle), OstraStyle::GetFont(EOstraFont::Detail), OstraColors::NotesConversationSubtitle}, 2.f)
		];

	TSharedRef<SWidget> Right =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(6, 0, 6, 0)
		[
			SNew(SBox)
			.Visibility(bPreviewable ? EVisibility::Visible : EVisibility::Collapsed)
			[
				OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Level.VisibleIcon16x"), OstraColors::NotesIcon, PreviewTip,
				                           FOnClicked::CreateLambda([WeakFlow] {
					                           if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
					                           {
						                           Pinned->OpenPreview(Pinned->GetActiveNote());
					                           }
					                           return FReply::Handled();
				                           }),
				                           {.Padding = FMargin(2), .ButtonStyle = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton")})
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(SBox)
			.HeightOverride(30.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.ContentPadding(FMargin(12, 0, 12, 0))
				.ButtonColorAndOpacity(bResolved ? OstraColors::NotesRowLine : OstraColors::Orange)
				.OnClicked_Lambda([WeakFlow] {
					if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
					{
						Pinned->ToggleStatus();
					}
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(bResolved ? LOCTEXT("Reopen", "Reopen") : LOCTEXT("MarkResolved", "Mark Resolved"))
					.Font(OstraStyle::GetFont(EOstraFont::Label))
					.ColorAndOpacity(FLinearColor::White)
				]
			]
		];

	return OstraStyle::MakeFlowRow(Left, Right);
}

TSharedRef<SWidget> SOstraNoteConversation::BuildFooter()
{
	const TSharedPtr<FOstraNote> Note = Flow->GetActiveNote();
	if (Note.IsValid() && Note->bIsLegacy)
	{
		return SNew(STextBlock)
			.Text(LOCTEXT("LegacyReply", "Legacy note, replies no longer supported"))
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::DashboardSubtitle)
			.Justification(ETextJustify::Center);
	}
	const TWeakPtr<SOstraNoteConversation> WeakSelf = StaticCastSharedRef<SOstraNoteConversation>(AsShared());
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.FillWidth(1.f)
		.Padding(0, 0, 10, 0)
		[
			SAssignNew(ReplyTextBox, SEditableTextBox)
			.HintText(LOCTEXT("ReplyHint", "Write a reply\u2026"))
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.OnTextCommitted_Lambda([WeakSelf](const FText&, ETextCommit::Type Commit) {
				const TSharedPtr<SOstraNoteConversation> Self = WeakSelf.Pin();
				if (Self.IsValid() && Commit == ETextCommit::OnEnter)
				{
					Self->PostReply();
				}
			})
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			SNew(SBox)
			.HeightOverride(32.f)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
				.HAlign(HAlign_Center)
				.VAlign(VAlign_Center)
				.ContentPadding(FMargin(22, 0, 22, 0))
				.ButtonColorAndOpacity(OstraColors::Orange)
				.IsEnabled_Lambda([WeakFlow] {
					const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
					return Pinned.IsValid() && !Pinned->IsReplyInFlight();
				})
				.OnClicked_Lambda([WeakSelf] {
					if (const TSharedPtr<SOstraNoteConversation> Self = WeakSelf.Pin())
					{
						Self->PostReply();
					}
					return FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(LOCTEXT("ReplyBtn", "Reply"))
					.Font(OstraStyle::GetFont(EOstraFont::SectionTitle))
					.ColorAndOpacity(FLinearColor::White)
				]
			]
		];
}

void SOstraNoteConversation::Rebuild()
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const TSharedPtr<FOstraNote> Note = Flow->GetActiveNote();
	const FString UserId = Flow->GetUserId();

	const TSharedRef<SVerticalBox> RepliesBox = SNew(SVerticalBox);
	if (Note.IsValid() && Note->Replies.Num() > 0)
	{
		TArray<FOstraComment> Sorted = Note->Replies;
		Sorted.Sort([](const FOstraComment& A, const FOstraComment& B) {
			return A.DateCreated.Compare(B.DateCreated, ESearchCase::IgnoreCase) < 0;
		});
		for (const FOstraComment& Reply : Sorted)
		{
			RepliesBox->AddSlot().AutoHeight().Padding(0)[SNew(SOstraNoteBubble).Reply(Reply).UserId(UserId)];
		}
	}
	else if (Note.IsValid())
	{
		RepliesBox->AddSlot().AutoHeight().Padding(16, 18, 16, 18)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("NoComments", "No comments yet."))
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::NotesNoComments)
		];
	}

	ReplyTextBox.Reset();
	const TSharedRef<SWidget> Header = BuildHeader();
	const TSharedRef<SWidget> Footer = BuildFooter();
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::NotesBackground)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::LoginCard)
				.Padding(FMargin(0, 0, 0, 1))
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.BorderBackgroundColor(OstraColors::HeaderBackground)
					.Padding(FMargin(14, 12, 14, 12))
					[
						Header
					]
				]
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.f)
			[
				SAssignNew(RepliesScrollBox, SScrollBox)
				+ SScrollBox::Slot()
				.Padding(0, 10, 0, 8)
				[
					RepliesBox
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::LoginCard)
				.Padding(FMargin(0, 1, 0, 0))
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.BorderBackgroundColor(OstraColors::NotesBackground)
					.Padding(FMargin(16, 12, 16, 12))
					[
						Footer
					]
				]
			]
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
