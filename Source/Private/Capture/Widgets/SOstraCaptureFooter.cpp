#include "Capture/Widgets/SOstraCaptureFooter.h"

#include "Capture/OstraCaptureFlow.h"
#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraCaptureTab"

// clang-format off
void SOstraCaptureFooter::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(OstraStyle::GetWhiteBrush())
		.BorderBackgroundColor(OstraColors::HeaderBackground)
		.Padding(FMargin(20, 14, 20, 14))
		[
			OstraStyle::MakeFlowRow(
				SNew(STextBlock)
				.Text_Lambda([this] { return Flow->GetVersionLabelText(); })
				.Font(OstraStyle::GetFont(EOstraFont::Detail))
				.ColorAndOpacity(OstraColors::TextMuted),
				OstraStyle::MakeFooterButton(
					TAttribute<FText>::CreateLambda([this] {
						return Flow->IsRendering() ? LOCTEXT("CancelRenderBtn", "Cancel render") : Flow->GetRenderButtonText();
					}),
					TAttribute<FSlateColor>::CreateLambda([this] {
						if (Flow->IsRendering())
						{
							return FSlateColor(OstraColors::ButtonMuted);
						}
						return FSlateColor(Flow->GetSelectedMarkers().Num() > 0 ? OstraColors::PrimaryButton
						                                                        : OstraColors::IdleRenderButton);
					}),
					TAttribute<bool>::CreateLambda([this] {
						return Flow->IsRendering() || (Flow->GetSelectedMarkers().Num() > 0 && !Flow->IsExportingModels());
					}),
					FOnClicked::CreateLambda([this] {
						if (Flow->IsRendering())
						{
							Flow->CancelRender();
						}
						else
						{
							Flow->StartRender();
						}
						return FReply::Handled();
					}),
					36.f))
		]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
