// The conversation overlay of the Notes tab: one note's replies as bubbles, its status button and the reply box.

#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Misc/DateTime.h"
#include "Core/OstraNoteVersion.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

namespace
{
	const FString Separator(TEXT("  \u00B7  "));

	bool IsResolved(const FOstraNote& Note)
	{
		return Note.Status.Equals(TEXT("resolved"), ESearchCase::IgnoreCase);
	}
} // namespace

void SOstraNotesTab::OpenNote(TSharedPtr<FOstraNote> Note)
{
	if (!Note.IsValid())
	{
		return;
	}
	ActiveNote = Note;
	ActiveNoteId = Note->Id;
	bOverlayOpen = true;
	if (OverlayHost.IsValid())
	{
		OverlayHost->SetContent(BuildConversationOverlay());
	}
	OverlayAnimation.Play(AsShared(), false, 0.f, true);
	if (RepliesScrollBox.IsValid())
	{
		RepliesScrollBox->ScrollToEnd();
	}
	RefreshActiveReplies();
}

void SOstraNotesTab::CloseOverlay()
{
	bOverlayOpen = false;
	ActiveNote.Reset();
	ActiveNoteId.Empty();
	OverlayAnimation.PlayReverse(AsShared(), false, 0.f, true);
}

void SOstraNotesTab::RefreshActiveReplies()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !ActiveNote.IsValid())
	{
		return;
	}
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const FString RequestedId = ActiveNote->Id;
	Subsystem->FetchRepliesAsync(RequestedId,
	                             [WeakTab, RequestedId](bool bOk, TArray<FOstraComment> Replies)
	                             {
		                             const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
		                             // Replies of a note the user has left never reach another note's conversation.
		                             if (!Tab.IsValid() || !Tab->bOverlayOpen || !Tab->ActiveNote.IsValid() ||
		                                 !Tab->ActiveNote->Id.Equals(RequestedId, ESearchCase::IgnoreCase))
		                             {
			                             return;
		                             }
		                             if (!bOk)
		                             {
			                             Tab->ErrorText->SetText(LOCTEXT("RepliesFailed", "Failed to load replies."));
			                             return;
		                             }
		                             Tab->ActiveNote->Replies = MoveTemp(Replies);
		                             const FText Typed =
		                                 Tab->ReplyTextBox.IsValid() ? Tab->ReplyTextBox->GetText() : FText::GetEmpty();
		                             if (Tab->OverlayHost.IsValid())
		                             {
			                             Tab->OverlayHost->SetContent(Tab->BuildConversationOverlay());
		                             }
		                             if (Tab->ReplyTextBox.IsValid())
		                             {
			                             Tab->ReplyTextBox->SetText(Typed);
		                             }
		                             if (Tab->RepliesScrollBox.IsValid())
		                             {
			                             Tab->RepliesScrollBox->ScrollToEnd();
		                             }
	                             });
}

bool SOstraNotesTab::IsReplyInFlight() const
{
	return !ActiveNoteId.IsEmpty() && RepliesInFlight.Contains(ActiveNoteId);
}

FReply SOstraNotesTab::OnReplyClicked()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !ActiveNote.IsValid() || !ReplyTextBox.IsValid() || IsReplyInFlight())
	{
		return FReply::Handled();
	}
	const FString Body = ReplyTextBox->GetText().ToString().TrimStartAndEnd();
	if (Body.IsEmpty())
	{
		return FReply::Handled();
	}
	// One post per note at a time: a second click or Enter would send the same text again.
	const FString NoteId = ActiveNote->Id;
	RepliesInFlight.Add(NoteId);
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	Subsystem->AddReplyAsync(*ActiveNote, Body,
	                         [WeakTab, NoteId](bool bOk)
	                         {
		                         const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
		                         if (!Tab.IsValid())
		                         {
			                         return;
		                         }
		                         Tab->RepliesInFlight.Remove(NoteId);
		                         if (!bOk)
		                         {
			                         Tab->ErrorText->SetText(LOCTEXT("ReplyFailed", "Failed to send reply."));
			                         return;
		                         }
		                         Tab->ErrorText->SetText(FText::GetEmpty());
		                         // The box now may hold text typed into another conversation: leave that alone.
		                         const bool bSameNote =
		                             Tab->bOverlayOpen && Tab->ActiveNoteId.Equals(NoteId, ESearchCase::IgnoreCase);
		                         if (bSameNote && Tab->ReplyTextBox.IsValid())
		                         {
			                         Tab->ReplyTextBox->SetText(FText::GetEmpty());
		                         }
		                         if (bSameNote && Tab->RepliesScrollBox.IsValid())
		                         {
			                         Tab->RepliesScrollBox->ScrollToEnd();
		                         }
	                         });
	return FReply::Handled();
}

