// The painter: brushes and text become pixels, and bound attributes are read again at every paint.

#include "Brushes/SlateRoundedBoxBrush.h"
#include "Host/HostSlate.h"
#include "Host/HostSlateFonts.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Application/SlateApplicationBase.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	// Counts the pixels in Area that satisfy Pred, row by row. The edges are truncated to
	// integers, and Right and Bottom are exclusive.
	int32 CountPixels(const FHostSlateImage& Image, const FSlateRect& Area, TFunctionRef<bool(const FColor&)> Pred)
	{
		int32 Count = 0;
		for (int32 Y = int32(Area.Top); Y < int32(Area.Bottom); ++Y)
			for (int32 X = int32(Area.Left); X < int32(Area.Right); ++X)
				Count += Pred(Image.GetPixel(X, Y)) ? 1 : 0;
		return Count;
	}
} // namespace

TEST(HostSlatePaint, BorderFillsWithItsColourAndTextLeavesInkWhereItIs)
{
	// Without fonts the text would leave no ink, and the ink checks below would fail for that
	// reason alone.
	ASSERT_TRUE(FHostSlateFonts::AreFontsAvailable());
	TSharedPtr<STextBlock> Text;
	// The dark border fills the surface. Padding of 10 with left and top alignment places the text
	// at 10,10 at its own size.
	TSharedRef<SWidget> Root = SNew(SBorder)
	                               .BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
	                               .BorderBackgroundColor(FLinearColor(FColor(0x1E, 0x1E, 0x1E)))
	                               .Padding(FMargin(10))
	                               .HAlign(HAlign_Left)
	                               .VAlign(VAlign_Top)[SAssignNew(Text, STextBlock)
	                                                       .Text(FText::FromString(TEXT("Sign in")))
	                                                       .Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 18))
	                                                       .ColorAndOpacity(FLinearColor::White)];
	FHostSlate Surface(Root, FVector2D(200, 80));
	const FHostSlateImage Image = Surface.Paint();

	// Pixels near both corners carry the border colour, so the brush covers the whole surface and
	// not only the area around the text.
	EXPECT_EQ(Image.GetPixel(2, 2), FColor(0x1E, 0x1E, 0x1E));
	EXPECT_EQ(Image.GetPixel(190, 70), FColor(0x1E, 0x1E, 0x1E));
	const FSlateRect TextRect = Surface.GetRect(Text.ToSharedRef());
	EXPECT_EQ(TextRect.Left, 10);
	EXPECT_GT(TextRect.GetSize().X, 40);
	// A red channel above 0xC0 counts as white glyph ink. The 0x1E background never passes this
	// test.
	const int32 Ink = CountPixels(Image, TextRect, [](const FColor& C) { return C.R > 0xC0; });
	EXPECT_GT(Ink, 50);
	// Beyond a 2-unit gap to the right of the text rect, no pixel rises above 0x40. Glyphs
	// therefore stay within the rect the layout gave the text.
	EXPECT_EQ(
	    CountPixels(Image, FSlateRect(TextRect.Right + 2, 0, 200, 80), [](const FColor& C) { return C.R > 0x40; }), 0);
	// The PNG is written only when the environment variable names a folder to save it in.
	if (const char* Dir = std::getenv("HOST_SLATE_PNG_DIR"))
	{
		Image.SavePng(FString(Dir) / TEXT("HostSlatePaintText.png"));
	}
}

TEST(HostSlatePaint, BoundAttributesAreReadAgainAtEveryPaint)
{
	// Reads counts the calls to the colour lambda.
	int32 Reads = 0;
	FLinearColor Colour = FLinearColor::Red;
	TSharedRef<SWidget> Root = SNew(SBorder)
	                               .BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
	                               .BorderBackgroundColor_Lambda(
	                                   [&]
	                                   {
		                                   ++Reads;
		                                   return FSlateColor(Colour);
	                                   });
	FHostSlate Surface(Root, FVector2D(20, 20));

	// Each GetPixel call paints again. So the colour changed between the two calls shows in the
	// second pixel, and Reads grows.
	EXPECT_EQ(Surface.GetPixel(10, 10), FColor(255, 0, 0));
	const int32 ReadsAfterFirst = Reads;
	EXPECT_GE(ReadsAfterFirst, 1);
	Colour = FLinearColor::Blue;
	EXPECT_EQ(Surface.GetPixel(10, 10), FColor(0, 0, 255));
	EXPECT_GT(Reads, ReadsAfterFirst);
}

