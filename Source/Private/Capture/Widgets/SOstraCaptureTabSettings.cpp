// The Capture tab's settings sections: marker display with the grid and spline being edited, render
// settings, and recovery of an interrupted export.

#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Capture/Widgets/SOstraCaptureTab.h"
#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Colors/SColorPicker.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	FText FormatText(EOstraExportFormat Format)
	{
		return FText::AsCultureInvariant(Format == EOstraExportFormat::Jpg   ? TEXT("JPG")
		                                 : Format == EOstraExportFormat::Exr ? TEXT("EXR")
		                                                                     : TEXT("KTX2"));
	}

	FLinearColor ColorOf(const FColor& Color)
	{
		// The sRGB table for the colour channels; alpha is a plain fraction.
		FLinearColor Linear = FLinearColor::FromSRGBColor(Color);
		Linear.A = Color.A / 255.f;
		return Linear;
	}
} // namespace

// clang-format off
TSharedRef<SWidget> SOstraCaptureTab::MakeSettingsSections()
{
	return SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			MakeTabSectionHeader(LOCTEXT("MarkerDisplayHeader", "MARKER DISPLAY"), &SOstraCaptureTab::bMarkerDisplayExpanded,
			                     nullptr,
			                     MakeReadoutText(TAttribute<FText>::CreateLambda([] {
				                     const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
				                     return FText::FromString(FString::Printf(
					                     TEXT("ICON %.1f \u00B7 LINE %.1f"), Subsystem ? Subsystem->GetCaptureMarkerScale() : 1.f,
					                     Subsystem ? Subsystem->GetCaptureMarkerThickness() : 1.f));
			                     })))
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.Padding(FMargin(20, 12, 20, 0))
			.Visibility_Lambda([this] { return bMarkerDisplayExpanded ? EVisibility::Visible : EVisibility::Collapsed; })
			[
				MakeMarkerDisplayBody()
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			MakeTabSectionHeader(LOCTEXT("RenderSettingsHeader", "RENDER SETTINGS"), &SOstraCaptureTab::bRenderSettingsExpanded,
			                     nullptr,
			                     MakeReadoutText(TAttribute<FText>::CreateLambda([this] {
				                     return FText::Format(LOCTEXT("RenderSettingsSummary", "{0} \u00B7 {1}"),
				                                          GetResolutionLabel(SelectedResolution), FormatText(SelectedExportFormat));
			                     })))
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SBox)
			.Padding(FMargin(20, 12, 20, 0))
			.Visibility_Lambda([this] { return bRenderSettingsExpanded ? EVisibility::Visible : EVisibility::Collapsed; })
			[
				MakeRenderSettingsBody()
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 20, 0, 0)
		[
			MakeRecoverySection()
		];
}

