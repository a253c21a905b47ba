// The Video tab's sequence cards and cut rows.

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Video/Widgets/SOstraVideoTab.h"
#include "Video/Widgets/SOstraVideoTabWidgets.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraVideoTab"

namespace
{
	FString MakeSummary(const FOstraSequenceInfo& Sequence)
	{
		const int32 Seconds = Sequence.Fps > 0.f ? int32(float(Sequence.TotalFrames) / Sequence.Fps) : 0;
		return FString::Printf(TEXT("%d cut%s \u00B7 %d f \u00B7 %d:%02d @ %d fps"), Sequence.Cuts.Num(),
		                       Sequence.Cuts.Num() == 1 ? TEXT("") : TEXT("s"), Sequence.TotalFrames, Seconds / 60,
		                       Seconds % 60, int32(Sequence.Fps));
	}
} // namespace

// clang-format off
TSharedRef<SWidget> SOstraVideoTab::BuildSequenceRow(int32 Index)
{
	const FSlateBrush* WhiteBrush = FAppStyle::Get().GetBrush("WhiteBrush");
	const FOstraSequenceInfo& Sequence = Sequences[Index];
	const FButtonStyle* NoBorder = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder");

	if (!Sequence.bHasCameraCutTrack)
	{
		return SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::Hex(0x3A3A3A))
			.Padding(1)
			.RenderOpacity(0.55f)
			[
				SNew(SBorder)
				.BorderImage(WhiteBrush)
				.BorderBackgroundColor(OstraColors::Hex(0x242424))
				.Padding_Lambda([this] { return GetSequenceRowPadding(); })
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[
						OstraVideoTabWidgets::MakeTickBox(17, false, FOnClicked(), false)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f).Padding(12, 0, 0, 0)
					[
						SNew(SVerticalBox)
						+ SVerticalBox::Slot().AutoHeight()
						[
							SNew(STextBlock)
							.Text(FText::FromString(Sequence.DisplayName))
							.Font(OstraStyle::GetFont(EOstraFont::Subtitle))
							.ColorAndOpacity(OstraColors::Hex(0xCFCFCF))
							.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
						]
						+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 0)
						[
							SNew(STextBlock)
							.Text(LOCTEXT("NoCutTrack", "No camera found"))
							.Font(OstraStyle::GetFont(EOstraFont::Body))
							.ColorAndOpacity(OstraColors::Hex(0xC9822F))
							.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
						]
					]
				]
			];
	}

	TSharedRef<SVerticalBox> CutList = SNew(SVerticalBox)
		.Visibility_Lambda([this, Index] { return IsSequenceSelected(Index) ? EVisibility::Visible : EVisibility::Collapsed; });
	for (int32 Cut = 0; Cut < Sequence.Cuts.Num(); ++Cut)
	{
		CutList->AddSlot().AutoHeight().Padding(43, 7, 14, 0)[BuildCutRow(Index, Cut)];
	}

	// A partly ticked sequence shows an unticked box; a click then ticks every cut.
	FOnClicked OnTick = FOnClicked::CreateLambda([this, Index]
	{
		OnSequenceCheckChanged(GetSequenceCheckState(Index) == ECheckBoxState::Checked ? ECheckBoxState::Unchecked
		                                                                               : ECheckBoxState::Checked,
		                       Index);
		return FReply::Handled();
	});

	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.Padding(1)
		.BorderBackgroundColor_Lambda([this, Index]
		{ return FSlateColor(IsSequenceSelected(Index) ? OstraColors::Hex(0xEF5223) : OstraColors::Hex(0x3A3A3A)); })
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor_Lambda([this, Index]
			{ return FSlateColor(IsSequenceSelected(Index) ? OstraColors::Hex(0x2A211D) : OstraColors::Hex(0x242424)); })
			.Padding_Lambda([this] { return GetSequenceRowPadding(); })
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[
						OstraVideoTabWidgets::MakeTickBox(
							17, TAttribute<bool>::CreateLambda([this, Index]
							{ return GetSequenceCheckState(Index) == ECheckBoxState::Checked; }),
							OnTick, true)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f).Padding(12, 0, 0, 0)
					[
						SNew(SButton)
						.ButtonStyle(NoBorder)
						.ContentPadding(FMargin(0))
						.OnClicked(this, &SOstraVideoTab::OnSequenceRowClicked, Index)
						[
							SNew(SVerticalBox)
							+ SVerticalBox::Slot().AutoHeight()
							[
								SNew(STextBlock)
								.Text(FText::FromString(Sequence.DisplayName))
								.Font(OstraStyle::GetFont(EOstraFont::Subtitle))
								.ColorAndOpacity_Lambda([this, Index]
								{ return FSlateColor(IsSequenceSelected(Index) ? OstraColors::Hex(0xFFFFFF) : OstraColors::Hex(0xE6E6E6)); })
								.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
							]
							+ SVerticalBox::Slot().AutoHeight().Padding(0, 4, 0, 0)
							[
								SNew(STextBlock)
								.Text_Lambda([this, Index]
								{
									return Sequences.IsValidIndex(Index) ? FText::FromString(MakeSummary(Sequences[Index]))
									                                     : FText::GetEmpty();
								})
								.Font(OstraStyle::GetFont(EOstraFont::Body))
								.ColorAndOpacity_Lambda([this, Index]
								{ return FSlateColor(IsSequenceSelected(Index) ? OstraColors::Hex(0xC9A396) : OstraColors::Hex(0x8A8A8A)); })
								.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
							]
						]
					]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[
						SNew(STextBlock)
						.Text_Lambda([this, Index] { return FText::FromString(IsSequenceSelected(Index) ? TEXT("v") : TEXT(">")); })
						.Font(OstraStyle::GetFont(EOstraFont::Body))
						.ColorAndOpacity_Lambda([this, Index]
						{ return FSlateColor(IsSequenceSelected(Index) ? OstraColors::Hex(0xC9A396) : OstraColors::Hex(0x7E7E7E)); })
					]
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					CutList
				]
			]
		];
}

