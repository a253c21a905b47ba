// The Notes tab's list: the Camera and Model sections, one card per note group and one row per note.

#include "Core/OstraColors.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Misc/DateTime.h"
#include "Core/OstraNoteVersion.h"
#include "Notes/Widgets/SOstraNotesTab.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

namespace
{
	bool IsOpen(const FOstraNote& Note)
	{
		return !Note.Status.Equals(TEXT("resolved"), ESearchCase::IgnoreCase);
	}

	/** "Mar 5, 2025" for an ISO 8601 time (in UTC); otherwise the text's first 10 characters. */
	FString FormatNoteDate(const FString& Date)
	{
		FDateTime Parsed;
		if (FDateTime::ParseIso8601(*Date, Parsed))
		{
			return FString::Printf(TEXT("%s %d, %d"), FOstraEngineUtils::GetShortMonthName(Parsed.GetMonth()),
			                       Parsed.GetDay(), Parsed.GetYear());
		}
		return Date.Left(10);
	}

	int32 CountOpen(const TArray<TSharedPtr<FOstraNote>>& Notes)
	{
		int32 Open = 0;
		for (const TSharedPtr<FOstraNote>& Note : Notes)
		{
			Open += Note.IsValid() && IsOpen(*Note) ? 1 : 0;
		}
		return Open;
	}

	FString LatestUpdate(const TArray<TSharedPtr<FOstraNote>>& Notes)
	{
		FString Latest;
		for (const TSharedPtr<FOstraNote>& Note : Notes)
		{
			if (Note.IsValid() && Note->DateModified.Compare(Latest, ESearchCase::IgnoreCase) > 0)
			{
				Latest = Note->DateModified;
			}
		}
		return Latest;
	}
} // namespace

void SOstraNotesTab::RebuildCameraList()
{
	CameraGroups = GroupNotesByNodeId();
	ModelGroups = GroupNotesBySceneObject();
	if (!CameraListBox.IsValid())
	{
		return;
	}
	CameraListBox->ClearChildren();
	const bool bSearching = !SearchText.IsEmpty();
	AddListSection(LOCTEXT("CameraNotesSection", "Camera"), &SOstraNotesTab::bCameraSectionExpanded, CameraGroups,
	               &SOstraNotesTab::BuildCameraCard, 0.f, bSearching);
	AddListSection(LOCTEXT("ModelNotesSection", "Model"), &SOstraNotesTab::bModelSectionExpanded, ModelGroups,
	               &SOstraNotesTab::BuildModelCard, CameraGroups.Num() > 0 ? 10.f : 0.f, bSearching);
}

template <typename GroupType>
void SOstraNotesTab::AddListSection(const FText& Title, bool SOstraNotesTab::*SectionFlag,
                                    const TArray<GroupType>& Groups,
                                    TSharedRef<SWidget> (SOstraNotesTab::*BuildCard)(const GroupType&),
                                    float TopPadding, bool bSearching)
{
	if (Groups.Num() == 0)
	{
		return;
	}
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const auto IsExpanded = [WeakTab, SectionFlag, bSearching]
	{
		const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
		return bSearching || (Tab.IsValid() && (*Tab).*SectionFlag);
	};
	const TSharedRef<SVerticalBox> Cards =
	    SNew(SVerticalBox)
	        .Visibility_Lambda([IsExpanded] { return IsExpanded() ? EVisibility::Visible : EVisibility::Collapsed; });
	int32 OpenTotal = 0;
	for (const GroupType& Group : Groups)
	{
		Cards->AddSlot().AutoHeight().Padding(12, 0, 12, 10)[(this->*BuildCard)(Group)];
		OpenTotal += CountOpen(Group.Notes);
	}
	const TSharedRef<SWidget> Chip = OstraStyle::MakeChip(FText::AsNumber(OpenTotal));
	Chip->SetToolTipText(LOCTEXT("OpenNotesChipTip", "Open notes"));
	CameraListBox->AddSlot().AutoHeight().Padding(0, TopPadding, 0, 0)[OstraStyle::MakeCollapsibleSectionHeader(
	    Title.ToUpper(), OstraStyle::GetFont(EOstraFont::SectionTitle), IsExpanded,
	    [WeakTab, SectionFlag]
	    {
		    if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
		    {
			    (*Tab).*SectionFlag = !((*Tab).*SectionFlag);
		    }
	    },
	    Chip, nullptr, OstraColors::SectionBackground, OstraColors::SectionTitle)];
	CameraListBox->AddSlot().AutoHeight().Padding(0, 12, 0, 0)[Cards];
}

TSharedRef<SWidget> SOstraNotesTab::BuildCameraCard(const FCameraGroup& Group)
{
	return BuildGroupCard(Group.Key, Group.DisplayName, CountOpen(Group.Notes), LatestUpdate(Group.Notes), Group.Notes,
	                      &SOstraNotesTab::ExpandedCameraGroups);
}

