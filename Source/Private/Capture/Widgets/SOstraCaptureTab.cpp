#include "Capture/Widgets/SOstraCaptureTab.h"

#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

SOstraCaptureTab::SOstraCaptureTab() = default;

SOstraCaptureTab::~SOstraCaptureTab() = default;

void SOstraCaptureTab::SetGridCounts(int32 X, int32 Y, int32 Z, float SpacingCm)
{
	GridX = X;
	GridY = Y;
	GridZ = Z;
	GridSpacingCm = SpacingCm;
}

// clang-format off
void SOstraCaptureTab::Construct(const FArguments& InArgs)
{
	RefreshMarkerList();

	ResolutionOptions.Empty();
	ResolutionOptions.Add(MakeShared<EOstraRenderResolution>(EOstraRenderResolution::Res_4K));
	ResolutionOptions.Add(MakeShared<EOstraRenderResolution>(EOstraRenderResolution::Res_8K));
	ExportFormatOptions.Empty();
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Exr));
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Jpg));
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Ktx2));

	RefreshActiveAssetVersion();

	SectionFont = OstraStyle::GetFont(EOstraFont::SectionTitle);
	BodyFont = OstraStyle::GetFont(EOstraFont::Body);
	TileTitleFont = OstraStyle::GetFont(EOstraFont::TileTitle);
	SmallFont = OstraStyle::GetFont(EOstraFont::Detail);

	const ISlateStyle& Style = OstraStyle::Get();
	CreateTiles.Empty();
	CreateTiles.Add(MakeCreateTile(Style.GetBrush("Ostra.Capture.GridIcon"), LOCTEXT("AddGrid", "Add Grid"),
	                               LOCTEXT("AddGridDesc", "Array across bounds"), &SOstraCaptureTab::OnCreateGrid,
	                               [this] { return !ActiveGrid.IsValid(); }));
	CreateTiles.Add(MakeCreateTile(Style.GetBrush("Ostra.Capture.SplineIcon"), LOCTEXT("AddSpline", "Add Spline"),
	                               LOCTEXT("AddSplineDesc", "Along a drawn path"), &SOstraCaptureTab::OnCreateSpline,
	                               [this] { return !ActiveSpline.IsValid(); }));
	CreateTiles.Add(MakeCreateTile(Style.GetBrush("Ostra.Capture.ViewportIcon"),
	                               LOCTEXT("CreateViewport", "Camera at Viewport"),
	                               LOCTEXT("CreateViewportDesc", "Match editor view"),
	                               &SOstraCaptureTab::OnCreateAtViewport, [] { return true; }));
	CreateTiles.Add(MakeCreateTile(Style.GetBrush("Ostra.Capture.SelectionIcon"),
	                               LOCTEXT("CreateSelection", "Camera at Selection"),
	                               LOCTEXT("CreateSelectionDesc", "Frame selected actors"),
	                               &SOstraCaptureTab::OnCreateAtSelected, [] { return true; }));

	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");

	TSharedRef<SWidget> SelectionChip =
		SNew(SBox)
		.Visibility_Lambda([this] { return GetSelectedRowCount() > 0 ? EVisibility::Visible : EVisibility::Collapsed; })
		[
			OstraStyle::MakeChip(TAttribute<FText>::CreateSP(this, &SOstraCaptureTab::GetQueueSelectedCountText))
		];

	TSharedRef<SWidget> QueueButtons =
		SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		.Padding(0, 0, 10, 0)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ContentPadding(0)
			.ToolTipText(LOCTEXT("ReloadQueueTip", "Re-scan the level for grids, splines, and cameras"))
			.OnClicked_Lambda([this] {
				RefreshMarkerList();
				return FReply::Handled();
			})
			[
				SNew(SBox)
				.WidthOverride(13.f)
				.HeightOverride(13.f)
				[
					SNew(SImage)
					.Image(FAppStyle::Get().GetBrush("Icons.Refresh"))
					.ColorAndOpacity(OstraColors::TextMuted)
				]
			]
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.VAlign(VAlign_Center)
		[
			SNew(SButton)
			.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
			.ContentPadding(0)
			.OnClicked(this, &SOstraCaptureTab::OnSelectAllClicked)
			[
				SNew(STextBlock)
				.Font(BodyFont)
				.ColorAndOpacity(OstraColors::TextMuted)
				.Text_Lambda([this] {
					return QueueItems.Num() > 0 && GetSelectedRowCount() == QueueItems.Num()
						? LOCTEXT("ClearAll", "Clear all")
						: LOCTEXT("SelectAll", "Select all");
				})
			]
		];

	TSharedRef<SWidget> Column =
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			OstraStyle::MakeContextHeader(LOCTEXT("ContextCapture", "Capture"),
			                              LOCTEXT("ContextSubtitle", "Panoramic Rendering"),
			                              TAttribute<FText>::CreateSP(this, &SOstraCaptureTab::GetContextStatusText))
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			MakeTabSectionHeader(LOCTEXT("CreateHeader", "CREATE"), &SOstraCaptureTab::bCreateExpanded)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.Padding(FMargin(14, 6, 14, 0))
			.Visibility_Lambda([this] { return bCreateExpanded ? EVisibility::Visible : EVisibility::Collapsed; })
			[
				SAssignNew(CreateTileGrid, SUniformGridPanel)
				.SlotPadding(FMargin(6))
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			MakeTabSectionHeader(LOCTEXT("RenderQueueHeader", "RENDER QUEUE"), &SOstraCaptureTab::bQueueExpanded,
			                     SelectionChip, QueueButtons)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SVerticalBox)
			.Visibility_Lambda([this] { return bQueueExpanded ? EVisibility::Visible : EVisibility::Collapsed; })
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(20, 12, 20, 0)
			[
				SNew(SBox)
				.Visibility_Lambda([this] { return QueueItems.Num() == 0 ? EVisibility::Visible : EVisibility::Collapsed; })
				[
					SNew(STextBlock)
					.Text(LOCTEXT("QueueEmpty", "No captures yet \u2014 add a grid, spline, or camera above."))
					.Font(BodyFont)
					.ColorAndOpacity(OstraColors::TextSubtle)
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(20, 12, 20, 0)
			[
				SNew(SBox)
				.MaxDesiredHeight(280.f)
				[
					SNew(SScrollBox)
					+ SScrollBox::Slot()
					[
						SAssignNew(QueueListBox, SVerticalBox)
					]
				]
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			MakeSettingsSections()
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox).HeightOverride(16.f)
		];

	TSharedRef<SWidget> Footer =
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::HeaderBackground)
		.Padding(FMargin(20, 14, 20, 14))
		[
			OstraStyle::MakeFlowRow(
				SNew(STextBlock)
				.Text(this, &SOstraCaptureTab::GetVersionLabelText)
				.Font(SmallFont)
				.ColorAndOpacity(OstraColors::TextMuted),
				OstraStyle::MakeFooterButton(
					TAttribute<FText>::CreateLambda([this] {
						return bIsRendering ? LOCTEXT("CancelRenderBtn", "Cancel render") : GetRenderButtonText();
					}),
					TAttribute<FSlateColor>::CreateLambda([this] {
						if (bIsRendering)
						{
							return FSlateColor(OstraColors::ButtonMuted);
						}
						return FSlateColor(SelectedMarkers.Num() > 0 ? OstraColors::PrimaryButton : OstraColors::Hex(0x14, 0x14, 0x14));
					}),
					TAttribute<bool>::CreateLambda([this] {
						return bIsRendering || (SelectedMarkers.Num() > 0 && !bIsExportingModels);
					}),
					FOnClicked::CreateLambda([this] {
						return bIsRendering ? OnCancelRenderClicked() : OnRenderClicked();
					}),
					36.f))
		];

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::Background)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.FillHeight(1.f)
			[
				OstraStyle::MakeFloatingScrollBox(Column)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				Footer
			]
		]
	];

	LayoutCreateTiles(4);
	CheckForResumableExport();
}

