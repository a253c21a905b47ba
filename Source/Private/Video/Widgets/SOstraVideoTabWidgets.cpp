#include "Video/Widgets/SOstraVideoTabWidgets.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

namespace OstraVideoTabWidgets
{
	// clang-format off
	TSharedRef<SWidget> MakeSectionBar(const FText& Title, TSharedPtr<SWidget> RightWidget)
	{
		TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.f).VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(Title)
				.Font(OstraStyle::GetFont(EOstraFont::SectionTitle))
				.ColorAndOpacity(OstraColors::VideoSectionTitle)
			];
		if (RightWidget.IsValid())
		{
			Row->AddSlot().AutoWidth().VAlign(VAlign_Center)[RightWidget.ToSharedRef()];
		}
		return SNew(SBorder)
			.BorderImage(OstraStyle::GetWhiteBrush())
			.BorderBackgroundColor(OstraColors::VideoFrame)
			.Padding(FMargin(20, 11, 20, 11))
			[
				Row
			];
	}
	// clang-format on

	const FSlateBrush* GetRoundedBrush(float Radius)
	{
		// Widgets keep plain pointers to these brushes, so each lives at one address until the module unloads.
		// Slate builds widgets on the game thread only.
		static TMap<float, TUniquePtr<FSlateBrush>> Brushes;
		TUniquePtr<FSlateBrush>& Brush = Brushes.FindOrAdd(Radius);
		if (!Brush)
		{
			Brush = MakeUnique<FSlateBrush>();
			Brush->DrawAs = ESlateBrushDrawType::RoundedBox;
			Brush->TintColor = FLinearColor::White;
			Brush->OutlineSettings = FSlateBrushOutlineSettings(Radius, FLinearColor::Transparent, 0.f);
		}
		return Brush.Get();
	}

	// clang-format off
	TSharedRef<SWidget> MakeTickBox(float Size, TAttribute<bool> IsChecked, FOnClicked OnClicked, bool bEnabled)
	{
		const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
		return SNew(SBox)
			.WidthOverride(Size)
			.HeightOverride(Size)
			[
				SNew(SButton)
				.ButtonStyle(&FAppStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder"))
				.ContentPadding(FMargin(0))
				.IsEnabled(bEnabled)
				.OnClicked(OnClicked)
				[
					SNew(SBorder)
					.BorderImage(WhiteBrush)
					.Padding(1)
					.BorderBackgroundColor_Lambda([IsChecked, bEnabled]
					{
						if (!bEnabled)
						{
							return FSlateColor(OstraColors::VideoTickDisabled);
						}
						return FSlateColor(IsChecked.Get(false) ? OstraColors::VideoTickOn : OstraColors::VideoTickFrame);
					})
					[
						SNew(SBorder)
						.BorderImage(WhiteBrush)
						.HAlign(HAlign_Center)
						.VAlign(VAlign_Center)
						.BorderBackgroundColor_Lambda([IsChecked]
						{ return FSlateColor(IsChecked.Get(false) ? OstraColors::VideoTickOn : OstraColors::VideoTickFill); })
						[
							SNew(STextBlock)
							.Text(FText::FromString(TEXT("\u2713")))
							.Font(OstraStyle::GetFont(EOstraFont::SectionTitle))
							.ColorAndOpacity(FLinearColor::White)
							.Visibility_Lambda([IsChecked]
							{ return IsChecked.Get(false) ? EVisibility::Visible : EVisibility::Collapsed; })
						]
					]
				]
			];
	}
	// clang-format on
} // namespace OstraVideoTabWidgets
