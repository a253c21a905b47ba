// How text blocks show their text: ellipsis on overflow, justification, margins and tool tips.

#include "Host/HostSlate.h"
#include "Host/HostSlateFonts.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	// One font for every case, so widths from FHostSlateFonts::Measure match what the text blocks
	// lay out.
	const FSlateFontInfo Font(FName(TEXT("Regular")), 10);

	/** The first and last columns with bright ink in row band [Top, Bottom). */
	TPair<int32, int32> InkColumns(const FHostSlateImage& Image, int32 Top, int32 Bottom)
	{
		// Either slot stays -1 when no pixel in the band has red above 128, so callers check First
		// before using the pair.
		int32 First = -1, Last = -1;
		// Scans columns left to right. Within a column the first bright pixel is enough, so the
		// inner loop breaks and the column is counted once. For example, ink in columns 10 to 60
		// gives {10, 60}.
		for (int32 X = 0; X < Image.GetWidth(); ++X)
		{
			for (int32 Y = Top; Y < Bottom; ++Y)
			{
				if (Image.GetPixel(X, Y).R > 128)
				{
					// First is set only by the first inked column, while Last is overwritten by
					// each later one and so ends at the rightmost.
					First = First < 0 ? X : First;
					Last = X;
					break;
				}
			}
		}
		return {First, Last};
	}
} // namespace

TEST(HostSlateText, EllipsisShortensOnlyLinesThatDoNotFit)
{
	const FString Name = TEXT("Harbour_Panorama_Final_v12");
	// The unclipped width of the name. The wide case adds 20 so the whole name fits with room to
	// spare.
	const float Full = float(FHostSlateFonts::Measure(Name, Font).X);
	struct FCase
	{
		const char* Label;
		float Width;
		bool bShortened;
	};
	for (const FCase& Case : {FCase{"wide", Full + 20.f, false}, FCase{"narrow", 60.f, true}, FCase{"tiny", 4.f, true}})
	{
		SCOPED_TRACE(Case.Label);
		TSharedPtr<STextBlock> Text;
		// The single slot fills the surface width, so Case.Width is the space the text block gets.
		FHostSlate Surface(SNew(SHorizontalBox) + SHorizontalBox::Slot().FillWidth(
		                                              1.f)[SAssignNew(Text, STextBlock)
		                                                       .Text(FText::FromString(Name))
		                                                       .Font(Font)
		                                                       .OverflowPolicy(ETextOverflowPolicy::Ellipsis)],
		                   FVector2D(Case.Width, 20));
		// Layout must run before HostGetDisplayedLines, or the shown lines would not reflect the
		// width.
		Surface.Layout();
		const TArray<FString> Lines = Text->HostGetDisplayedLines();
		// The ellipsis policy shortens instead of wrapping, so every case must give exactly one
		// line.
		ASSERT_EQ(Lines.Num(), 1);
		EXPECT_EQ(Lines[0] != Name, Case.bShortened);
		if (Case.bShortened)
		{
			EXPECT_TRUE(Lines[0].EndsWith(TEXT("\u2026")));
			// A lone ellipsis may be wider than the space, as in the 4 px case. Any longer result
			// must fit the width.
			EXPECT_TRUE(Lines[0] == TEXT("\u2026") || FHostSlateFonts::Measure(Lines[0], Font).X <= Case.Width);
		}
	}
}

TEST(HostSlateText, JustificationPlacesTheLineInItsBox)
{
	struct FCase
	{
		ETextJustify::Type Justify;
		const char* Label;
	};
	for (const FCase& Case : {FCase{ETextJustify::Left, "left"}, FCase{ETextJustify::Center, "centre"},
	                          FCase{ETextJustify::Right, "right"}})
	{
		SCOPED_TRACE(Case.Label);
		// Margin(10, 4) leaves 10 px on the left and right and 4 px above and below.
		FHostSlate Surface(SNew(STextBlock)
		                       .Text(FText::FromString(TEXT("Sign-in was not completed.")))
		                       .Font(Font)
		                       .ColorAndOpacity(FLinearColor::White)
		                       .Margin(FMargin(10, 4))
		                       .Justification(Case.Justify),
		                   FVector2D(300, 30));
		// Scans all 30 rows, so the ink band is found wherever the vertical margin puts the line.
		const TPair<int32, int32> Ink = InkColumns(Surface.Paint(), 0, 30);
		ASSERT_GE(Ink.Key, 0);
		switch (Case.Justify)
		{
		case ETextJustify::Left:
			// Left: ink starts at the 10 px left margin, within 2 px.
			EXPECT_NEAR(Ink.Key, 10, 2);
			break;
		case ETextJustify::Center:
			// Centre: the ink's midpoint lies at 300 / 2 = 150, within 3 px.
			EXPECT_NEAR((Ink.Key + Ink.Value) / 2, 150, 3);
			break;
		default:
			// Right: ink ends at 300 - 10 - 1 = 289, the last column inside the right margin.
			EXPECT_NEAR(Ink.Value, 289, 2);
			break;
		}
	}
}

TEST(HostSlateText, WrappedCentredLinesAndBoundToolTipFollowTheirSources)
{
	// Captured by reference, so the bound tool tip lambda reads the current value each time it is
	// asked.
	FString Tip = TEXT("Remove this capture");
	TSharedPtr<STextBlock> Text;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Text, STextBlock)
	                                              .Text(FText::FromString(
	                                                  TEXT("Signed in, but your Ostra account could not be loaded.")))
	                                              .Font(Font)
	                                              .WrapTextAt(120)
	                                              .Margin(FMargin(0, 2))
	                                              .Justification(ETextJustify::Center)
	                                              .ToolTipText_Lambda([&Tip] { return FText::FromString(Tip); })],
	    FVector2D(300, 200));
	Surface.Layout();
	const TArray<FString> Lines = Text->HostGetDisplayedLines();
	// At a 120 px wrap this sentence must break into more than two lines.
	ASSERT_GT(Lines.Num(), 2);
	for (const FString& Line : Lines)
	{
		// Each wrapped line must fit the wrap width on its own.
		EXPECT_LE(FHostSlateFonts::Measure(Line, Font).X, 120);
	}
	// The expected height is the lines times the line height, plus 4 for the 2 px top and bottom
	// margins. For example, 3 lines of height 14 give 46.
	EXPECT_NEAR(Surface.GetRect(Text.ToSharedRef()).GetSize().Y, Lines.Num() * FHostSlateFonts::GetLineHeight(Font) + 4,
	            0.01);
	EXPECT_EQ(Text->GetToolTipText().ToString(), Tip);
	// Only Tip changes, not the widget, yet the next GetToolTipText must return the new string.
	Tip = TEXT("Re-scan the level");
	EXPECT_EQ(Text->GetToolTipText().ToString(), Tip);
}
