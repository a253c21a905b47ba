// The Model tab's list of marked actors, its bound texts and visibilities, and its buttons.

#include "Model/Widgets/SOstraModelTab.h"

#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Model/OstraModelExporter.h"
#include "Core/OstraColors.h"

#define LOCTEXT_NAMESPACE "SOstraModelTab"

namespace
{
	/** Signed in with an asset active: what an export needs of the subsystem. */
	bool CanPublish(const UOstraEditorSubsystem* Subsystem)
	{
		return Subsystem && Subsystem->GetCredentials().IsValid() && !Subsystem->ActiveAsset.Id.IsEmpty();
	}
} // namespace

void SOstraModelTab::RefreshExportList()
{
	MarkedActors.Empty();
	for (AActor* Actor : FOstraModelExporter::GetMarkedActors(FOstraEngineUtils::GetEditorWorld()))
	{
		MarkedActors.Add(Actor);
	}
	if (!ListBox.IsValid())
	{
		return;
	}
	ListBox->ClearChildren();
	for (int32 Index = 0; Index < MarkedActors.Num(); ++Index)
	{
		if (Index > 0)
		{
			ListBox->AddSlot().AutoHeight()[OstraStyle::MakeDivider(OstraColors::CardBorder)];
		}
		ListBox->AddSlot().AutoHeight().Padding(18, 13, 18, 13)[GenerateExportRow(MarkedActors[Index], Index)];
	}
}

// clang-format off
TSharedRef<SWidget> SOstraModelTab::GenerateExportRow(TWeakObjectPtr<AActor> Actor, int32 Index)
{
	const FSlateFontInfo Body = OstraStyle::GetFont(EOstraFont::Field);
	const AActor* Resolved = Actor.Get();
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0, 0, 14, 0)
		[
			SNew(SBox)
			.WidthOverride(42.f)
			[
				SNew(STextBlock)
				.Text(FText::FromString(TEXT("MESH")))
				.Font(OstraStyle::GetFont(EOstraFont::Label))
				.ColorAndOpacity(OstraColors::TextDim)
			]
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.0f)
		.VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Text(FText::FromString(Resolved ? Resolved->GetActorLabel() : FString(TEXT("(stale)"))))
			.Font(Body)
			.ColorAndOpacity(OstraColors::TextPrimary)
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ContentPadding(4)
			.IsEnabled(this, &SOstraModelTab::IsIdle)
			.OnClicked(this, &SOstraModelTab::OnRemoveClicked, Index)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("RemoveBtn", "\u2715"))
				.Font(Body)
				.ColorAndOpacity(OstraColors::Error)
			]
		];
}
// clang-format on

FText SOstraModelTab::GetStatusText() const
{
	if (FOstraModelExporter::IsExporting() || MarkedActors.Num() > 0)
	{
		return FText::GetEmpty();
	}
	const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (Subsystem && !Subsystem->ActiveAsset.Id.IsEmpty())
	{
		return LOCTEXT("HintSelect", "Select a Static Mesh actor in the viewport to add it to the export list.");
	}
	return LOCTEXT("HintNoAsset", "Select an environment asset in the Projects tab, then mark meshes here for export.");
}

EVisibility SOstraModelTab::GetListVisibility() const
{
	return MarkedActors.Num() > 0 ? EVisibility::Visible : EVisibility::Collapsed;
}

EVisibility SOstraModelTab::GetAddButtonVisibility() const
{
	return SelectedActor.IsValid() ? EVisibility::Visible : EVisibility::Collapsed;
}

FText SOstraModelTab::GetAddButtonLabel() const
{
	if (const AActor* Actor = SelectedActor.Get())
	{
		return FText::Format(LOCTEXT("AddBtnFmt", "Add \"{0}\" to export list"),
		                     FText::FromString(Actor->GetActorLabel()));
	}
	return LOCTEXT("AddBtn", "Add to export list");
}

EVisibility SOstraModelTab::GetExportButtonVisibility() const
{
	return MarkedActors.Num() > 0 && CanPublish(FOstraEngineUtils::GetOstraSubsystem()) ? EVisibility::Visible
	                                                                                    : EVisibility::Collapsed;
}

FText SOstraModelTab::GetItemCountText() const
{
	return FText::Format(LOCTEXT("ItemCountFmt", "{0} items"), FText::AsNumber(MarkedActors.Num()));
}

FText SOstraModelTab::GetSummaryText() const
{
	const int32 Count = MarkedActors.Num();
	return Count == 1 ? FText::Format(LOCTEXT("SummarySingular", "{0} STATIC MESH & ACTORS"), FText::AsNumber(Count))
	                  : FText::Format(LOCTEXT("SummaryPlural", "{0} STATIC MESHES & ACTORS"), FText::AsNumber(Count));
}

bool SOstraModelTab::IsIdle() const
{
	return !FOstraModelExporter::IsExporting();
}

void SOstraModelTab::OnEditorSelectionChanged(UObject* Unused)
{
	SelectedActor.Reset();
	USelection* Selection = GEditor ? GEditor->GetSelectedActors() : nullptr;
	if (!Selection)
	{
		return;
	}
	for (FSelectionIterator It(*Selection); It; ++It)
	{
		AActor* Actor = Cast<AActor>(*It);
		if (Actor && Actor->FindComponentByClass<UStaticMeshComponent>())
		{
			SelectedActor = Actor;
			break;
		}
	}
	InvalidateTab();
}

FReply SOstraModelTab::OnAddClicked()
{
	if (AActor* Actor = SelectedActor.Get())
	{
		FOstraModelExporter::SetMarked(Actor, true);
		RefreshExportList();
		InvalidateTab();
	}
	return FReply::Handled();
}

FReply SOstraModelTab::OnRemoveClicked(int32 Index)
{
	if (MarkedActors.IsValidIndex(Index))
	{
		FOstraModelExporter::SetMarked(MarkedActors[Index].Get(), false);
		RefreshExportList();
		InvalidateTab();
	}
	return FReply::Handled();
}

FReply SOstraModelTab::OnExportClicked()
{
	if (FOstraModelExporter::IsExporting() || MarkedActors.Num() == 0)
	{
		return FReply::Handled();
	}
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (CanPublish(Subsystem))
	{
		const TWeakPtr<SOstraModelTab> WeakTab = StaticCastSharedRef<SOstraModelTab>(AsShared());
		FOstraModelExporter::ExportMarkedModels(
		    Subsystem,
		    [WeakTab](bool bOk, FString Error)
		    {
			    const TSharedPtr<SOstraModelTab> Tab = WeakTab.Pin();
			    if (!Tab.IsValid())
			    {
				    return;
			    }
			    if (UOstraEditorSubsystem* Current = FOstraEngineUtils::GetOstraSubsystem())
			    {
				    Current->BroadcastStatus(bOk ? FString(TEXT("Export complete."))
				                                 : FString::Printf(TEXT("Model export failed: %s"), *Error));
			    }
			    Tab->InvalidateTab();
		    });
		InvalidateTab();
	}
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