TSharedRef<SWidget> SOstraCaptureTab::MakeMarkerDisplayBody()
{
	auto FloatSpin = [this](float Min, float Max, float Delta, TFunction<float()> Get, TFunction<void(float)> Set) {
		return SNew(SSpinBox<float>)
			.Font(BodyFont)
			.MinValue(Min)
			.MaxValue(Max)
			.Delta(Delta)
			.Value_Lambda([Get] { return Get(); })
			.OnValueChanged_Lambda([Set](float Value) { Set(Value); });
	};
	auto IntSpin = [this](int32 Min, int32 Max, int32* Field, void (SOstraCaptureTab::*Rebuild)()) {
		return SNew(SSpinBox<int32>)
			.Font(BodyFont)
			.MinValue(Min)
			.MaxValue(Max)
			.Delta(1)
			.Value_Lambda([Field] { return *Field; })
			.OnValueChanged_Lambda([this, Field, Rebuild](int32 Value) {
				*Field = Value;
				(this->*Rebuild)();
			});
	};

	TSharedRef<SWidget> IconSize = FloatSpin(0.5f, 10.f, 0.1f,
		[] { const UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem(); return S ? S->GetCaptureMarkerScale() : 1.f; },
		[](float V) { if (UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem()) { S->SetCaptureMarkerScale(V); } });
	IconSize->SetToolTipText(LOCTEXT("MarkerIconSizeTip", "Scale of all capture marker crosses in the level"));
	TSharedRef<SWidget> Thickness = FloatSpin(0.25f, 5.f, 0.1f,
		[] { const UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem(); return S ? S->GetCaptureMarkerThickness() : 1.f; },
		[](float V) { if (UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem()) { S->SetCaptureMarkerThickness(V); } });
	Thickness->SetToolTipText(LOCTEXT("MarkerThicknessTip",
	                                  "Line thickness of all capture marker crosses, grid cages, and spline paths in the level"));

	return MakeSectionCard(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				MakeFieldLabel(LOCTEXT("MarkerIconSizeLabel", "Icon size"), 140.f)
			]
			+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 16, 0)
			[
				IconSize
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				MakeFieldLabel(LOCTEXT("MarkerThicknessLabel", "Line thickness"), 140.f)
			]
			+ SHorizontalBox::Slot().FillWidth(1.f)
			[
				Thickness
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 16, 0, 0)
		[
			SNew(SBox)
			.Visibility_Lambda([this] { return ActiveGrid.IsValid() ? EVisibility::Visible : EVisibility::Collapsed; })
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 10)
				[
					MakeSubHeader(LOCTEXT("GridSubHeader", "Grid"))
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
					[
						MakeFieldLabel(LOCTEXT("GridSpacingLabel", "Spacing (cm)"), 140.f)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f)
					[
						FloatSpin(10.f, 50000.f, 50.f, [this] { return GridSpacingCm; },
						          [this](float V) { GridSpacingCm = V; RebuildActiveGrid(); })
					]
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
					[
						MakeFieldLabel(LOCTEXT("GridXLabel", "X"), 140.f)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 12, 0)
					[
						IntSpin(1, 8, &GridX, &SOstraCaptureTab::RebuildActiveGrid)
					]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
					[
						MakeFieldLabel(LOCTEXT("GridYLabel", "Y"), 36.f)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 12, 0)
					[
						IntSpin(1, 8, &GridY, &SOstraCaptureTab::RebuildActiveGrid)
					]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
					[
						MakeFieldLabel(LOCTEXT("GridZLabel", "Z"), 36.f)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f)
					[
						IntSpin(1, 8, &GridZ, &SOstraCaptureTab::RebuildActiveGrid)
					]
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
				[
					MakeColorRow(
						LOCTEXT("DrawColorGridLabel", "Draw Color"),
						[this] {
							const AOstraGridMarker* Grid = ActiveGrid.Get();
							return Grid && Grid->GridVisualizer ? ColorOf(Grid->GridVisualizer->LineColor) : FLinearColor::White;
						},
						[this](FLinearColor Color) {
							AOstraGridMarker* Grid = ActiveGrid.Get();
							if (Grid && Grid->GridVisualizer)
							{
								Grid->GridVisualizer->LineColor = Color.ToFColorSRGB();
								Grid->GridVisualizer->MarkRenderStateDirty();
							}
						})
				]
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 16, 0, 0)
		[
			SNew(SBox)
			.Visibility_Lambda([this] { return ActiveSpline.IsValid() ? EVisibility::Visible : EVisibility::Collapsed; })
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 0, 0, 10)
				[
					MakeSubHeader(LOCTEXT("SplineSubHeader", "Spline"))
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
					[
						MakeFieldLabel(LOCTEXT("SplineCamerasLabel", "Cameras"), 140.f)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f)
					[
						IntSpin(1, 64, &SplineCameraCount, &SOstraCaptureTab::RebuildActiveSpline)
					]
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
				[
					MakeColorRow(
						LOCTEXT("DrawColorSplineLabel", "Draw Color"),
						[this] {
							const AOstraSplineMarker* Spline = ActiveSpline.Get();
							return Spline && Spline->SplineVisualizer ? ColorOf(Spline->SplineVisualizer->LineColor)
							                                          : FLinearColor::White;
						},
						[this](FLinearColor Color) {
							AOstraSplineMarker* Spline = ActiveSpline.Get();
							if (Spline && Spline->SplineVisualizer)
							{
								Spline->SplineVisualizer->LineColor = Color.ToFColorSRGB();
								Spline->SplineVisualizer->MarkRenderStateDirty();
							}
						})
				]
			]
		],
		FMargin(18, 14));
}

TSharedRef<SWidget> SOstraCaptureTab::MakeRenderSettingsBody()
{
	const FSlateFontInfo ComboRowFont = OstraStyle::GetFont(EOstraFont::Field);
	auto Label = [this](const FText& Text) {
		return SNew(SBox)
			.WidthOverride(72.f)
			[
				SNew(STextBlock).Text(Text).Font(BodyFont).ColorAndOpacity(OstraColors::TextMuted)
			];
	};
	return MakeSectionCard(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 0, 0, 4)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 10, 0)
			[
				Label(LOCTEXT("ResolutionLabel", "Resolution"))
			]
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
			[
				SAssignNew(ResolutionCombo, SComboBox<TSharedPtr<EOstraRenderResolution>>)
				.OptionsSource(&ResolutionOptions)
				.OnGenerateWidget_Lambda([ComboRowFont](TSharedPtr<EOstraRenderResolution> Item) -> TSharedRef<SWidget> {
					return SNew(STextBlock)
						.Text(Item.IsValid() ? GetResolutionLabel(*Item) : FText::GetEmpty())
						.Font(ComboRowFont)
						.Margin(FMargin(4, 2));
				})
				.OnSelectionChanged(this, &SOstraCaptureTab::HandleResolutionSelectionChanged)
				[
					SNew(STextBlock).Text(this, &SOstraCaptureTab::GetSelectedResolutionText).Font(BodyFont)
				]
			]
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 0, 0, 4)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 10, 0)
			[
				Label(LOCTEXT("ExportFormatLabel", "Tile Format"))
			]
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
			[
				SAssignNew(ExportFormatCombo, SComboBox<TSharedPtr<EOstraExportFormat>>)
				.OptionsSource(&ExportFormatOptions)
				.OnGenerateWidget_Lambda([ComboRowFont](TSharedPtr<EOstraExportFormat> Item) -> TSharedRef<SWidget> {
					return SNew(STextBlock)
						.Text(Item.IsValid() ? FormatText(*Item) : FText::GetEmpty())
						.Font(ComboRowFont)
						.Margin(FMargin(4, 2));
				})
				.OnSelectionChanged(this, &SOstraCaptureTab::HandleExportFormatSelectionChanged)
				[
					SNew(STextBlock).Text(this, &SOstraCaptureTab::GetSelectedExportFormatText).Font(BodyFont)
				]
			]
		],
		FMargin(18, 14));
}

