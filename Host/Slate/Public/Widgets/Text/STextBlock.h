#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/**
 * Read-only text. Lines break at "\n", and at word boundaries when wrapping: at WrapTextAt, and
 * with AutoWrapText at the width the block was given in the previous layout pass.
 */
class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
	    : _TextStyle(nullptr), _WrapTextAt(0.f), _AutoWrapText(false), _Margin(FMargin(0)),
	      _Justification(ETextJustify::Left), _MinDesiredWidth(0.f)
	{
	}
	SLATE_ATTRIBUTE(FText, Text)
	SLATE_STYLE_ARGUMENT(FTextBlockStyle, TextStyle)
	SLATE_ATTRIBUTE(FSlateFontInfo, Font)
	SLATE_ATTRIBUTE(FSlateColor, ColorAndOpacity)
	SLATE_ATTRIBUTE(FVector2D, ShadowOffset)
	SLATE_ATTRIBUTE(FLinearColor, ShadowColorAndOpacity)
	SLATE_ATTRIBUTE(FText, HighlightText)
	SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_ATTRIBUTE(bool, AutoWrapText)
	SLATE_ATTRIBUTE(FMargin, Margin)
	SLATE_ATTRIBUTE(float, LineHeightPercentage)
	SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
	SLATE_ATTRIBUTE(float, MinDesiredWidth)
	SLATE_ARGUMENT(TOptional<ETextOverflowPolicy>, OverflowPolicy)
	SLATE_ARGUMENT(bool, SimpleTextMode)
	SLATE_END_ARGS()

	STextBlock();
	void Construct(const FArguments& InArgs);

	/** The text now (re-read from its binding). */
	const FText& GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetText(const FText& InText) { BoundText = InText; }
	void SetText(const FString& InText) { BoundText = FText::FromString(InText); }
	/** The font now: the Font argument, else the style's. */
	FSlateFontInfo GetFont() const;
	void SetFont(const TAttribute<FSlateFontInfo>& InFont) { Font = InFont; }
	/** The colour now (re-read from its binding). */
	FSlateColor GetColorAndOpacity() const;
	void SetColorAndOpacity(const TAttribute<FSlateColor>& InColor) { ColorAndOpacity = InColor; }
	void SetWrapTextAt(const TAttribute<float>& In) { WrapTextAt = In; }
	void SetAutoWrapText(const TAttribute<bool>& In) { AutoWrapText = In; }
	void SetJustification(const TAttribute<ETextJustify::Type>& In) { Justification = In; }
	void SetMargin(const TAttribute<FMargin>& In) { Margin = In; }
	void SetMinDesiredWidth(const TAttribute<float>& In) { MinDesiredWidth = In; }
	void SetOverflowPolicy(TOptional<ETextOverflowPolicy> In) { OverflowPolicy = In; }
	ETextJustify::Type GetJustification() const { return Justification.Get(); }

	/** The lines the text breaks into at a given wrap width (0: no wrapping). */
	TArray<FString> BreakLines(float WrapWidth) const;
	/** Host: the lines as drawn at the width of the last layout (wrapped, and shortened when the overflow policy says
	 * so). */
	TArray<FString> HostGetDisplayedLines() const;

protected:
	virtual FVector2D ComputeDesiredSize(float) const override;
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
	                      bool bParentEnabled) const override;

private:
	/** The width lines wrap at now: WrapTextAt, the last allotted width (auto wrap), or 0. */
	float GetWrapWidth() const;
	/** The lines as drawn in a box of the given width. */
	TArray<FString> GetDisplayedLines(float AllottedWidth) const;

	TAttribute<FText> BoundText;
	FTextBlockStyle TextStyle;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<FSlateColor> ColorAndOpacity;
	TAttribute<float> WrapTextAt;
	TAttribute<bool> AutoWrapText;
	TAttribute<FMargin> Margin;
	TAttribute<ETextJustify::Type> Justification;
	TAttribute<float> MinDesiredWidth;
	TAttribute<float> LineHeightPercentage;
	TOptional<ETextOverflowPolicy> OverflowPolicy;
};