TEST(HostSlatePaint, RoundedBoxesKeepTheirCornersClear)
{
	// A white brush with corner radius 8.
	const FSlateRoundedBoxBrush Rounded(FLinearColor::White, 8.f);
	TSharedRef<SWidget> Root = SNew(SBorder).Padding(0).BorderImage(&Rounded);
	FHostSlate Surface(Root, FVector2D(40, 40));
	const FHostSlateImage Image = Surface.Paint();
	// The corner pixel lies outside the rounded corner and keeps the black background. The centre
	// and the middle of the top edge are inside and turn white.
	EXPECT_EQ(Image.GetPixel(0, 0), FColor(0, 0, 0));
	EXPECT_EQ(Image.GetPixel(20, 20), FColor(255, 255, 255));
	EXPECT_EQ(Image.GetPixel(20, 0), FColor(255, 255, 255));
}

TEST(HostSlatePaint, TextBoxesAndComboButtonsDrawTheirFieldAndText)
{
	TArray<TSharedPtr<FString>> Options = {MakeShared<FString>(TEXT("Harbour"))};
	TSharedPtr<SEditableTextBox> Box;
	TSharedPtr<SComboBox<TSharedPtr<FString>>> Combo;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SEditableTextBox)
	                                              .HintText(FText::FromString(TEXT("New asset name\u2026")))] +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Combo, SComboBox<TSharedPtr<FString>>)
	                                              .OptionsSource(&Options)
	                                              .OnGenerateWidget_Lambda(
	                                                  [](TSharedPtr<FString> Item) {
		                                                  return SNew(STextBlock).Text(FText::FromString(*Item));
	                                                  })[SNew(STextBlock).Text(FText::FromString(TEXT("Workspace")))]],
	    FVector2D(240, 80));
	const FSlateRect BoxRect = Surface.GetRect(Box.ToSharedRef());
	const FSlateRect ComboRect = Surface.GetRect(Combo.ToSharedRef());
	// Text ink here is any pixel whose red channel is above 90.
	auto Ink = [](const FColor& C) { return C.R > 90; };

	// The hint shows, faded, in the empty field; typed text replaces it.
	FHostSlateImage Image = Surface.Paint();
	const int32 HintInk = CountPixels(Image, BoxRect, Ink);
	EXPECT_GT(HintInk, 0);
	// A pixel 3 units inside the right edge of the empty field, on its centre row, shows the
	// field's dark fill.
	EXPECT_EQ(Image.GetPixel(int32(BoxRect.Right) - 3, int32(BoxRect.GetCenter().Y)), FColor(0x0F, 0x0F, 0x0F, 255));
	// Typing replaces the hint with "Quay", so the ink count in the box changes.
	Surface.TypeInto(Box.ToSharedRef(), TEXT("Quay"));
	Image = Surface.Paint();
	EXPECT_NE(CountPixels(Image, BoxRect, Ink), HintInk);
	// A focused field gets a bright outline.
	EXPECT_EQ(Image.GetPixel(int32(BoxRect.GetCenter().X), int32(BoxRect.Top)), FColor(0x26, 0xBB, 0xFF, 255));

	// The combo button draws its brush under its content.
	EXPECT_EQ(Image.GetPixel(int32(ComboRect.Right) - 4, int32(ComboRect.Top) + 3), FColor(0x38, 0x38, 0x38, 255));
	EXPECT_GT(CountPixels(Image, ComboRect, Ink), 0);
	// Clears the input state left by TypeInto, such as focus on the box.
	FSlateApplicationBase::ResetInputState();
}

TEST(HostSlatePaint, RenderOpacityFadesAWidgetAndItsChildren)
{
	// The outer border has opacity 0.6, which also fades the red border inside it.
	TSharedRef<SWidget> Root =
	    SNew(SBorder)
	        .Padding(10)
	        .RenderOpacity(0.6f)
	        .BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
	        .BorderBackgroundColor(FLinearColor::White)[SNew(SBorder)
	                                                        .BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
	                                                        .BorderBackgroundColor(FLinearColor(1, 0, 0, 1))];
	FHostSlate Surface(Root, FVector2D(40, 40));
	// The painting starts from an opaque black background.
	const FHostSlateImage Image = Surface.Paint(FColor(0, 0, 0, 255));
	// The faded white over black, then the faded red child over that.
	EXPECT_NEAR(Image.GetPixel(2, 2).G, 153, 1);
	// The red child at 0.6 over the faded white gives R = 0.6 * 255 + 0.4 * 153 ≈ 214 and G = 0.4
	// * 153 ≈ 61.
	EXPECT_NEAR(Image.GetPixel(20, 20).R, 214, 1);
	EXPECT_NEAR(Image.GetPixel(20, 20).G, 61, 1);
}