TSharedRef<SWidget> SOstraCaptureTab::MakeRecoverySection()
{
	return SNew(SBox)
		.Visibility_Lambda([this] { return bCanResume ? EVisibility::Visible : EVisibility::Collapsed; })
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				MakeTabSectionHeader(LOCTEXT("RecoveryHeader", "RECOVERY"), &SOstraCaptureTab::bRecoveryExpanded)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBox)
				.Padding(FMargin(20, 12, 20, 0))
				.Visibility_Lambda([this] { return bRecoveryExpanded ? EVisibility::Visible : EVisibility::Collapsed; })
				[
					MakeSectionCard(
						SNew(SVerticalBox)
						+ SVerticalBox::Slot()
						.AutoHeight()
						[
							SNew(STextBlock)
							.Text(this, &SOstraCaptureTab::GetRecoveryText)
							.Font(BodyFont)
							.ColorAndOpacity(OstraColors::TextMuted)
							.WrapTextAt(400.f)
						]
						+ SVerticalBox::Slot()
						.AutoHeight()
						.Padding(0, 10, 0, 0)
						[
							SNew(SHorizontalBox)
							+ SHorizontalBox::Slot()
							.FillWidth(1.f)
							.Padding(0, 0, 8, 0)
							[
								SNew(SBox)
								.HeightOverride(34.f)
								[
									SNew(SButton)
									.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
									.ButtonColorAndOpacity(OstraColors::PrimaryButton)
									.HAlign(HAlign_Center)
									.VAlign(VAlign_Center)
									.IsEnabled_Lambda([this] { return !bIsResumingUpload; })
									.OnClicked(this, &SOstraCaptureTab::OnResumeUploadClicked)
									[
										SNew(STextBlock)
										.Text(LOCTEXT("ResumeBtn", "Resume Upload"))
										.Font(TileTitleFont)
										.ColorAndOpacity(FLinearColor::White)
									]
								]
							]
							+ SHorizontalBox::Slot()
							.AutoWidth()
							[
								SNew(SBox)
								.HeightOverride(34.f)
								.WidthOverride(80.f)
								[
									SNew(SButton)
									.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
									.ButtonColorAndOpacity(OstraColors::ButtonMuted)
									.HAlign(HAlign_Center)
									.VAlign(VAlign_Center)
									.OnClicked(this, &SOstraCaptureTab::OnDiscardProgressClicked)
									[
										SNew(STextBlock)
										.Text(LOCTEXT("DiscardBtn", "Discard"))
										.Font(BodyFont)
										.ColorAndOpacity(OstraColors::TextBody)
									]
								]
							]
						],
						FMargin(18, 14))
				]
			]
		];
}

TSharedRef<SWidget> SOstraCaptureTab::MakeSubHeader(const FText& Caption) const
{
	auto Divider = [] {
		return SNew(SBox)
			.HeightOverride(1.f)
			[
				SNew(SBorder).BorderImage(FAppStyle::Get().GetBrush("WhiteBrush")).BorderBackgroundColor(OstraColors::CardBorder)
			];
	};
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
		[
			Divider()
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(10, 0)
		[
			SNew(STextBlock)
			.Text(Caption)
			.Font(OstraStyle::GetFont(EOstraFont::Label))
			.ColorAndOpacity(OstraColors::TextSubtle)
		]
		+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
		[
			Divider()
		];
}

TSharedRef<SWidget> SOstraCaptureTab::MakeColorRow(const FText& Label, TFunction<FLinearColor()> Getter,
                                                   TFunction<void(FLinearColor)> Setter) const
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			MakeFieldLabel(Label, 140.f)
		]
		+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center).HAlign(HAlign_Left)
		[
			SNew(SColorBlock)
			.Color_Lambda([Getter] { return Getter(); })
			.Size(FVector2D(48, 20))
			.OnMouseButtonDown_Lambda([Getter, Setter](const FGeometry&, const FPointerEvent&) {
				FColorPickerArgs Args;
				Args.InitialColor = Getter();
				Args.bUseAlpha = false;
				Args.DisplayGamma = 2.2f;
				Args.OnColorCommitted = FOnLinearColorValueChanged::CreateLambda([Setter](FLinearColor Color) { Setter(Color); });
				OpenColorPicker(Args);
				return FReply::Handled();
			})
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
