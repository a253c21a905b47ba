#include "Capture/Widgets/SOstraCaptureMarkerDisplay.h"

#include "Capture/Actors/OstraGridMarker.h"
#include "Capture/Actors/OstraSplineMarker.h"
#include "Capture/Components/OstraGridVisualizerComponent.h"
#include "Capture/Components/OstraSplineVisualizerComponent.h"
#include "Capture/OstraCaptureFlow.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Core/OstraColors.h"
#include "Core/OstraEditorSubsystem.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Colors/SColorPicker.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

namespace
{
	FLinearColor VisualizerColor(const FColor& Color)
	{
		// The sRGB table for the colour channels; alpha is a plain fraction.
		FLinearColor Linear = FLinearColor::FromSRGBColor(Color);
		Linear.A = Color.A / 255.f;
		return Linear;
	}

	TSharedRef<SWidget> MakeFloatField(float Min, float Max, float Delta, TFunction<float()> Get,
	                                   TFunction<void(float)> Set)
	{
		return SNew(SSpinBox<float>)
		    .Font(OstraStyle::GetFont(EOstraFont::Body))
		    .MinValue(Min)
		    .MaxValue(Max)
		    .Delta(Delta)
		    .Value_Lambda([Get] { return Get(); })
		    .OnValueChanged_Lambda([Set](float Value) { Set(Value); });
	}
} // namespace

