// The Capture tab's render queue: one row per grid, spline and standalone camera, selected per camera.

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "EngineUtils.h"
#include "Styling/AppStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	/** The cameras of a row whose owner is still valid. */
	const TArray<TObjectPtr<AOstraCaptureMarker>>* RowChildren(const FOstraRenderListItem& Item)
	{
		if (Item.Grid)
		{
			return IsValid(Item.WeakGrid.Get()) ? &Item.WeakGrid.Get()->ChildMarkers : nullptr;
		}
		if (Item.Spline)
		{
			return IsValid(Item.WeakSpline.Get()) ? &Item.WeakSpline.Get()->ChildMarkers : nullptr;
		}
		return nullptr;
	}

	TWeakObjectPtr<AActor> RowActor(const FOstraRenderListItem& Item)
	{
		if (Item.Grid)
		{
			return TWeakObjectPtr<AActor>(Item.WeakGrid.Get());
		}
		if (Item.Spline)
		{
			return TWeakObjectPtr<AActor>(Item.WeakSpline.Get());
		}
		return TWeakObjectPtr<AActor>(Item.WeakMarker.Get());
	}
} // namespace

bool NaturalNameLess(const FString& A, const FString& B)
{
	int32 I = 0;
	int32 J = 0;
	while (I < A.Len() && J < B.Len())
	{
		if (FChar::IsDigit(A[I]) && FChar::IsDigit(B[J]))
		{
			// Long runs wrap as the 32-bit value they form; unsigned so that the wrap is defined.
			uint32 NumberA = 0;
			uint32 NumberB = 0;
			while (I < A.Len() && FChar::IsDigit(A[I]))
			{
				NumberA = NumberA * 10u + static_cast<uint32>(A[I++] - TEXT('0'));
			}
			while (J < B.Len() && FChar::IsDigit(B[J]))
			{
				NumberB = NumberB * 10u + static_cast<uint32>(B[J++] - TEXT('0'));
			}
			if (NumberA != NumberB)
			{
				return static_cast<int32>(NumberA) < static_cast<int32>(NumberB);
			}
			continue;
		}
		if (A[I] != B[J])
		{
			return A[I] < B[J];
		}
		++I;
		++J;
	}
	return A.Len() < B.Len();
}

void SOstraCaptureTab::RefreshMarkerList()
{
	QueueItems.Empty();
	UWorld* World = FOstraEngineUtils::GetEditorWorld();
	if (!World)
	{
		return;
	}

	TSet<AOstraCaptureMarker*> Attached;
	for (TActorIterator<AOstraGridMarker> It(World); It; ++It)
	{
		AOstraGridMarker* Grid = *It;
		if (!IsValid(Grid))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Grid = Grid;
		Item->WeakGrid = Grid;
		QueueItems.Add(Item);
		for (AOstraCaptureMarker* Child : Grid->ChildMarkers)
		{
			Attached.Add(Child);
		}
	}
	for (TActorIterator<AOstraSplineMarker> It(World); It; ++It)
	{
		AOstraSplineMarker* Spline = *It;
		if (!IsValid(Spline))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Spline = Spline;
		Item->WeakSpline = Spline;
		QueueItems.Add(Item);
		for (AOstraCaptureMarker* Child : Spline->ChildMarkers)
		{
			Attached.Add(Child);
		}
	}
	for (TActorIterator<AOstraCaptureMarker> It(World); It; ++It)
	{
		AOstraCaptureMarker* Marker = *It;
		if (!IsValid(Marker) || Attached.Contains(Marker))
		{
			continue;
		}
		TSharedPtr<FOstraRenderListItem> Item = MakeShared<FOstraRenderListItem>();
		Item->Marker = Marker;
		Item->WeakMarker = Marker;
		QueueItems.Add(Item);
	}

	for (auto It = SelectedMarkers.CreateIterator(); It; ++It)
	{
		if (!IsListedCamera(*It))
		{
			It.RemoveCurrent();
		}
	}

	if (QueueListBox.IsValid())
	{
		QueueListBox->ClearChildren();
		for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
		{
			QueueListBox->AddSlot().AutoHeight().Padding(0, 0, 0, 10)[GenerateQueueRow(Item)];
		}
	}
}

bool SOstraCaptureTab::IsListedCamera(AOstraCaptureMarker* Marker) const
{
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = RowChildren(*Item))
		{
			for (AOstraCaptureMarker* Child : *Children)
			{
				if (Child == Marker)
				{
					return true;
				}
			}
		}
		else if (!Item->Grid && !Item->Spline && Item->Marker == Marker && IsValid(Item->WeakMarker.Get()))
		{
			return true;
		}
	}
	return false;
}

