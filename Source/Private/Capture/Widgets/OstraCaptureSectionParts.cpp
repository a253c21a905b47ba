#include "Capture/Widgets/OstraCaptureSectionParts.h"

#include "Core/OstraColors.h"
#include "Core/OstraStyle.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"

namespace OstraCaptureSectionParts
{
	TSharedRef<SWidget> MakeHeader(const FText& Title, bool& bExpanded, TSharedPtr<SWidget> First,
	                               TSharedPtr<SWidget> Second)
	{
		bool* Flag = &bExpanded;
		return OstraStyle::MakeCollapsibleSectionHeader(
		    Title, OstraStyle::GetFont(EOstraFont::SectionTitle), [Flag] { return *Flag; }, [Flag] { *Flag = !*Flag; },
		    First, Second, OstraColors::SectionBackground, OstraColors::SectionTitle);
	}

	TSharedRef<SWidget> MakeCard(TSharedRef<SWidget> Content, const FMargin& Padding)
	{
		return OstraStyle::MakeCard(Content, Padding, OstraColors::CardBorder, OstraColors::CardFill);
	}

	TSharedRef<SWidget> MakeFieldLabel(const FText& Text, float Width)
	{
		return SNew(SBox).WidthOverride(Width)[SNew(STextBlock)
		                                           .Text(Text)
		                                           .Font(OstraStyle::GetFont(EOstraFont::Body))
		                                           .ColorAndOpacity(OstraColors::TextMuted)];
	}

	TSharedRef<SWidget> MakeReadoutText(TAttribute<FText> Text)
	{
		return SNew(STextBlock)
		    .Text(Text)
		    .Font(OstraStyle::GetFont(EOstraFont::Detail))
		    .ColorAndOpacity(OstraColors::TextSubtle);
	}

	EVisibility ShownWhen(bool bShown)
	{
		return bShown ? EVisibility::Visible : EVisibility::Collapsed;
	}
} // namespace OstraCaptureSectionParts
