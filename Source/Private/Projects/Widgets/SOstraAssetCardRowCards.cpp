// The asset card row's widgets: one card per asset and the pager bar.

#include "Core/OstraColors.h"
#include "Misc/DateTime.h"
#include "Projects/OstraAssetThumbnailCache.h"
#include "Core/OstraEngineUtils.h"
#include "Core/OstraStyle.h"
#include "Projects/Widgets/SOstraAssetCardRow.h"
#include "Slate/DeferredCleanupSlateBrush.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraAssetCardRow"

namespace
{
	/** "Mar 7" for a parseable modification date of an asset with versions; empty otherwise. */
	FString MakeDateLabel(int32 LatestVersion, const FString& DateModified)
	{
		FDateTime Parsed;
		if (LatestVersion == 0 || !FDateTime::ParseIso8601(*DateModified, Parsed))
		{
			return FString();
		}
		return FString::Printf(TEXT("%s %d"), FOstraEngineUtils::GetShortMonthName(Parsed.GetMonth()), Parsed.GetDay());
	}
} // namespace

// clang-format off
TSharedRef<SWidget> SOstraAssetCardRow::GenerateAssetCard(const FOstraAsset& Asset)
{
	const TWeakPtr<SOstraAssetCardRow> WeakRow = StaticCastSharedRef<SOstraAssetCardRow>(AsShared());
	const FString AssetId = Asset.Id;
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

	const auto IsActive = [WeakRow, AssetId]
	{
		const TSharedPtr<SOstraAssetCardRow> Row = WeakRow.Pin();
		return Row.IsValid() && Row->IsActiveAsset(AssetId);
	};
	// The thumbnail bindings hold the cache itself, not the row.
	const TSharedPtr<FOstraAssetThumbnailCache> Cache = ThumbnailCache;
	const auto HasThumbnail = [Cache, AssetId] { return Cache.IsValid() && Cache->GetBrush(AssetId).IsValid(); };

	const int32 Count = Asset.LatestVersion;
	const FString DateLabel = MakeDateLabel(Asset.LatestVersion, Asset.DateModified);

	return SNew(SButton)
		.ButtonStyle(&OstraStyle::GetGalleryCellButtonStyle())
		.ContentPadding(0)
		.OnClicked_Lambda([WeakRow, Asset] {
			if (const TSharedPtr<SOstraAssetCardRow> Row = WeakRow.Pin())
			{
				Row->HandleCardClicked(Asset);
			}
			return FReply::Handled();
		})
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor_Lambda([IsActive] { return FSlateColor(IsActive() ? OstraColors::Accent : OstraColors::CardBorder); })
			.Padding_Lambda([IsActive] { return FMargin(IsActive() ? 2.f : 1.f); })
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::CardFill)
				.Padding(0)
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot()
					.AutoHeight()
					[
						SNew(SBox)
						.HeightOverride_Lambda([WeakRow] {
							const TSharedPtr<SOstraAssetCardRow> Row = WeakRow.Pin();
							return FOptionalSize(Row.IsValid() ? Row->ThumbnailHeight : 120.f);
						})
						[
							SNew(SBorder)
							.BorderImage(WhiteBrush)
							.BorderBackgroundColor(OstraColors::ThumbnailBackdrop)
							.Padding(0)
							[
								SNew(SOverlay)
								+ SOverlay::Slot()
								[
									SNew(SImage)
									.Image_Lambda([Cache, AssetId]() -> const FSlateBrush* {
										const TSharedPtr<FDeferredCleanupSlateBrush> Brush =
											Cache.IsValid() ? Cache->GetBrush(AssetId) : nullptr;
										return Brush.IsValid() ? Brush->GetSlateBrush() : nullptr;
									})
									.Visibility_Lambda([HasThumbnail] { return HasThumbnail() ? EVisibility::Visible : EVisibility::Collapsed; })
								]
								+ SOverlay::Slot()
								.HAlign(HAlign_Center)
								.VAlign(VAlign_Center)
								[
									SNew(STextBlock)
									.Text(LOCTEXT("ThumbnailPlaceholder", "THUMBNAIL"))
									.Font(OstraStyle::GetFont(EOstraFont::CaptionBold))
									.ColorAndOpacity(OstraColors::ThumbnailPlaceholder)
									.Visibility_Lambda([HasThumbnail] { return HasThumbnail() ? EVisibility::Collapsed : EVisibility::Visible; })
								]
							]
						]
					]
					+ SVerticalBox::Slot()
					.AutoHeight()
					.Padding(16, 14, 16, 14)
					[
						SNew(SVerticalBox)
						+ SVerticalBox::Slot()
						.AutoHeight()
						[
							SNew(STextBlock)
							.Text(FText::FromString(Asset.Name))
							.ToolTipText(FText::FromString(Asset.Name))
							.Font(OstraStyle::GetFont(EOstraFont::Title))
							.ColorAndOpacity_Lambda([IsActive] { return FSlateColor(IsActive() ? FLinearColor::White : OstraColors::TextPrimary); })
							.WrapTextAt(240.f)
						]
						+ SVerticalBox::Slot()
						.AutoHeight()
						.Padding(0, 8, 0, 0)
						[
							SNew(SHorizontalBox)
							+ SHorizontalBox::Slot()
							.FillWidth(1.f)
							.VAlign(VAlign_Center)
							[
								SNew(STextBlock)
								.Text_Lambda([Count, DateLabel] {
									return DateLabel.IsEmpty()
										? FText::Format(LOCTEXT("MetaNoDate", "{0} renders"), FText::AsNumber(Count))
										: FText::Format(LOCTEXT("MetaFmt", "{0} renders \u00B7 {1}"), FText::AsNumber(Count),
										                FText::FromString(DateLabel));
								})
								.Font(OstraStyle::GetFont(EOstraFont::Body))
								.ColorAndOpacity(OstraColors::TextMuted)
								.AutoWrapText(true)
							]
							+ SHorizontalBox::Slot()
							.AutoWidth()
							.VAlign(VAlign_Center)
							.Padding(8, 0, 0, 0)
							[
								SNew(STextBlock)
								.Text_Lambda([IsActive] {
									return IsActive() ? LOCTEXT("TargetLabel", "TARGET") : LOCTEXT("SetTargetLabel", "Set target");
								})
								.Font_Lambda([IsActive] {
									return IsActive() ? OstraStyle::GetFont(EOstraFont::CaptionBold)
									                  : OstraStyle::GetFont(EOstraFont::Body);
								})
								.ColorAndOpacity_Lambda([IsActive] { return FSlateColor(IsActive() ? OstraColors::Accent : OstraColors::TextSubtle); })
							]
						]
					]
				]
			]
		];
}
// clang-format on

