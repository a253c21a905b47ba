#include "Core/OstraDialogFrame.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

// clang-format off
TSharedRef<SWidget> OstraDialogFrame::MakeButton(const FText& Label, const FLinearColor& Colour, FOnClicked OnClicked)
{
	return OstraStyle::MakeFilledButton(
		{.Text = Label, .Font = OstraStyle::GetFont(EOstraFont::Body), .Color = FLinearColor::White}, Colour, OnClicked,
		28.f, {.Padding = FMargin(16, 0, 16, 0)});
}

TSharedRef<SWidget> OstraDialogFrame::MakeContent(const TSharedRef<SWidget>& Body,
                                                  const TSharedRef<SWidget>& FirstButton,
                                                  const TSharedRef<SWidget>& SecondButton)
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::DashboardBackground)
		.Padding(0)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.FillHeight(1.f)
			.Padding(24, 20, 24, 20)
			.VAlign(VAlign_Center)
			[
				Body
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::DashboardBar)
				.Padding(FMargin(16, 12, 16, 12))
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().FillWidth(1.f)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.Padding(0, 0, 8, 0)
					[
						FirstButton
					]
					+ SHorizontalBox::Slot()
					.AutoWidth()
					[
						SecondButton
					]
				]
			]
		];
}
// clang-format on