TSharedRef<SWidget> SOstraCaptureTab::MakeCreateTile(const FSlateBrush* Icon, const FText& Title,
                                                     const FText& Description, FReply (SOstraCaptureTab::*OnClick)(),
                                                     TFunction<bool()> IsEnabled)
{
	return SNew(SButton)
		.ButtonStyle(&OstraStyle::GetNoBorderButtonStyle())
		.ContentPadding(0)
		.IsEnabled_Lambda([IsEnabled] { return IsEnabled(); })
		.OnClicked_Lambda([this, OnClick] { return (this->*OnClick)(); })
		[
			MakeSectionCard(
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
							return FSlateColor(FLinearColor(1.f, 1.f, 1.f, IsEnabled() ? 1.f : 0.35f));
						})
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0, 8, 0, 0)
				[
					SNew(STextBlock)
					.Text(Title)
					.Font(TileTitleFont)
					.ColorAndOpacity(OstraColors::TextBright)
					.AutoWrapText(true)
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0, 4, 0, 0)
				[
					SNew(STextBlock)
					.Text(Description)
					.Font(SmallFont)
					.ColorAndOpacity(OstraColors::TextSubtle)
					.AutoWrapText(true)
				],
				FMargin(12))
		];
}

TSharedRef<SWidget> SOstraCaptureTab::MakeFieldLabel(const FText& Text, float Width) const
{
	return SNew(SBox)
		.WidthOverride(Width)
		[
			SNew(STextBlock)
			.Text(Text)
			.Font(BodyFont)
			.ColorAndOpacity(OstraColors::TextMuted)
		];
}
// clang-format on