TSharedRef<SWidget> SOstraNotesTab::BuildModelCard(const FModelNoteGroup& Group)
{
	const FString Name = Group.SceneObjectName.IsEmpty() ? FString(TEXT("(unknown object)")) : Group.SceneObjectName;
	return BuildGroupCard(Group.SceneObjectName, Name, CountOpen(Group.Notes), LatestUpdate(Group.Notes), Group.Notes,
	                      &SOstraNotesTab::ExpandedModelGroups);
}

// clang-format off
TSharedRef<SWidget> SOstraNotesTab::BuildGroupCard(const FString& Key, const FString& DisplayName, int32 OpenCount,
                                                   const FString& Latest, const TArray<TSharedPtr<FOstraNote>>& Notes,
                                                   TSet<FString> SOstraNotesTab::*ExpandedSet)
{
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const bool bSearching = !SearchText.IsEmpty();
	const bool bExpanded = (this->*ExpandedSet).Contains(Key) || bSearching;
	const bool bAllResolved = OpenCount == 0 && Notes.Num() > 0;

	const TSharedRef<SVerticalBox> NotesBox = SNew(SVerticalBox);
	for (int32 Index = 0; Index < Notes.Num(); ++Index)
	{
		NotesBox->AddSlot().AutoHeight()[BuildNoteRow(Notes[Index], Index)];
	}
	const FString Summary = FString::Printf(TEXT("%d %s  \u00B7  Updated %s"), Notes.Num(),
	                                        Notes.Num() == 1 ? TEXT("note") : TEXT("notes"), *FormatNoteDate(Latest))
	                            .ToUpper();
	const FString Tag = bAllResolved ? FString(TEXT("[ALL RESOLVED]")) : FString::Printf(TEXT("[%d OPEN]"), OpenCount);

	TSharedRef<SWidget> HeaderButton =
		SNew(SButton)
		.ButtonStyle(&OstraStyle::GetGalleryCellButtonStyle())
		.ContentPadding(FMargin(4, 10, 4, 10))
		.OnClicked_Lambda([WeakTab, Key, ExpandedSet] {
			if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
			{
				TSet<FString>& Set = (*Tab).*ExpandedSet;
				if (Set.Contains(Key))
				{
					Set.Remove(Key);
				}
				else
				{
					Set.Add(Key);
				}
				Tab->RebuildCameraList();
			}
			return FReply::Handled();
		})
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 10, 0)
				[
					SNew(SImage)
					.Image(FAppStyle::Get().GetBrush(bExpanded ? "TreeArrow_Expanded" : "TreeArrow_Collapsed"))
					.ColorAndOpacity(OstraColors::Grey(0.48f))
				]
				+ SHorizontalBox::Slot().FillWidth(1.f)
				[
					SNew(STextBlock)
					.Text(FText::FromString(DisplayName.ToUpper()))
					.Font(OstraStyle::GetFont(EOstraFont::Title))
					.ColorAndOpacity(OstraColors::Grey(0.92f))
					.AutoWrapText(true)
				]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(10, 0, 0, 0)
				[
					SNew(STextBlock)
					.Text(FText::FromString(Tag))
					.Font(OstraStyle::GetFont(EOstraFont::Label))
					.ColorAndOpacity(bAllResolved ? OstraColors::Resolved : OstraColors::Orange)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 4, 0, 0)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Summary))
				.Font(OstraStyle::GetFont(EOstraFont::Detail))
				.ColorAndOpacity(OstraColors::Grey(0.4f))
				.AutoWrapText(true)
			]
		];

	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Grey(0.024f))
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()[HeaderButton]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(4, 6, 4, 0)
			[
				SNew(SBox)
				.HeightOverride(1.f)
				[
					SNew(SBorder).BorderImage(WhiteBrush).BorderBackgroundColor(OstraColors::Grey(0.08f))
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 6, 0, 8)
			[
				SNew(SBox)
				.Visibility_Lambda([WeakTab, Key, ExpandedSet, bSearching] {
					const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin();
					if (!Tab.IsValid())
					{
						return EVisibility::Collapsed;
					}
					return ((*Tab).*ExpandedSet).Contains(Key) || bSearching ? EVisibility::Visible : EVisibility::Collapsed;
				})
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.Padding(18, 0, 0, 0)
					[
						SNew(SBox)
						.WidthOverride(2.f)
						[
							SNew(SBorder).BorderImage(WhiteBrush).BorderBackgroundColor(OstraColors::Grey(0.22f))
						]
					]
					+ SHorizontalBox::Slot().FillWidth(1.f)[NotesBox]
				]
			]
		];
}