FReply SOstraNotesTab::OnToggleStatusClicked()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || !ActiveNote.IsValid())
	{
		return FReply::Handled();
	}
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	Subsystem->ToggleNoteStatusAsync(*ActiveNote,
	                                 [WeakTab](bool bOk)
	                                 {
		                                 const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
		                                 if (!bOk && Tab.IsValid())
		                                 {
			                                 Tab->ErrorText->SetText(
			                                     LOCTEXT("ToggleFailed", "Failed to update status."));
		                                 }
	                                 });
	return FReply::Handled();
}

TSharedRef<SWidget> SOstraNotesTab::BuildBubble(const FOstraComment& Reply, const FString& UserId)
{
	const bool bOwn = !UserId.IsEmpty() && Reply.UserId.Equals(UserId, ESearchCase::IgnoreCase);
	const FString Author = Reply.AuthorName.IsEmpty() ? FString(TEXT("Unknown")) : Reply.AuthorName;
	FDateTime Parsed;
	const FString Date = FDateTime::ParseIso8601(*Reply.DateCreated, Parsed)
	                         ? FString::Printf(TEXT("%s %d, %d  \u00B7  %02d:%02d"),
	                                           FOstraEngineUtils::GetShortMonthName(Parsed.GetMonth()), Parsed.GetDay(),
	                                           Parsed.GetYear(), Parsed.GetHour(), Parsed.GetMinute())
	                         : Reply.DateCreated.Left(16);
	const EHorizontalAlignment Side = bOwn ? HAlign_Right : HAlign_Left;
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");

	// clang-format off
	return SNew(SBorder)
		.BorderImage(FAppStyle::Get().GetBrush("NoBorder"))
		.BorderBackgroundColor(FLinearColor::Transparent)
		.Padding(FMargin(16, 8, 16, 8))
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(bOwn ? 0.2f : 0.f)
			+ SHorizontalBox::Slot()
			.FillWidth(1.f)
			.HAlign(Side)
			[
				SNew(SBox)
				.MaxDesiredWidth(260.f)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					[
						SNew(SBorder)
						.BorderImage(WhiteBrush)
						.BorderBackgroundColor(bOwn ? OstraColors::Orange : OstraColors::Grey(0.032f))
						.Padding(FMargin(14, 10, 14, 10))
						[
							SNew(STextBlock)
							.Text(FText::FromString(Reply.Body))
							.Font(OstraStyle::GetFont(EOstraFont::Field))
							.ColorAndOpacity(bOwn ? FLinearColor::White : OstraColors::Grey(0.862f))
							.WrapTextAt(260.f)
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(0, 5, 0, 0)
					.HAlign(Side)
					[
						SNew(STextBlock)
						.Text(FText::FromString(Author + Separator + Date))
						.Font(OstraStyle::GetFont(EOstraFont::Caption))
						.ColorAndOpacity(OstraColors::Grey(0.16f))
					]
				]
			]
			+ SHorizontalBox::Slot().FillWidth(bOwn ? 0.f : 0.2f)
		];
	// clang-format on
}