void SOstraCaptureTab::RefreshActiveAssetVersion()
{
	UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
	if (!Subsystem || Subsystem->ActiveAsset.Id.IsEmpty())
	{
		return;
	}
	// The subsystem refreshes the active asset's latest version from the reply itself.
	Subsystem->FetchAssetAsync(Subsystem->ActiveAsset.Id, [](bool, FOstraAsset) {});
}

bool SOstraCaptureTab::IsRowSelected(TSharedPtr<FOstraRenderListItem> Item) const
{
	if (!Item.IsValid())
	{
		return false;
	}
	if (Item->Grid || Item->Spline)
	{
		const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = RowChildren(*Item);
		if (!Children)
		{
			return false;
		}
		for (AOstraCaptureMarker* Child : *Children)
		{
			if (IsValid(Child) && SelectedMarkers.Contains(Child))
			{
				return true;
			}
		}
		return false;
	}
	return IsValid(Item->WeakMarker.Get()) && SelectedMarkers.Contains(Item->Marker);
}

void SOstraCaptureTab::SetRowSelected(TSharedPtr<FOstraRenderListItem> Item, bool bSelected)
{
	if (!Item.IsValid())
	{
		return;
	}
	if (Item->Grid || Item->Spline)
	{
		if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = RowChildren(*Item))
		{
			for (AOstraCaptureMarker* Child : *Children)
			{
				if (!IsValid(Child))
				{
					continue;
				}
				if (bSelected)
				{
					SelectedMarkers.Add(Child);
				}
				else
				{
					SelectedMarkers.Remove(Child);
				}
			}
		}
		return;
	}
	if (IsValid(Item->WeakMarker.Get()))
	{
		if (bSelected)
		{
			SelectedMarkers.Add(Item->Marker);
		}
		else
		{
			SelectedMarkers.Remove(Item->Marker);
		}
	}
}

int32 SOstraCaptureTab::GetSelectedRowCount() const
{
	int32 Count = 0;
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		Count += IsRowSelected(Item) ? 1 : 0;
	}
	return Count;
}

FReply SOstraCaptureTab::OnSelectAllClicked()
{
	const bool bSelect = GetSelectedRowCount() < QueueItems.Num();
	for (const TSharedPtr<FOstraRenderListItem>& Item : QueueItems)
	{
		SetRowSelected(Item, bSelect);
	}
	return FReply::Handled();
}

EOstraQueueRowStatus SOstraCaptureTab::GetRowStatus(TWeakObjectPtr<AActor> Actor) const
{
	if (!Actor.IsValid())
	{
		return EOstraQueueRowStatus::None;
	}
	const EOstraQueueRowStatus* Status = RowStatus.Find(Actor);
	return Status ? *Status : EOstraQueueRowStatus::None;
}

