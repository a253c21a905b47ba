/*
 * Builds one note's clickable row. It shows a zero-padded number, the title (with a pencil mark
 * for annotations), the upper-cased author and creation date, and a version label. It also has
 * preview and frame icon buttons, and a click on the row itself opens the note. All three actions
 * go through OnFlow, which turns a flow call into a click handler that holds the flow weakly and
 * the row's note pointer. Each value is read once here, so a changed note shows only after the row
 * is rebuilt.
 */
#include "Notes/Widgets/SOstraNoteRow.h"

#include "Core/OstraColors.h"
#include "Core/OstraNoteVersion.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Notes/Widgets/SOstraNoteGroupCard.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

// clang-format off
void SOstraNoteRow::Construct(const FArguments& InArgs)
{
	const TSharedPtr<FOstraNote> Note = InArgs._Note;
	// A null note gets an empty box instead of being dereferenced by the steps below.
	if (!Note.IsValid())
	{
		ChildSlot[SNew(SBox)];
		return;
	}
	const int32 Index = InArgs._Index;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const FOstraIconButtonLayout IconLayout{.Padding = FMargin(2),
	                                        .ButtonStyle = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton")};
	const TWeakPtr<FOstraNotesFlow> WeakFlow = InArgs._Flow;
	const bool bOpen = !FOstraNotesFlow::IsResolved(*Note);
	const bool bAnnotation = Note->NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase);
	// An empty author name shows as "Unknown" in the meta line.
	const FString Author = Note->AuthorName.IsEmpty() ? FString(TEXT("Unknown")) : Note->AuthorName;
	const FString Meta = (Author + TEXT("  \u00B7  ") + SOstraNoteGroupCard::FormatDate(Note->DateCreated)).ToUpper();
	// The row is outdated only when the latest version is at least 1 and differs from the note's.
	// For example, version 2 with latest 3 turns the label orange; a latest version of 0 never
	// does.
	const bool bOutdated = Note->AssetLatestVersion >= 1 && Note->AssetLatestVersion != Note->AssetVersion;
	const FString Title = (bAnnotation ? TEXT("\u270E  ") : TEXT("")) + FOstraNotesFlow::GetNoteDisplayTitle(*Note);
	// Previewing needs a node id or a model or image note. The tooltip checks model first, then
	// image, so a note with only a node id gets the panorama text.
	const bool bPreviewable = !Note->NodeId.IsEmpty() || Note->bIsModelNote || Note->bIsImageNote;
	const FText PreviewTip = Note->bIsModelNote   ? LOCTEXT("PreviewModelRowTooltip", "Preview model in the Ostra Viewer")
	                         : Note->bIsImageNote ? LOCTEXT("PreviewImageRowTooltip", "Preview photo in the Ostra Viewer")
	                                              : LOCTEXT("PreviewRowTooltip", "Preview panorama in the Ostra Viewer");
	// OnFlow takes a flow action and returns a click lambda. Each click pins the weak flow and
	// runs the action with the captured note. If the flow is gone the click does nothing, but it
	// still returns Handled.
	const auto OnFlow = [WeakFlow, Note](TFunction<void(FOstraNotesFlow&, const TSharedPtr<FOstraNote>&)> Action)
	{
		return [WeakFlow, Note, Action]
		{
			if (const TSharedPtr<FOstraNotesFlow> Flow = WeakFlow.Pin())
			{
				Action(*Flow, Note);
			}
			return FReply::Handled();
		};
	};

	TSharedRef<SWidget> Left =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 12, 0)
		[
			SNew(STextBlock)
			.Text(FText::FromString(FString::Printf(TEXT("%02d"), Index + 1)))
			.Font(OstraStyle::GetFont(EOstraFont::Detail))
			.ColorAndOpacity(OstraColors::NotesSecondaryText)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			OstraStyle::MakeTitleAndSubtitle(
				{FText::FromString(Title), OstraStyle::GetFont(EOstraFont::Field), bOpen ? OstraColors::NotesRowTitle : OstraColors::Resolved},
				{FText::FromString(Meta), OstraStyle::GetFont(EOstraFont::Caption), OstraColors::NotesSecondaryText}, 2.f)
		];

	TSharedRef<SWidget> Right =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(8, 0, 4, 0)
		[
			SNew(STextBlock)
			.Text(FText::FromString(FOstraNoteVersion::GetVersionLabel(*Note)))
			.Font(OstraStyle::GetFont(EOstraFont::Caption))
			.ColorAndOpacity(bOutdated ? OstraColors::Orange : OstraColors::NotesSecondaryText)
			.ToolTipText(LOCTEXT("VersionTooltip", "Asset version this note was left on"))
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 4, 0)
		[
			SNew(SBox)
			.Visibility(bPreviewable ? EVisibility::Visible : EVisibility::Collapsed)
			[
				OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Level.VisibleIcon16x"), OstraColors::NotesIcon, PreviewTip,
				                           FOnClicked::CreateLambda(OnFlow([](FOstraNotesFlow& Flow, const TSharedPtr<FOstraNote>& Clicked) { Flow.OpenPreview(Clicked); })),
				                           IconLayout)
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 4, 0)
		[
			OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Icons.Find"), OstraColors::NotesIcon,
			                           LOCTEXT("FrameNoteTooltip", "Frame marker in viewport"),
			                           FOnClicked::CreateLambda(OnFlow([](FOstraNotesFlow& Flow, const TSharedPtr<FOstraNote>& Clicked) { Flow.FrameNoteInViewport(*Clicked); })),
			                           IconLayout)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 0, 0)
		[
			SNew(STextBlock)
			.Text(FText::FromString(TEXT("\u203A")))
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::NotesQuietText)
		];

	// The outer border's 1-pixel bottom padding lets its line colour show as a divider under each
	// row.
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::NotesRowLine)
		.Padding(FMargin(0, 0, 0, 1))
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(Index % 2 == 0 ? OstraColors::NotesRowEven : OstraColors::NotesRowOdd)
			.Padding(0)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetGalleryCellButtonStyle())
				.ContentPadding(FMargin(32, 10, 16, 10))
				.OnClicked_Lambda(OnFlow([](FOstraNotesFlow& Flow, const TSharedPtr<FOstraNote>& Clicked) { Flow.OpenNote(Clicked); }))
				[
					OstraStyle::MakeFlowRow(Left, Right)
				]
			]
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
