#include "Capture/Widgets/SOstraCaptureQueueRow.h"

#include "Capture/Actors/OstraCaptureMarker.h"
#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	/** The row's display name; a row whose actor is gone says so. */
	FString RowName(const FOstraRenderListItem& Item)
	{
		switch (Item.Kind)
		{
		case EOstraRenderListKind::Grid:
			return IsValid(Item.Grid.Get()) ? Item.Grid.Get()->GridName : TEXT("(Invalid Grid)");
		case EOstraRenderListKind::Spline:
			return IsValid(Item.Spline.Get()) ? Item.Spline.Get()->SplineName : TEXT("(Invalid Spline)");
		default:
		{
			const AOstraCaptureMarker* Marker = Item.Marker.Get();
			return !IsValid(Marker) ? TEXT("(Invalid)")
			                        : (Marker->MarkerName.IsEmpty() ? Marker->GetName() : Marker->MarkerName);
		}
		}
	}
} // namespace

FString SOstraCaptureQueueRow::MakeDetail() const
{
	const TCHAR* Kind = TEXT("Photo");
	int32 Cameras = 1;
	const AOstraCaptureMarker* ResolutionSource = nullptr;
	if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = Item->GetChildren())
	{
		Cameras = Children->Num();
		ResolutionSource = Children->Num() > 0 ? (*Children)[0].Get() : nullptr;
	}
	else if (Item->Kind == EOstraRenderListKind::Camera)
	{
		ResolutionSource = Item->Marker.Get();
	}
	else
	{
		Cameras = 0;
	}
	if (Item->Kind != EOstraRenderListKind::Camera)
	{
		Kind = Item->Kind == EOstraRenderListKind::Grid ? TEXT("Grid") : TEXT("Spline");
	}
	const FIntPoint Size =
	    IsValid(ResolutionSource) ? ResolutionToSize(ResolutionSource->RenderSettings.Resolution) : FIntPoint(0, 0);
	return FString::Printf(TEXT("%s \u00B7 %d camera%s \u00B7 %d \u00D7 %d"), Kind, Cameras,
	                       Cameras == 1 ? TEXT("") : TEXT("s"), Size.X, Size.Y);
}

void SOstraCaptureQueueRow::OnPreviewClicked()
{
	if (const TArray<TObjectPtr<AOstraCaptureMarker>>* Children = Item->GetChildren())
	{
		if (Children->Num() > 0 && (*Children)[0])
		{
			Flow->ToggleCameraPreview((*Children)[0].Get());
		}
	}
	else if (Item->Kind == EOstraRenderListKind::Camera)
	{
		// A camera that is gone still turns the shown preview off.
		Flow->ToggleCameraPreview(Item->Marker.Get());
	}
}

void SOstraCaptureQueueRow::OnDeleteClicked()
{
	switch (Item->Kind)
	{
	case EOstraRenderListKind::Grid:
		Flow->DeleteGridActor(Item->Grid.Get());
		break;
	case EOstraRenderListKind::Spline:
		Flow->DeleteSplineActor(Item->Spline.Get());
		break;
	default:
		Flow->DeleteMarker(Item->Marker.Get());
		break;
	}
}

// clang-format off
void SOstraCaptureQueueRow::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	Item = InArgs._Item;
	const FString Detail = MakeDetail();
	const TWeakObjectPtr<AActor> Actor = Item->GetActor();

	TSharedRef<SWidget> Content =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0, 0, 14, 0)
		[
			SNew(SCheckBox)
			.IsChecked_Lambda([this] { return Flow->IsRowSelected(Item) ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; })
			.OnCheckStateChanged_Lambda([this](ECheckBoxState State) {
				Flow->SetRowSelected(Item, State == ECheckBoxState::Checked);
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
				.Text(FText::FromString(RowName(*Item)))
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
						return OstraCaptureSectionParts::ShownWhen(Flow->GetRowStatus(Actor) != EOstraQueueRowStatus::None);
					})
					[
						SNew(SBorder)
						.BorderImage(OstraStyle::GetWhiteBrush())
						.Padding(FMargin(8, 3))
						.BorderBackgroundColor_Lambda([this, Actor] {
							return FSlateColor(Flow->GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered
								? OstraColors::CaptureRenderedChipFill
								: OstraColors::ChipFill);
						})
						[
							SNew(STextBlock)
							.Font(OstraStyle::GetChipFont())
							.Text_Lambda([this, Actor] {
								return Flow->GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered
									? LOCTEXT("StatusRendered", "Rendered")
									: LOCTEXT("StatusRendering", "Rendering");
							})
							.ColorAndOpacity_Lambda([this, Actor] {
								return FSlateColor(Flow->GetRowStatus(Actor) == EOstraQueueRowStatus::Rendered ? OstraColors::Success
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
						const FDateTime* Date = Flow->GetRowRenderDate(Actor);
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
			OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Icons.Visible"), OstraColors::TextSubtle,
			                           LOCTEXT("PreviewCaptureTip", "Show/hide camera preview for the first camera in this capture"),
			                           FOnClicked::CreateLambda([this] {
				                           OnPreviewClicked();
				                           return FReply::Handled();
			                           }),
			                           {.IconSize = 14.f})
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(10, 0, 0, 0)
		[
			OstraStyle::MakeIconButton(FAppStyle::Get().GetBrush("Cross"), OstraColors::Error,
			                           LOCTEXT("DeleteCaptureTip", "Remove this capture"),
			                           FOnClicked::CreateLambda([this] {
				                           OnDeleteClicked();
				                           return FReply::Handled();
			                           }),
			                           {.IconSize = 12.f})
		];

	ChildSlot
	[
		OstraStyle::MakeCard(Content, FMargin(16, 12), OstraColors::CardBorder, OstraColors::CardFill)
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