TSharedRef<SWidget> SOstraVideoTab::BuildCutRow(int32 SequenceIndex, int32 CutIndex)
{
	const bool bTickedWhenBuilt = IsCutTicked(SequenceIndex, CutIndex);
	FOnClicked OnTick = FOnClicked::CreateLambda([this, SequenceIndex, CutIndex]
	{
		OnCutCheckChanged(IsCutTicked(SequenceIndex, CutIndex) ? ECheckBoxState::Unchecked : ECheckBoxState::Checked,
		                  SequenceIndex, CutIndex);
		return FReply::Handled();
	});
	auto CutAt = [this, SequenceIndex, CutIndex]() -> const FOstraCutInfo*
	{
		return Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex)
		           ? &Sequences[SequenceIndex].Cuts[CutIndex]
		           : nullptr;
	};
	return SNew(SHorizontalBox)
		.RenderOpacity(bTickedWhenBuilt ? 1.f : 0.6f)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			OstraVideoTabWidgets::MakeTickBox(
				14, TAttribute<bool>::CreateLambda([this, SequenceIndex, CutIndex] { return IsCutTicked(SequenceIndex, CutIndex); }),
				OnTick, true)
		]
		+ SHorizontalBox::Slot().FillWidth(1.f).Padding(10, 0, 0, 0).VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Text_Lambda([CutAt]
			{
				const FOstraCutInfo* Cut = CutAt();
				return Cut ? FText::FromString(FString::Printf(TEXT("Cut %d \u00B7 %s"), Cut->Index + 1, *Cut->CameraActorName))
				           : FText::GetEmpty();
			})
			.Font(OstraStyle::GetFont(EOstraFont::Field))
			.ColorAndOpacity(OstraColors::Hex(0xE6E6E6))
			.OverflowPolicy(ETextOverflowPolicy::Ellipsis)
		]
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			SNew(STextBlock)
			.Text_Lambda([CutAt]
			{
				const FOstraCutInfo* Cut = CutAt();
				return Cut ? FText::FromString(FString::Printf(TEXT("%d \u2013 %d"), Cut->StartFrame, Cut->EndFrame))
				           : FText::GetEmpty();
			})
			.Font(OstraStyle::GetFont(EOstraFont::Body))
			.ColorAndOpacity_Lambda([this, SequenceIndex]
			{ return FSlateColor(IsSequenceSelected(SequenceIndex) ? OstraColors::Hex(0xB09287) : OstraColors::Hex(0x8A8A8A)); })
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
