#include "Capture/Widgets/SOstraCaptureCreateTiles.h"

#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/SlateStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

// clang-format off
void SOstraCaptureCreateTiles::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	const TSharedPtr<FOstraCaptureFlow> F = Flow;
	const ISlateStyle& Style = OstraStyle::Get();
	Tiles.Empty();
	Tiles.Add(MakeTile(Style.GetBrush("Ostra.Capture.GridIcon"), LOCTEXT("AddGrid", "Add Grid"),
	                   LOCTEXT("AddGridDesc", "Array across bounds"), [F] { F->CreateGrid(); },
	                   [F] { return !F->GetActiveGrid(); }));
	Tiles.Add(MakeTile(Style.GetBrush("Ostra.Capture.SplineIcon"), LOCTEXT("AddSpline", "Add Spline"),
	                   LOCTEXT("AddSplineDesc", "Along a drawn path"), [F] { F->CreateSpline(); },
	                   [F] { return !F->GetActiveSpline(); }));
	Tiles.Add(MakeTile(Style.GetBrush("Ostra.Capture.ViewportIcon"), LOCTEXT("CreateViewport", "Camera at Viewport"),
	                   LOCTEXT("CreateViewportDesc", "Match editor view"), [F] { F->CreateMarkerAtViewport(); },
	                   [] { return true; }));
	Tiles.Add(MakeTile(Style.GetBrush("Ostra.Capture.SelectionIcon"), LOCTEXT("CreateSelection", "Camera at Selection"),
	                   LOCTEXT("CreateSelectionDesc", "Frame selected actors"), [F] { F->CreateMarkerAtSelection(); },
	                   [] { return true; }));

	ChildSlot
	[
		SNew(SBox)
		.Padding(FMargin(14, 6, 14, 0))
		.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(bExpanded); })
		[
			SAssignNew(TileGrid, SUniformGridPanel)
			.SlotPadding(FMargin(6))
		]
	];
	LayoutTiles(4);
}

TSharedRef<SWidget> SOstraCaptureCreateTiles::MakeHeader()
{
	return OstraCaptureSectionParts::MakeHeader(LOCTEXT("CreateHeader", "CREATE"), bExpanded);
}

TSharedRef<SWidget> SOstraCaptureCreateTiles::MakeTile(const FSlateBrush* Icon, const FText& Title,
                                                       const FText& Description, TFunction<void()> OnClick,
                                                       TFunction<bool()> IsEnabled)
{
	return SNew(SButton)
		.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		.ContentPadding(0)
		.IsEnabled_Lambda([IsEnabled] { return IsEnabled(); })
		.OnClicked_Lambda([OnClick] {
			OnClick();
			return FReply::Handled();
		})
		[
			OstraCaptureSectionParts::MakeCard(
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Left)
				[
					SNew(SBox)
					.WidthOverride(28.f)
					.HeightOverride(28.f)
					[
						SNew(SImage)
						.Image(Icon)
						.ColorAndOpacity_Lambda([IsEnabled] {
							return FSlateColor(IsEnabled() ? FLinearColor::White : OstraColors::CaptureTileIconDisabled);
						})
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0, 8, 0, 0)
				[
					SNew(STextBlock)
					.Text(Title)
					.Font(OstraStyle::GetFont(EOstraFont::TileTitle))
					.ColorAndOpacity(OstraColors::TextBright)
					.AutoWrapText(true)
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0, 4, 0, 0)
				[
					SNew(STextBlock)
					.Text(Description)
					.Font(OstraStyle::GetFont(EOstraFont::Detail))
					.ColorAndOpacity(OstraColors::TextSubtle)
					.AutoWrapText(true)
				],
				FMargin(12))
		];
}
// clang-format on

void SOstraCaptureCreateTiles::LayoutTiles(int32 InColumns)
{
	if (!TileGrid.IsValid() || InColumns <= 0)
	{
		return;
	}
	Columns = InColumns;
	TileGrid->ClearChildren();
	for (int32 Index = 0; Index < Tiles.Num(); ++Index)
	{
		TileGrid->AddSlot(Index % Columns, Index / Columns)[Tiles[Index]];
	}
}

void SOstraCaptureCreateTiles::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime,
                                    const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	if (!TileGrid.IsValid())
	{
		return;
	}
	const float Width = TileGrid->GetTickSpaceGeometry().GetLocalSize().X;
	if (Width <= 0.f)
	{
		return;
	}
	const int32 Wanted = Width >= 516.f ? 4 : (Width >= 252.f ? 2 : 1);
	if (Wanted != Columns)
	{
		LayoutTiles(Wanted);
	}
}

#undef LOCTEXT_NAMESPACE