// clang-format off
TSharedRef<SWidget> SOstraCaptureTab::GenerateQueueRow(TSharedPtr<FOstraRenderListItem> Item)
{
	FString Name;
	const TCHAR* Kind = TEXT("Photo");
	int32 Cameras = 1;
	AOstraCaptureMarker* ResolutionSource = nullptr;
	if (Item->Grid)
	{
		AOstraGridMarker* Grid = Item->WeakGrid.Get();
		Kind = TEXT("Grid");
		Name = IsValid(Grid) ? Grid->GridName : TEXT("(Invalid Grid)");
		Cameras = IsValid(Grid) ? Grid->ChildMarkers.Num() : 0;
		ResolutionSource = IsValid(Grid) && Grid->ChildMarkers.Num() > 0 ? Grid->ChildMarkers[0].Get() : nullptr;
	}
	else if (Item->Spline)
	{
		AOstraSplineMarker* Spline = Item->WeakSpline.Get();
		Kind = TEXT("Spline");
		Name = IsValid(Spline) ? Spline->SplineName : TEXT("(Invalid Spline)");
		Cameras = IsValid(Spline) ? Spline->ChildMarkers.Num() : 0;
		ResolutionSource = IsValid(Spline) && Spline->ChildMarkers.Num() > 0 ? Spline->ChildMarkers[0].Get() : nullptr;
	}
	else
	{
		AOstraCaptureMarker* Marker = Item->WeakMarker.Get();
		Name = !IsValid(Marker) ? TEXT("(Invalid)") : (Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName);
		ResolutionSource = Marker;
	}
	const FIntPoint Size =
		IsValid(ResolutionSource) ? ResolutionToSize(ResolutionSource->RenderSettings.Resolution) : FIntPoint(0, 0);
	const FString Detail = FString::Printf(TEXT("%s \u00B7 %d camera%s \u00B7 %d \u00D7 %d"), Kind, Cameras,
	                                       Cameras == 1 ? TEXT("") : TEXT("s"), Size.X, Size.Y);
	const TWeakObjectPtr<AActor> Actor = RowActor(*Item);

	TSharedRef<SWidget> Content =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0, 0, 14, 0)
		[
			SNew(SCheckBox)
			.IsChecked_Lambda([this, Item] { return IsRowSelected(Item) ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
			.OnCheckStateChanged_Lambda([this, Item](ECheckBoxState State) {
				SetRowSelected(Item, State == ECheckBoxState::Checked);
			})
		]
		+ SHorizontalBox::Slot()
		.FillWidth(1.f)
		.VAlign(VAlign_Center)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(STextBlock)
				.Text(FText::FromString(Name))
				.Font(OstraStyle::GetFont(EOstraFont::Title))
				.ColorAndOpacity(OstraColors::TextBright)
				.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0, 6, 0, 0)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
				.Padding(0, 0, 10, 0)
				[
					SNew(SBox)
					.Visibility_Lambda([this, Actor] {
						return GetRowStatus(Actor) != EOstraQueueRowStatus::None ? EVisibility::Visible : EVisibility::Collapsed;
					})
					[
						SNew(SBorder)
						.BorderImage(FAppStyle::Get().GetBrush("WhiteBrush"))
						.Padding(FMargin(8, 3))
						.BorderBackgroundColor_Lambda([this, Actor] {
							return FSlateColor(GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered ? OstraColors::Hex(0x2F, 0x4A, 0x2F)
							                                                                         : OstraColors::ChipFill);
						})
						[
							SNew(STextBlock)
							.Font(OstraStyle::GetChipFont())
							.Text_Lambda([this, Actor] {
								return GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered
									? LOCTEXT("StatusRendered", "Rendered")
									: LOCTEXT("StatusRendering", "Rendering");
							})
							.ColorAndOpacity_Lambda([this, Actor] {
								return FSlateColor(GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered ? OstraColors::Success
								                                                                         : OstraColors::ChipText);
							})
						]
					]
				]
				+ SHorizontalBox::Slot()
				.FillWidth(1.f)
				.VAlign(VAlign_Center)
				[
					SNew(STextBlock)
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::TextMuted)
					.Text_Lambda([this, Actor, Detail] {
						const FDateTime* Date = Actor.IsValid() ? RowRenderDates.Find(Actor) : nullptr;
						return FText::FromString(Date ? Detail + TEXT("  \u00B7  ") + Date->ToString(TEXT("%Y-%m-%d")) : Detail);
					})
				]
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(14, 0, 0, 0)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ToolTipText(LOCTEXT("PreviewCaptureTip", "Show/hide camera preview for the first camera in this capture"))
			.OnClicked_Lambda([this, Item] {
				if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = RowChildren(*Item))
				{
					if (Children->Num() > 0 && (*Children)[0])
					{
						ToggleCameraPreview((*Children)[0].Get());
					}
				}
				else if (!Item->Grid && !Item->Spline && Item->Marker)
				{
					ToggleCameraPreview(Item->WeakMarker.Get());
				}
				return FReply::Handled();
			})
			[
				SNew(SBox)
				.WidthOverride(14.f)
				.HeightOverride(14.f)
				[
					SNew(SImage)
					.Image(FAppStyle::Get().GetBrush("Icons.Visible"))
					.ColorAndOpacity(OstraColors::TextSubtle)
				]
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(10, 0, 0, 0)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ToolTipText(LOCTEXT("DeleteCaptureTip", "Remove this capture"))
			.OnClicked_Lambda([this, Item] {
				if (Item->Grid)
				{
					DeleteGridActor(Item->WeakGrid.Get());
				}
				else if (Item->Spline)
				{
					DeleteSplineActor(Item->WeakSpline.Get());
				}
				else
				{
					DeleteMarker(Item->WeakMarker.Get());
				}
				return FReply::Handled();
			})
			[
				SNew(SBox)
				.WidthOverride(12.f)
				.HeightOverride(12.f)
				[
					SNew(SImage)
					.Image(FAppStyle::Get().GetBrush("Cross"))
					.ColorAndOpacity(OstraColors::Error)
				]
			]
		];

	return OstraStyle::MakeCard(Content, FMargin(16, 12), OstraColors::CardBorder, OstraColors::CardFill);
}
// clang-format on

#undef LOCTEXT_NAMESPACE
