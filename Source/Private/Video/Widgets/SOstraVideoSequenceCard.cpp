#include "Video/Widgets/SOstraVideoSequenceCard.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Styling/AppStyle.h"
#include "Video/Flow/OstraVideoFlow.h"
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

bool SOstraVideoSequenceCard::IsSelected() const
{
	return Flow->GetSelectedIndex() == SequenceIndex;
}

bool SOstraVideoSequenceCard::IsFullyTicked() const
{
	const TArray<FOstraSequenceInfo>& Sequences = Flow->GetSequences();
	const int32 Ticked = Flow->CountTickedCuts(SequenceIndex);
	return Ticked > 0 && Sequences.IsValidIndex(SequenceIndex) && Ticked == Sequences[SequenceIndex].Cuts.Num();
}

// clang-format off
void SOstraVideoSequenceCard::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	SequenceIndex = InArgs._SequenceIndex;
	RowPadding = InArgs._RowPadding;
	const FOstraSequenceInfo& Sequence = Flow->GetSequences()[SequenceIndex];
	if (!Sequence.bHasCameraCutTrack)
	{
		ChildSlot[BuildCardWithoutCameras()];
		return;
	}

	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	const FButtonStyle* NoBorder = &FAppStyle::Get().GetWidgetStyle<FButtonStyle>("NoBorder");
	TSharedRef<SVerticalBox> CutList = SNew(SVerticalBox)
		.Visibility_Lambda([this] { return IsSelected() ? EVisibility::Visible : EVisibility::Collapsed; });
	for (int32 Cut = 0; Cut < Sequence.Cuts.Num(); ++Cut)
	{
		CutList->AddSlot().AutoHeight().Padding(43, 7, 14, 0)[BuildCutRow(Cut)];
	}

	// A partly ticked sequence shows an unticked box; a click then ticks every cut.
	FOnClicked OnTick = FOnClicked::CreateLambda([this]
	{
		Flow->SetSequenceTicked(SequenceIndex, !IsFullyTicked());
		return FReply::Handled();
	});

	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(WhiteBrush)
		.Padding(1)
		.BorderBackgroundColor_Lambda([this]
		{ return FSlateColor(IsSelected() ? OstraColors::VideoAccent : OstraColors::VideoCardFrame); })
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor_Lambda([this]
			{ return FSlateColor(IsSelected() ? OstraColors::VideoSelectedCardFill : OstraColors::VideoCardFill); })
			.Padding(RowPadding)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[
						OstraVideoTabWidgets::MakeTickBox(
							17, TAttribute<bool>::CreateLambda([this] { return IsFullyTicked(); }), OnTick, true)
					]
					+ SHorizontalBox::Slot().FillWidth(1.f).Padding(12, 0, 0, 0)
					[
						SNew(SButton)
						.ButtonStyle(NoBorder)
						.ContentPadding(FMargin(0))
						.OnClicked(InArgs._OnSelected)
						[
							OstraStyle::MakeTitleAndSubtitle(
								{FText::FromString(Sequence.DisplayName), OstraStyle::GetFont(EOstraFont::Subtitle),
								 TAttribute<FSlateColor>::CreateLambda([this]
								 { return FSlateColor(IsSelected() ? OstraColors::VideoSelectedCardName : OstraColors::VideoText); }),
								 EOstraTextFit::Ellipsis},
								{TAttribute<FText>::CreateLambda([this]
								 {
									 const TArray<FOstraSequenceInfo>& Sequences = Flow->GetSequences();
									 return Sequences.IsValidIndex(SequenceIndex)
									            ? FText::FromString(MakeSummary(Sequences[SequenceIndex]))
									            : FText::GetEmpty();
								 }),
								 OstraStyle::GetFont(EOstraFont::Body),
								 TAttribute<FSlateColor>::CreateLambda([this]
								 { return FSlateColor(IsSelected() ? OstraColors::VideoSelectedCardDetail : OstraColors::VideoSecondaryText); }),
								 EOstraTextFit::Ellipsis},
								4)
						]
					]
					+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
					[
						SNew(STextBlock)
						.Text_Lambda([this] { return FText::FromString(IsSelected() ? TEXT("v") : TEXT(">")); })
						.Font(OstraStyle::GetFont(EOstraFont::Body))
						.ColorAndOpacity_Lambda([this]
						{ return FSlateColor(IsSelected() ? OstraColors::VideoSelectedCardDetail : OstraColors::VideoChevron); })
					]
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					CutList
				]
			]
		]
	];
}

TSharedRef<SWidget> SOstraVideoSequenceCard::BuildCardWithoutCameras()
{
	const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
	return SNew(SBorder)
		.BorderImage(WhiteBrush)
		.BorderBackgroundColor(OstraColors::VideoCardFrame)
		.Padding(1)
		.RenderOpacity(0.55f)
		[
			SNew(SBorder)
			.BorderImage(WhiteBrush)
			.BorderBackgroundColor(OstraColors::VideoCardFill)
			.Padding(RowPadding)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
				[
					OstraVideoTabWidgets::MakeTickBox(17, false, FOnClicked(), false)
				]
				+ SHorizontalBox::Slot().FillWidth(1.f).Padding(12, 0, 0, 0)
				[
					OstraStyle::MakeTitleAndSubtitle(
						{FText::FromString(Flow->GetSequences()[SequenceIndex].DisplayName),
						 OstraStyle::GetFont(EOstraFont::Subtitle), OstraColors::VideoNoCameraName, EOstraTextFit::Ellipsis},
						{LOCTEXT("NoCutTrack", "No camera found"), OstraStyle::GetFont(EOstraFont::Body),
						 OstraColors::VideoNoCameraWarning, EOstraTextFit::Ellipsis},
						4)
				]
			]
		];
}

TSharedRef<SWidget> SOstraVideoSequenceCard::BuildCutRow(int32 CutIndex)
{
	const bool bTickedWhenBuilt = Flow->IsCutTicked(SequenceIndex, CutIndex);
	FOnClicked OnTick = FOnClicked::CreateLambda([this, CutIndex]
	{
		Flow->SetCutTicked(SequenceIndex, CutIndex, !Flow->IsCutTicked(SequenceIndex, CutIndex));
		return FReply::Handled();
	});
	auto CutAt = [this, CutIndex]() -> const FOstraCutInfo*
	{
		const TArray<FOstraSequenceInfo>& Sequences = Flow->GetSequences();
		return Sequences.IsValidIndex(SequenceIndex) && Sequences[SequenceIndex].Cuts.IsValidIndex(CutIndex)
		           ? &Sequences[SequenceIndex].Cuts[CutIndex]
		           : nullptr;
	};
	return SNew(SHorizontalBox)
		.RenderOpacity(bTickedWhenBuilt ? 1.f : 0.6f)
		+ SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)
		[
			OstraVideoTabWidgets::MakeTickBox(
				14, TAttribute<bool>::CreateLambda([this, CutIndex] { return Flow->IsCutTicked(SequenceIndex, CutIndex); }),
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
			.ColorAndOpacity(OstraColors::VideoText)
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
			.ColorAndOpacity_Lambda([this]
			{ return FSlateColor(IsSelected() ? OstraColors::VideoSelectedCutFrames : OstraColors::VideoSecondaryText); })
		];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