TSharedRef<SWidget> SOstraNotesTab::BuildNoteRow(TSharedPtr<FOstraNote> Note, int32 Index)
{
	if (!Note.IsValid())
	{
		return SNew(SBox);
	}
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const FButtonStyle& SimpleButton = FAppStyle::Get().GetWidgetStyle<FButtonStyle>("SimpleButton");
	const TWeakPtr<SOstraNotesTab> WeakTab = StaticCastSharedRef<SOstraNotesTab>(AsShared());
	const bool bOpen = IsOpen(*Note);
	const bool bAnnotation = Note->NoteType.Equals(TEXT("annotation"), ESearchCase::IgnoreCase);
	const FString Author = Note->AuthorName.IsEmpty() ? FString(TEXT("Unknown")) : Note->AuthorName;
	const FString Meta = (Author + TEXT("  \u00B7  ") + FormatNoteDate(Note->DateCreated)).ToUpper();
	const bool bOutdated = Note->AssetLatestVersion >= 1 && Note->AssetLatestVersion != Note->AssetVersion;
	const FString Title = (bAnnotation ? TEXT("\u270E  ") : TEXT("")) + GetNoteDisplayTitle(*Note);
	const bool bPreviewable = !Note->NodeId.IsEmpty() || Note->bIsModelNote || Note->bIsImageNote;
	const FText PreviewTip = Note->bIsModelNote   ? LOCTEXT("PreviewModelRowTooltip", "Preview model in the Ostra Viewer")
	                         : Note->bIsImageNote ? LOCTEXT("PreviewImageRowTooltip", "Preview photo in the Ostra Viewer")
	                                              : LOCTEXT("PreviewRowTooltip", "Preview panorama in the Ostra Viewer");
	// Each click reaches the tab weakly and keeps the row's copy of the note alive.
	const auto OnTab = [WeakTab, Note](void (SOstraNotesTab::*Action)(TSharedPtr<FOstraNote>))
	{
		return [WeakTab, Note, Action]
		{
			if (const TSharedPtr<SOstraNotesTab> Tab = WeakTab.Pin())
			{
				((*Tab).*Action)(Note);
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
			.ColorAndOpacity(OstraColors::Grey(0.4f))
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(STextBlock)
				.Text(FText::FromString(Title))
				.Font(OstraStyle::GetFont(EOstraFont::Field))
				.ColorAndOpacity(bOpen ? OstraColors::Grey(0.9f) : OstraColors::Resolved)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 2, 0, 0)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Meta))
				.Font(OstraStyle::GetFont(EOstraFont::Caption))
				.ColorAndOpacity(OstraColors::Grey(0.4f))
			]
		];

	TSharedRef<SWidget> Right =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(8, 0, 4, 0)
		[
			SNew(STextBlock)
			.Text(FText::FromString(FOstraNoteVersion::GetVersionLabel(*Note)))
			.Font(OstraStyle::GetFont(EOstraFont::Caption))
			.ColorAndOpacity(bOutdated ? OstraColors::Orange : OstraColors::Grey(0.4f))
			.ToolTipText(LOCTEXT("VersionTooltip", "Asset version this note was left on"))
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 4, 0)
		[
			SNew(SBox)
			.Visibility(bPreviewable ? EVisibility::Visible : EVisibility::Collapsed)
			[
				SNew(SButton)
				.ButtonStyle(&SimpleButton)
				.ContentPadding(2)
				.ToolTipText(PreviewTip)
				.OnClicked_Lambda(OnTab(&SOstraNotesTab::OpenNotePreview))
				[
					SNew(SImage).Image(FAppStyle::Get().GetBrush("Level.VisibleIcon16x")).ColorAndOpacity(OstraColors::Grey(0.55f))
				]
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 4, 0)
		[
			SNew(SButton)
			.ButtonStyle(&SimpleButton)
			.ContentPadding(2)
			.ToolTipText(LOCTEXT("FrameNoteTooltip", "Frame marker in viewport"))
			.OnClicked_Lambda(OnTab(&SOstraNotesTab::FrameNoteInViewport))
			[
				SNew(SImage).Image(FAppStyle::Get().GetBrush("Icons.Find")).ColorAndOpacity(OstraColors::Grey(0.55f))
			]
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(4, 0, 0, 0)
		[
			SNew(STextBlock)
			.Text(FText::FromString(TEXT("\u203A")))
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::Grey(0.35f))
		];

	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Grey(0.085f))
		.Padding(FMargin(0, 0, 0, 1))
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(Index % 2 == 0 ? OstraColors::Grey(0.031f) : OstraColors::Grey(0.042f))
			.Padding(0)
			[
				SNew(SButton)
				.ButtonStyle(&OstraStyle::GetGalleryCellButtonStyle())
				.ContentPadding(FMargin(32, 10, 16, 10))
				.OnClicked_Lambda(OnTab(&SOstraNotesTab::OpenNote))
				[
					OstraStyle::MakeFlowRow(Left, Right)
				]
			]
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
