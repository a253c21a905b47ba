/*
 * Read-only text widget drawing possibly several lines. Text is split at newlines into paragraphs,
 * each is word-wrapped to a wrap width (a fixed WrapTextAt, the last allotted width when
 * AutoWrapText is on, or the smaller of both), and with the Ellipsis policy each line is shortened
 * to fit. Desired size and painting both break lines the same way; auto-wrap reads cached geometry
 * from the previous layout, so the wrap width follows the last frame.
 */
#include "Widgets/Text/STextBlock.h"
#include "Host/HostSlateFonts.h"
#include "Styling/AppStyle.h"

namespace
{
	/** Breaks one paragraph at spaces so that each line fits Width; a word wider than Width keeps a line of its own. */
	void WrapParagraph(const FString& Paragraph, const FSlateFontInfo& Font, float Width, TArray<FString>& OutLines)
	{
		// No wrap width, or the whole paragraph fits: it stays one line.
		if (Width <= 0 || FHostSlateFonts::Measure(Paragraph, Font).X <= Width)
		{
			OutLines.Add(Paragraph);
			return;
		}
		FString Line;
		int32 Start = 0;
		// Each pass takes the characters up to the next space as a word; repeated spaces yield
		// empty words. Example: "aa bb" with room only for "aa" gives lines "aa" and "bb".
		while (Start <= Paragraph.Len())
		{
			int32 End = Start;
			while (End < Paragraph.Len() && Paragraph[End] != TEXT(' '))
			{
				++End;
			}
			const FString Word = Paragraph.Mid(Start, End - Start);
			const FString Candidate = Line.IsEmpty() ? Word : Line + TEXT(" ") + Word;
			// A line's first word is accepted even when wider than Width.
			if (!Line.IsEmpty() && FHostSlateFonts::Measure(Candidate, Font).X > Width)
			{
				OutLines.Add(Line);
				Line = Word;
			}
			else
			{
				Line = Candidate;
			}
			// Steps over the space that ended the word.
			Start = End + 1;
		}
		OutLines.Add(Line);
	}

	/** Shortens Line with a trailing ellipsis until it fits Width. */
	FString Ellipsize(const FString& Line, const FSlateFontInfo& Font, float Width)
	{
		if (FHostSlateFonts::Measure(Line, Font).X <= Width)
		{
			return Line;
		}
		// Drops one character at a time from the end, measuring each candidate; if none fits, only
		// the ellipsis remains.
		for (int32 Count = Line.Len() - 1; Count > 0; --Count)
		{
			const FString Candidate = Line.Left(Count) + TEXT("\u2026");
			if (FHostSlateFonts::Measure(Candidate, Font).X <= Width)
			{
				return Candidate;
			}
		}
		return TEXT("\u2026");
	}
} // namespace

STextBlock::STextBlock() = default;

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	// The style is copied, so later changes to the source style do not reach this block.
	TextStyle =
	    InArgs._TextStyle ? *InArgs._TextStyle : FAppStyle::Get().GetWidgetStyle<FTextBlockStyle>(TEXT("NormalText"));
	Font = InArgs._Font;
	ColorAndOpacity = InArgs._ColorAndOpacity;
	WrapTextAt = InArgs._WrapTextAt;
	AutoWrapText = InArgs._AutoWrapText;
	Margin = InArgs._Margin;
	Justification = InArgs._Justification;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	LineHeightPercentage = InArgs._LineHeightPercentage;
	OverflowPolicy = InArgs._OverflowPolicy;
}

FSlateFontInfo STextBlock::GetFont() const
{
	return Font.IsSet() ? Font.Get() : TextStyle.Font;
}

FSlateColor STextBlock::GetColorAndOpacity() const
{
	return ColorAndOpacity.IsSet() ? ColorAndOpacity.Get() : TextStyle.ColorAndOpacity;
}

float STextBlock::GetWrapWidth() const
{
	// 0 means no fixed wrap limit.
	float Width = WrapTextAt.Get(0.f);
	if (AutoWrapText.Get(false))
	{
		const FMargin M = Margin.Get(FMargin(0));
		const float Allotted = float(GetCachedGeometry().GetLocalSize().X) - M.Left - M.Right;
		if (Allotted > 0)
		{
			// With both set the smaller wins: WrapTextAt 300 and allotted 200 give 200. Before the
			// first layout the allotted width is not positive and WrapTextAt stays.
			Width = Width > 0 ? FMath::Min(Width, Allotted) : Allotted;
		}
	}
	return Width;
}

