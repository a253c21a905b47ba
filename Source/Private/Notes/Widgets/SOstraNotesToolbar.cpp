#include "Notes/Widgets/SOstraNotesToolbar.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Notes/OstraNotesFlow.h"
#include "Widgets/Input/SSearchBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SOstraNotesTab"

namespace
{
	/** One of the bands: a one-pixel line under a dark fill. */
	TSharedRef<SWidget> MakeNotesBand(TSharedRef<SWidget> Content)
	{
		const FSlateBrush* WhiteBrush = OstraStyle::GetWhiteBrush();
		return SNew(SBorder)
		    .BorderImage(WhiteBrush)
		    .BorderBackgroundColor(OstraColors::DashboardBar)
		    .Padding(FMargin(0, 0, 0, 1))[SNew(SBorder)
		                                      .BorderImage(WhiteBrush)
		                                      .BorderBackgroundColor(OstraColors::NotesBandFill)
		                                      .Padding(FMargin(15, 8, 15, 8))[Content]];
	}
} // namespace

TSharedRef<SWidget> SOstraNotesToolbar::MakeMarkerSpinRow(const FText& Label, const FText& ToolTip, float Min,
                                                          float Max, float Step,
                                                          TFunction<float(const FOstraNoteMarkerStyle&)> Getter,
                                                          TFunction<void(FOstraNoteMarkerStyle&, float)> Setter) const
{
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;
	return SNew(SHorizontalBox) +
	       SHorizontalBox::Slot()
	           .AutoWidth()
	           .VAlign(VAlign_Center)
	           .Padding(0, 0, 6, 0)[SNew(STextBlock)
	                                    .Text(Label)
	                                    .Font(OstraStyle::GetFont(EOstraFont::Label))
	                                    .ColorAndOpacity(OstraColors::NotesFieldLabel)] +
	       SHorizontalBox::Slot().AutoWidth().VAlign(VAlign_Center)[SNew(SBox).WidthOverride(52.f).HeightOverride(
	           22.f)[SNew(SSpinBox<float>)
	                     .Font(OstraStyle::GetFont(EOstraFont::Detail))
	                     .ToolTipText(ToolTip)
	                     .MinValue(Min)
	                     .MaxValue(Max)
	                     .Delta(Step)
	                     .Value_Lambda(
	                         [WeakFlow, Getter]
	                         {
		                         const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
		                         const TOptional<FOstraNoteMarkerStyle> Style =
		                             Pinned.IsValid() ? Pinned->GetMarkerStyle() : TOptional<FOstraNoteMarkerStyle>();
		                         return Style.IsSet() ? Getter(Style.GetValue()) : 1.f;
	                         })
	                     .OnValueChanged_Lambda(
	                         [WeakFlow, Setter](float Value)
	                         {
		                         const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin();
		                         TOptional<FOstraNoteMarkerStyle> Style =
		                             Pinned.IsValid() ? Pinned->GetMarkerStyle() : TOptional<FOstraNoteMarkerStyle>();
		                         if (!Style.IsSet())
		                         {
			                         return;
		                         }
		                         Setter(Style.GetValue(), Value);
		                         Pinned->SetMarkerStyle(Style.GetValue());
	                         })]];
}

// clang-format off
void SOstraNotesToolbar::Construct(const FArguments& InArgs)
{
	Flow = InArgs._Flow;
	const TWeakPtr<FOstraNotesFlow> WeakFlow = Flow;

	using FGet = TFunction<float(const FOstraNoteMarkerStyle&)>;
	using FSet = TFunction<void(FOstraNoteMarkerStyle&, float)>;
	TSharedRef<SWidget> MarkerRow =
		SNew(SWrapBox)
		.UseAllottedSize(true)
		.HAlign(HAlign_Center)
		.InnerSlotPadding(FVector2D(12, 6))
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerSize", "Size"),
			                  LOCTEXT("MarkerSizeTip", "Scales both icon size and text size together"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.IconScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.IconScale = V; S.TextScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerIconSize", "Icon size"),
			                  LOCTEXT("MarkerIconSizeTip", "Scale of the note marker discs in the level"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.IconScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.IconScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerTextSize", "Text size"),
			                  LOCTEXT("MarkerTextSizeTip", "Scale of the note marker labels in the level"), 0.5f, 10.f, 0.1f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.TextScale; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.TextScale = V; }))
		]
		+ SWrapBox::Slot()
		[
			MakeMarkerSpinRow(LOCTEXT("MarkerTextHeight", "Text height"),
			                  LOCTEXT("MarkerTextHeightTip", "Height of the label above the marker, in centimetres"), 0.f,
			                  200.f, 1.f,
			                  FGet([](const FOstraNoteMarkerStyle& S) { return S.TextOffsetCm; }),
			                  FSet([](FOstraNoteMarkerStyle& S, float V) { S.TextOffsetCm = V; }))
		];

	TSharedRef<SWidget> SearchBox =
		SNew(SSearchBox)
		.HintText(LOCTEXT("SearchNotesHint", "Search notes..."))
		.OnTextChanged_Lambda([WeakFlow](const FText& Text) {
			if (const TSharedPtr<FOstraNotesFlow> Pinned = WeakFlow.Pin())
			{
				Pinned->SetSearchText(Text.ToString());
			}
		});

	ChildSlot
	[
		SNew(SVerticalBox)
		+ SVerticalBox::Slot().AutoHeight()[MakeNotesBand(MarkerRow)]
		+ SVerticalBox::Slot().AutoHeight()[MakeNotesBand(SearchBox)]
	];
}
// clang-format on

#undef LOCTEXT_NAMESPACE
