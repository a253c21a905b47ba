// The Model tab's colours: role names bound to the shared scheme, and the one colour of its own.

#pragma once

#include "Core/OstraColors.h"

namespace OstraModelTabColors
{
	static const FLinearColor& TabBackground = OstraColors::Background;
	static const FLinearColor& HintText = OstraColors::TextSubtle;
	static const FLinearColor& SectionBand = OstraColors::SectionBackground;
	static const FLinearColor& ListBorder = OstraColors::CardBorder;
	static const FLinearColor& ListFill = OstraColors::CardFill;
	static const FLinearColor& RowDivider = OstraColors::CardBorder;
	static const FLinearColor& AddBorder = OstraColors::ButtonFill;
	static const FLinearColor& AddFill = OstraColors::HeaderBackground;
	static const FLinearColor& AddGlyph = OstraColors::Accent;
	static const FLinearColor& AddText = OstraColors::TextBody;
	static const FLinearColor& FooterBand = OstraColors::HeaderBackground;
	static const FLinearColor& SummaryText = OstraColors::TextMuted;
	static const FLinearColor& ExportButton = OstraColors::PrimaryButton;
	static const FLinearColor& RowType = OstraColors::TextDim;
	static const FLinearColor& RowName = OstraColors::TextPrimary;
	static const FLinearColor& RemoveGlyph = OstraColors::Error;
	/** The line above the export button, darker than any shared colour. */
	static const FLinearColor FooterDivider = FLinearColor(FColor(0x13, 0x13, 0x12, 0xFF));
} // namespace OstraModelTabColors