// clang-format off
TSharedRef<SWidget> SOstraNotesTab::BuildConversationOverlay()
{
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	const FString UserId = Subsystem ? Subsystem->GetCredentials().UserId : FString();
	const TSharedPtr<FOstraNote> Note = ActiveNote;
	const bool bResolved = Note.IsValid() && IsResolved(*Note);

	const FString Group = GetNoteGroupDisplayName(Note);
	FString Subtitle = Group;
	if (Note.IsValid())
	{
		const FString Version = FOstraNoteVersion::GetVersionLabel(*Note);
		Subtitle = Group.IsEmpty() ? Version : Group + Separator + Version;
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
			.OnClicked_Lambda([WeakTab] {
				if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
				{
					Tab->CloseOverlay();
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
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(STextBlock)
				.Text(FText::FromString(Note.IsValid() ? Note->Name : FString()))
				.Font(OstraStyle::GetFont(EOstraFont::Title))
				.ColorAndOpacity(FLinearColor::White)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 2, 0, 0)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Subtitle))
				.Font(OstraStyle::GetFont(EOstraFont::Detail))
				.ColorAndOpacity(OstraColors::Grey(0.18f))
			]
		];

	TSharedRef<SWidget> Right =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(6, 0, 6, 0)
		[
			SNew(SBox)
			.Visibility(bPreviewable ? EVisibility::Visible : EVisibility::Collapsed)
			[
				SNew(SButton)
				.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton"))
				.ContentPadding(2)
				.ToolTipText(PreviewTip)
				.OnClicked_Lambda([WeakTab] {
					if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
					{
						Tab->OpenNotePreview(Tab->ActiveNote);
					}
					return FReply::Handled();
				})
				[
					SNew(SImage).Image(FAppStyle::Get().GetBrush("Level.VisibleIcon16x")).ColorAndOpacity(OstraColors::Grey(0.55f))
				]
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
				.ButtonColorAndOpacity(bResolved ? OstraColors::Grey(0.085f) : OstraColors::Orange)
				.OnClicked_Lambda([WeakTab] {
					const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
					return Tab.IsValid() ? Tab->OnToggleStatusClicked() : FReply::Handled();
				})
				[
					SNew(STextBlock)
					.Text(bResolved ? LOCTEXT("Reopen", "Reopen") : LOCTEXT("MarkResolved", "Mark Resolved"))
					.Font(OstraStyle::GetFont(EOstraFont::Label))
					.ColorAndOpacity(FLinearColor::White)
				]
			]
		];

	const TSharedRef<SVerticalBox> RepliesBox = SNew(SVerticalBox);
	if (Note.IsValid() && Note->Replies.Num() > 0)
	{
		TArray<FOstraComment> Sorted = Note->Replies;
		Sorted.Sort([](const FOstraComment& A, const FOstraComment& B) {
			return A.DateCreated.Compare(B.DateCreated, ESearchCase::IgnoreCase) < 0;
		});
		for (const FOstraComment& Reply : Sorted)
		{
			RepliesBox->AddSlot().AutoHeight().Padding(0)[BuildBubble(Reply, UserId)];
		}
	}
	else if (Note.IsValid())
	{
		RepliesBox->AddSlot().AutoHeight().Padding(16, 18, 16, 18)
		[
			SNew(STextBlock)
			.Text(LOCTEXT("NoComments", "No comments yet."))
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::Grey(0.25f))
		];
	}

	TSharedPtr<SWidget> FooterContent;
	if (Note.IsValid() && Note->bIsLegacy)
	{
		FooterContent = SNew(STextBlock)
			.Text(LOCTEXT("LegacyReply", "Legacy note, replies no longer supported"))
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity(OstraColors::Grey(0.28f))
			.Justification(ETextJustify::Center);
	}
	else
	{
		FooterContent =
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.f)
			.Padding(0, 0, 10, 0)
			[
				SAssignNew(ReplyTextBox, SEditableTextBox)
				.HintText(LOCTEXT("ReplyHint", "Write a reply\u2026"))
				.Font(OstraStyle::GetFont(EOstraFont::Body))
				.OnTextCommitted_Lambda([this](const FText&, ETextCommit::Type Commit) {
					if (Commit == ETextCommit::OnEnter)
					{
						OnReplyClicked();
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
					.IsEnabled_Lambda([WeakTab] {
						const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
						return Tab.IsValid() && !Tab->IsReplyInFlight();
					})
					.OnClicked_Lambda([WeakTab] {
						const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
						return Tab.IsValid() ? Tab->OnReplyClicked() : FReply::Handled();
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

	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Grey(0.01f))
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::Grey(0.03f))
				.Padding(FMargin(0, 0, 0, 1))
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.BorderBackgroundColor(OstraColors::HeaderBackground)
					.Padding(FMargin(14, 12, 14, 12))
					[
						OstraStyle::MakeFlowRow(Left, Right)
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
				.BorderBackgroundColor(OstraColors::Grey(0.03f))
				.Padding(FMargin(0, 1, 0, 0))
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.BorderBackgroundColor(OstraColors::Grey(0.01f))
					.Padding(FMargin(16, 12, 16, 12))
					[
						FooterContent.ToSharedRef()
					]
				]
			]
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