TSharedRef<SWidget> SOstraCaptureTab::MakeTabSectionHeader(const FText& Title, bool SOstraCaptureTab::*Flag,
                                                           TSharedPtr<SWidget> First, TSharedPtr<SWidget> Second)
{
	return OstraStyle::MakeCollapsibleSectionHeader(
	    Title, SectionFont, [this, Flag] { return this->*Flag; }, [this, Flag] { this->*Flag = !(this->*Flag); }, First,
	    Second, OstraColors::SectionBackground, OstraColors::SectionTitle);
}

TSharedRef<SWidget> SOstraCaptureTab::MakeSectionCard(TSharedRef<SWidget> Content, const FMargin& Padding) const
{
	return OstraStyle::MakeCard(Content, Padding, OstraColors::CardBorder, OstraColors::CardFill);
}

TSharedRef<SWidget> SOstraCaptureTab::MakeReadoutText(TAttribute<FText> Text) const
{
	return SNew(STextBlock).Text(Text).Font(SmallFont).ColorAndOpacity(OstraColors::TextSubtle);
}

void SOstraCaptureTab::LayoutCreateTiles(int32 Columns)
{
	if (!CreateTileGrid.IsValid() || Columns <= 0)
	{
		return;
	}
	CreateTileColumns = Columns;
	CreateTileGrid->ClearChildren();
	for (int32 Index = 0; Index < CreateTiles.Num(); ++Index)
	{
		CreateTileGrid->AddSlot(Index % Columns, Index / Columns)[CreateTiles[Index]];
	}
}

void SOstraCaptureTab::Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime)
{
	SCompoundWidget::Tick(AllottedGeometry, InCurrentTime, InDeltaTime);
	if (!CreateTileGrid.IsValid())
	{
		return;
	}
	const float Width = CreateTileGrid->GetTickSpaceGeometry().GetLocalSize().X;
	if (Width <= 0.f)
	{
		return;
	}
	const int32 Wanted = Width >= 516.f ? 4 : (Width >= 252.f ? 2 : 1);
	if (Wanted != CreateTileColumns)
	{
		LayoutCreateTiles(Wanted);
	}
}

#undef LOCTEXT_NAMESPACE
