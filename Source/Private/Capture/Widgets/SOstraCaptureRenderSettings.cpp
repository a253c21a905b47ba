#include "Capture/Widgets/SOstraCaptureRenderSettings.h"

#include "Capture/OstraCaptureFlow.h"
#include "Capture/OstraCaptureHelpers.h"
#include "Capture/Widgets/OstraCaptureSectionParts.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

// clang-format off
void SOstraCaptureRenderSettings::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	ResolutionOptions.Add(MakeShared<EOstraRenderResolution>(EOstraRenderResolution::Res_4K));
	ResolutionOptions.Add(MakeShared<EOstraRenderResolution>(EOstraRenderResolution::Res_8K));
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Exr));
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Jpg));
	ExportFormatOptions.Add(MakeShared<EOstraExportFormat>(EOstraExportFormat::Ktx2));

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

TSharedRef<SWidget> SOstraCaptureRenderSettings::MakeHeader()
{
	return OstraCaptureSectionParts::MakeHeader(LOCTEXT("RenderSettingsHeader", "RENDER SETTINGS"), bExpanded, nullptr,
	                     OstraCaptureSectionParts::MakeReadoutText(TAttribute<FText>::CreateLambda([this] {
		                     return FText::Format(LOCTEXT("RenderSettingsSummary", "{0} \u00B7 {1}"),
		                                          Flow->GetSelectedResolutionText(), Flow->GetSelectedExportFormatText());
	                     })));
}

TSharedRef<SWidget> SOstraCaptureRenderSettings::MakeBody()
{
	const FSlateFontInfo BodyFont = OstraStyle::GetFont(EOstraFont::Body);
	const FSlateFontInfo ComboRowFont = OstraStyle::GetFont(EOstraFont::Field);
	const TSharedPtr<FOstraCaptureFlow> F = Flow;
	auto Label = [BodyFont](const FText& Text) {
		return SNew(SBox)
			.WidthOverride(72.f)
			[
				SNew(STextBlock).Text(Text).Font(BodyFont).ColorAndOpacity(OstraColors::TextMuted)
			];
	};
	return OstraCaptureSectionParts::MakeCard(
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
				SNew(SComboBox<TSharedPtr<EOstraRenderResolution>>)
				.OptionsSource(&ResolutionOptions)
				.OnGenerateWidget_Lambda([ComboRowFont](TSharedPtr<EOstraRenderResolution> Item) -> TSharedRef<SWidget> {
					return SNew(STextBlock)
						.Text(Item.IsValid() ? OstraCapture::GetResolutionLabel(*Item) : FText::GetEmpty())
						.Font(ComboRowFont)
						.Margin(FMargin(4, 2));
				})
				.OnSelectionChanged_Lambda([F](TSharedPtr<EOstraRenderResolution> Item, ESelectInfo::Type) {
					if (Item.IsValid())
					{
						F->SetSelectedResolution(*Item);
					}
				})
				[
					SNew(STextBlock).Text_Lambda([F] { return F->GetSelectedResolutionText(); }).Font(BodyFont)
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
				SNew(SComboBox<TSharedPtr<EOstraExportFormat>>)
				.OptionsSource(&ExportFormatOptions)
				.OnGenerateWidget_Lambda([ComboRowFont](TSharedPtr<EOstraExportFormat> Item) -> TSharedRef<SWidget> {
					return SNew(STextBlock)
						.Text(Item.IsValid() ? OstraCapture::GetExportFormatLabel(*Item) : FText::GetEmpty())
						.Font(ComboRowFont)
						.Margin(FMargin(4, 2));
				})
				.OnSelectionChanged_Lambda([F](TSharedPtr<EOstraExportFormat> Item, ESelectInfo::Type) {
					if (Item.IsValid())
					{
						F->SetSelectedExportFormat(*Item);
					}
				})
				[
					SNew(STextBlock).Text_Lambda([F] { return F->GetSelectedExportFormatText(); }).Font(BodyFont)
				]
			]
		],
		FMargin(18, 14));
}
// clang-format on

#undef LOCTEXT_NAMESPACE