// clang-format off
void SOstraCaptureMarkerDisplay::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	ChildSlot
	[
		SNew(SBox)
		.Padding(FMargin(20, 12, 20, 0))
		.Visibility_Lambda([this] { return OstraCaptureSectionParts::ShownWhen(bExpanded); })
		[
			MakeBody()
		]
	];
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeHeader()
{
	return OstraCaptureSectionParts::MakeHeader(LOCTEXT("MarkerDisplayHeader", "MARKER DISPLAY"), bExpanded, nullptr,
	                     OstraCaptureSectionParts::MakeReadoutText(TAttribute<FText>::CreateLambda([] {
		                     const UOstraEditorSubsystem* Subsystem = FOstraEngineUtils::GetOstraSubsystem();
		                     return FText::FromString(FString::Printf(
			                     TEXT("ICON %.1f \u00B7 LINE %.1f"), Subsystem ? Subsystem->GetCaptureMarkerScale() : 1.f,
			                     Subsystem ? Subsystem->GetCaptureMarkerThickness() : 1.f));
	                     })));
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeCountField(int32 Axis, int32 Max)
{
	const TSharedPtr<FOstraCaptureFlow> F = Flow;
	return SNew(SSpinBox<int32>)
		.Font(OstraStyle::GetFont(EOstraFont::Body))
		.MinValue(1)
		.MaxValue(Max)
		.Delta(1)
		.Value_Lambda([F, Axis] { return Axis < 0 ? F->GetSplineCameraCount() : F->GetGridCount(Axis); })
		.OnValueChanged_Lambda([F, Axis](int32 Value) {
			if (Axis < 0)
			{
				F->EditSplineCameraCount(Value);
			}
			else
			{
				F->EditGridCount(Axis, Value);
			}
		});
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeBody()
{
	TSharedRef<SWidget> IconSize = MakeFloatField(0.5f, 10.f, 0.1f,
		[] { const UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem(); return S ? S->GetCaptureMarkerScale() : 1.f; },
		[](float V) { if (UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem()) { S->SetCaptureMarkerScale(V); } });
	IconSize->SetToolTipText(LOCTEXT("MarkerIconSizeTip", "Scale of all capture marker crosses in the level"));
	TSharedRef<SWidget> Thickness = MakeFloatField(0.25f, 5.f, 0.1f,
		[] { const UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem(); return S ? S->GetCaptureMarkerThickness() : 1.f; },
		[](float V) { if (UOstraEditorSubsystem* S = FOstraEngineUtils::GetOstraSubsystem()) { S->SetCaptureMarkerThickness(V); } });
	Thickness->SetToolTipText(LOCTEXT("MarkerThicknessTip",
	                                  "Line thickness of all capture marker crosses, grid cages, and spline paths in the level"));

	return OstraCaptureSectionParts::MakeCard(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("MarkerIconSizeLabel", "Icon size"), 140.f)
			]
			+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 16, 0)
			[
				IconSize
			]
			+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
			[
				OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("MarkerThicknessLabel", "Line thickness"), 140.f)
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
			MakeGridPart()
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(0, 16, 0, 0)
		[
			MakeSplinePart()
		],
		FMargin(18, 14));
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeGridPart()
{
	const TSharedPtr<FOstraCaptureFlow> F = Flow;
	return SNew(SBox)
		.Visibility_Lambda([F] { return OstraCaptureSectionParts::ShownWhen(F->GetActiveGrid() != nullptr); })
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
					OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("GridSpacingLabel", "Spacing (cm)"), 140.f)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f)
				[
					MakeFloatField(10.f, 50000.f, 50.f, [F] { return F->GetGridSpacing(); },
					               [F](float V) { F->EditGridSpacing(V); })
				]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
				[
					OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("GridXLabel", "X"), 140.f)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 12, 0)
				[
					MakeCountField(0, 8)
				]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
				[
					OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("GridYLabel", "Y"), 36.f)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f).Padding(0, 0, 12, 0)
				[
					MakeCountField(1, 8)
				]
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
				[
					OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("GridZLabel", "Z"), 36.f)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f)
				[
					MakeCountField(2, 8)
				]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
			[
				MakeColorRow(
					LOCTEXT("DrawColorGridLabel", "Draw Color"),
					[F] {
						const AOstraGridMarker* Grid = F->GetActiveGrid();
						return Grid && Grid->GridVisualizer ? VisualizerColor(Grid->GridVisualizer->LineColor) : FLinearColor::White;
					},
					[F](FLinearColor Color) {
						AOstraGridMarker* Grid = F->GetActiveGrid();
						if (Grid && Grid->GridVisualizer)
						{
							Grid->GridVisualizer->LineColor = Color.ToFColorSRGB();
							Grid->GridVisualizer->MarkRenderStateDirty();
						}
					})
			]
		];
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeSplinePart()
{
	const TSharedPtr<FOstraCaptureFlow> F = Flow;
	return SNew(SBox)
		.Visibility_Lambda([F] { return OstraCaptureSectionParts::ShownWhen(F->GetActiveSpline() != nullptr); })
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
					OstraCaptureSectionParts::MakeFieldLabel(LOCTEXT("SplineCamerasLabel", "Cameras"), 140.f)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f)
				[
					MakeCountField(-1, 64)
				]
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0, 10, 0, 0)
			[
				MakeColorRow(
					LOCTEXT("DrawColorSplineLabel", "Draw Color"),
					[F] {
						const AOstraSplineMarker* Spline = F->GetActiveSpline();
						return Spline && Spline->SplineVisualizer ? VisualizerColor(Spline->SplineVisualizer->LineColor)
						                                          : FLinearColor::White;
					},
					[F](FLinearColor Color) {
						AOstraSplineMarker* Spline = F->GetActiveSpline();
						if (Spline && Spline->SplineVisualizer)
						{
							Spline->SplineVisualizer->LineColor = Color.ToFColorSRGB();
							Spline->SplineVisualizer->MarkRenderStateDirty();
						}
					})
			]
		];
}

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeSubHeader(const FText& Caption) const
{
	auto Divider = [] { return OstraStyle::MakeDivider(OstraColors::CardBorder); };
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

TSharedRef<SWidget> SOstraCaptureMarkerDisplay::MakeColorRow(const FText& Label, TFunction<FLinearColor()> Getter,
                                                             TFunction<void(FLinearColor)> Setter) const
{
	return SNew(SHorizontalBox)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center).Padding(0, 0, 6, 0)
		[
			OstraCaptureSectionParts::MakeFieldLabel(Label, 140.f)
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