// clang-format off
TSharedRef<SWidget> SOstraAssetCardRow::MakePagerBar()
{
	const TWeakPtr<SOstraAssetCardRow> WeakRow = StaticCastSharedRef<SOstraAssetCardRow>(AsShared());
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();

	// One builder serves both directions.
	const auto MakePagerButton = [WeakRow, WhiteBrush](const FText& Label, bool bForward) -> TSharedRef<SWidget>
	{
		const auto IsEnabled = [WeakRow, bForward]
		{
			const TSharedPtr<SOstraAssetCardRow> Row = WeakRow.Pin();
			return Row.IsValid() && (bForward ? Row->IsNextEnabled() : Row->IsPrevEnabled());
		};
		return SNew(SBox)
			.HeightOverride(32.f)
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.Padding(1)
				.BorderBackgroundColor_Lambda([IsEnabled] { return FSlateColor(IsEnabled() ? OstraColors::PagerButtonFrame : OstraColors::ButtonFill); })
				[
					SNew(SButton)
					.ButtonStyle(&OstraStyle::GetFlatButtonStyle())
					.HAlign(HAlign_Center)
					.VAlign(VAlign_Center)
					.ContentPadding(FMargin(18, 0, 18, 0))
					.IsEnabled_Lambda(IsEnabled)
					.ButtonColorAndOpacity_Lambda([IsEnabled] { return FSlateColor(IsEnabled() ? OstraColors::ButtonMuted : OstraColors::SectionBackground); })
					.OnClicked_Lambda([WeakRow, bForward] {
						if (const TSharedPtr<SOstraAssetCardRow> Row = WeakRow.Pin())
						{
							bForward ? Row->OnNextClicked() : Row->OnPrevClicked();
						}
						return FReply::Handled();
					})
					[
						SNew(STextBlock)
						.Text(Label)
						.Font(OstraStyle::GetFont(EOstraFont::Body))
						.ColorAndOpacity_Lambda([IsEnabled] { return FSlateColor(IsEnabled() ? OstraColors::TextBright : OstraColors::Separator); })
					]
				]
			];
	};

	return SNew(SBox)
		.Visibility(this, &SOstraAssetCardRow::GetPagerVisibility)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::CardBorder)
			.Padding(1)
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::PagerFill)
				.Padding(FMargin(12, 10, 12, 10))
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					[
						MakePagerButton(LOCTEXT("PrevBtn", "\u2039  Prev"), false)
					]
					+ SHorizontalBox::Slot()
					.FillWidth(1.f)
					.HAlign(HAlign_Center)
					.VAlign(VAlign_Center)
					[
						SNew(STextBlock)
						.Text(this, &SOstraAssetCardRow::GetPagerReadoutText)
						.Font(OstraStyle::GetFont(EOstraFont::Detail))
						.ColorAndOpacity(OstraColors::TextMuted)
					]
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.VAlign(VAlign_Center)
					[
						MakePagerButton(LOCTEXT("NextBtn", "Next  \u203A"), true)
					]
				]
			]
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