TArray<FString> STextBlock::BreakLines(float WrapWidth) const
{
	TArray<FString> Lines;
	const FString& Text = GetText().ToString();
	const FSlateFontInfo FontInfo = GetFont();
	int32 Start = 0;
	// Running to Len inclusive flushes the last paragraph; empty text yields one empty line.
	for (int32 Index = 0; Index <= Text.Len(); ++Index)
	{
		if (Index == Text.Len() || Text[Index] == TEXT('\n'))
		{
			FString Paragraph = Text.Mid(Start, Index - Start);
			// Strips the carriage return of CRLF line endings.
			Paragraph.RemoveFromEnd(TEXT("\r"));
			WrapParagraph(Paragraph, FontInfo, WrapWidth, Lines);
			Start = Index + 1;
		}
	}
	return Lines;
}

TArray<FString> STextBlock::GetDisplayedLines(float AllottedWidth) const
{
	TArray<FString> Lines = BreakLines(GetWrapWidth());
	// Ellipsis is applied after wrapping, against the given width minus horizontal margins.
	if (OverflowPolicy.IsSet() && OverflowPolicy.GetValue() == ETextOverflowPolicy::Ellipsis)
	{
		const FMargin M = Margin.Get(FMargin(0));
		const FSlateFontInfo FontInfo = GetFont();
		for (FString& Line : Lines)
		{
			Line = Ellipsize(Line, FontInfo, AllottedWidth - M.Left - M.Right);
		}
	}
	return Lines;
}

TArray<FString> STextBlock::HostGetDisplayedLines() const
{
	return GetDisplayedLines(float(GetCachedGeometry().GetLocalSize().X));
}

FVector2D STextBlock::ComputeDesiredSize(float) const
{
	const FSlateFontInfo FontInfo = GetFont();
	const TArray<FString> Lines = BreakLines(GetWrapWidth());
	float Width = 0;
	for (const FString& Line : Lines)
	{
		Width = FMath::Max(Width, float(FHostSlateFonts::Measure(Line, FontInfo).X));
	}
	// Line height is scaled by LineHeightPercentage, yet empty text reserves one unscaled line.
	const float LineHeight = FHostSlateFonts::GetLineHeight(FontInfo) * LineHeightPercentage.Get(1.f);
	const FMargin M = Margin.Get(FMargin(0));
	const float Height = GetText().IsEmpty() ? FHostSlateFonts::GetLineHeight(FontInfo) : LineHeight * Lines.Num();
	return FVector2D(FMath::Max(Width + M.Left + M.Right, MinDesiredWidth.Get(0.f)), Height + M.Top + M.Bottom);
}

int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
{
	const FSlateFontInfo FontInfo = GetFont();
	const FMargin M = Margin.Get(FMargin(0));
	const float Available = float(AllottedGeometry.GetLocalSize().X) - M.Left - M.Right;
	const float LineHeight = FHostSlateFonts::GetLineHeight(FontInfo) * LineHeightPercentage.Get(1.f);
	FLinearColor Color =
	    GetColorAndOpacity().GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
	const bool bEnabled = ShouldBeEnabled(bParentEnabled);
	if (!bEnabled)
	{
		// Disabled text is drawn faded.
		Color.A *= 0.45f;
	}
	// Painting uses the ellipsized lines, while desired size measures the lines before ellipsis.
	const TArray<FString> Lines = GetDisplayedLines(float(AllottedGeometry.GetLocalSize().X));
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const FString& Line = Lines[Index];
		const float Width = float(FHostSlateFonts::Measure(Line, FontInfo).X);
		float X = M.Left;
		// Example: Available 200, line width 120: Center starts at left margin + 40, Right at left
		// margin + 80.
		switch (Justification.Get(ETextJustify::Left))
		{
		case ETextJustify::Center:
			X += (Available - Width) * 0.5f;
			break;
		case ETextJustify::Right:
			X += Available - Width;
			break;
		default:
			break;
		}
		// Line Index is drawn at M.Top + LineHeight * Index.
		FSlateDrawElement::MakeText(
		    OutDrawElements, LayerId,
		    AllottedGeometry.ToPaintGeometry(FVector2D(Width, LineHeight), FVector2D(X, M.Top + LineHeight * Index)),
		    Line, FontInfo, bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect, Color);
	}
	return LayerId;
}
