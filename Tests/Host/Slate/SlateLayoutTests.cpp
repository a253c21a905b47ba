// Layout rules of the headless widget tree: fill and auto slots, padding, alignment, size overrides.

#include "Host/HostSlate.h"
#include "Host/HostSlateFonts.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

namespace
{
	// Builds a spacer whose desired size is exactly W by H. It serves as a fixed-size child
	// wherever the test never needs to look the child up again.
	TSharedRef<SWidget> Fixed(float W, float H)
	{
		return SNew(SSpacer).Size(FVector2D(W, H));
	}

	// Turns the pointer that SAssignNew filled into the reference that GetRect takes. The widget
	// must already be assigned and part of Surface's tree.
	FSlateRect RectOf(FHostSlate& Surface, const TSharedPtr<SWidget>& Widget)
	{
		return Surface.GetRect(Widget.ToSharedRef());
	}
} // namespace

TEST(HostSlateLayout, AutoSlotsTakeTheirSizeAndFillSlotsShareTheRest)
{
	TSharedPtr<SWidget> A, B, C;
	TSharedRef<SWidget> Row =
	    SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SAssignNew(A, SSpacer).Size(FVector2D(50, 10))] +
	    SHorizontalBox::Slot().FillWidth(1.f)[SAssignNew(B, SSpacer)] +
	    SHorizontalBox::Slot().FillWidth(3.f).Padding(FMargin(10, 0, 10, 0))[SAssignNew(C, SSpacer)];
	// The surface lays the row out in 270 by 40. All three rects below span the full 40 height,
	// even though the spacers ask for 10 or less.
	FHostSlate Surface(Row, FVector2D(270, 40));

	EXPECT_EQ(RectOf(Surface, A), FSlateRect(0, 0, 50, 40));
	// 270 - 50 - 20 of padding leaves 200: one quarter and three quarters.
	EXPECT_EQ(RectOf(Surface, B), FSlateRect(50, 0, 100, 40));
	// C's slot begins at 50 + 50 = 100. Its left padding moves the child to 110, its 150 share
	// ends it at 260, and the right padding takes it to 270.
	EXPECT_EQ(RectOf(Surface, C), FSlateRect(110, 0, 260, 40));
	// The prepass must run before GetDesiredSize, or the desired size has not been computed.
	Row->SlatePrepass();
	// The width is 50 from A, plus nothing from the empty spacers, plus the 20 units of C's
	// padding, giving 70. The height is the tallest child's 10.
	EXPECT_EQ(Row->GetDesiredSize(), FVector2D(70, 10));
}

TEST(HostSlateLayout, SlotAlignmentPlacesTheChildInItsSlot)
{
	// Each case holds one pair of slot alignments and the rect expected for a 20 by 10 spacer
	// inside a 100 by 60 fill slot.
	struct FCase
	{
		EHorizontalAlignment H;
		EVerticalAlignment V;
		FSlateRect Expected;
	};
	// Centre gives (100 - 20) / 2 = 40 and (60 - 10) / 2 = 25. Right and bottom give 100 - 20 = 80
	// and 60 - 10 = 50.
	const FCase Cases[] = {
	    {HAlign_Fill, VAlign_Fill, FSlateRect(0, 0, 100, 60)},
	    {HAlign_Left, VAlign_Top, FSlateRect(0, 0, 20, 10)},
	    {HAlign_Center, VAlign_Center, FSlateRect(40, 25, 60, 35)},
	    {HAlign_Right, VAlign_Bottom, FSlateRect(80, 50, 100, 60)},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<SWidget> Child;
		TSharedRef<SWidget> Column =
		    SNew(SVerticalBox) + SVerticalBox::Slot().FillHeight(1).HAlign(Case.H).VAlign(
		                             Case.V)[SAssignNew(Child, SSpacer).Size(FVector2D(20, 10))];
		// Each case builds a fresh column and surface, so no layout carries over from the previous
		// alignment.
		FHostSlate Surface(Column, FVector2D(100, 60));
		// The alignment values are streamed so that a failure names its case.
		EXPECT_EQ(RectOf(Surface, Child), Case.Expected) << int(Case.H) << "," << int(Case.V);
	}
}

TEST(HostSlateLayout, BorderPaddingDefaultsToTwoAndBoxOverridesWin)
{
	TSharedPtr<SWidget> Inner, Box;
	TSharedRef<SWidget> Root =
	    SNew(SVerticalBox) +
	    SVerticalBox::Slot().AutoHeight()[SNew(SBorder)[SAssignNew(Inner, SSpacer).Size(FVector2D(10, 10))]] +
	    SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SBox).HeightOverride(36).WidthOverride(80)[Fixed(10, 10)]] +
	    SVerticalBox::Slot().AutoHeight()[SNew(SBox).MaxDesiredHeight(5)[Fixed(10, 10)]];
	FHostSlate Surface(Root, FVector2D(200, 200));

	// The border adds 2 on every side. The spacer sits at 2,2, is 200 - 4 = 196 wide, and is 10
	// high down to 12, so the border's row is 14 high.
	EXPECT_EQ(RectOf(Surface, Inner), FSlateRect(2, 2, 198, 12));
	// The box starts below the border's 14 units and ends 36 later at 50. WidthOverride does not
	// narrow it, because the vertical box stretches the slot to the full 200.
	EXPECT_EQ(RectOf(Surface, Box), FSlateRect(0, 14, 200, 50));
	Root->SlatePrepass();
	// The desired size reports both overrides rather than the 10 by 10 child.
	EXPECT_EQ(Box->GetDesiredSize(), FVector2D(80, 36));
	// MaxDesiredHeight clamps the third child's 10 to 5, so the column sums 14 + 36 + 5.
	EXPECT_EQ(Root->GetDesiredSize().Y, 14 + 36 + 5);
}

TEST(HostSlateLayout, CollapsedChildrenTakeNoSpace)
{
	// The visibility lambda reads bShown by reference on each layout, so changing it moves After
	// without rebuilding the tree.
	bool bShown = true;
	TSharedPtr<SWidget> After;
	TSharedRef<SWidget> Column = SNew(SVerticalBox) +
	                             SVerticalBox::Slot().AutoHeight()[SNew(SBox).HeightOverride(30).Visibility_Lambda(
	                                 [&bShown] { return bShown ? EVisibility::Visible : EVisibility::Collapsed; })] +
	                             SVerticalBox::Slot().AutoHeight()[SAssignNew(After, SSpacer).Size(FVector2D(5, 5))];
	FHostSlate Surface(Column, FVector2D(100, 100));
	// With the box shown, After sits below the box's 30 units.
	EXPECT_EQ(RectOf(Surface, After).Top, 30);
	bShown = false;
	// A collapsed box adds no height, so After moves to the top.
	EXPECT_EQ(RectOf(Surface, After).Top, 0);
}

TEST(HostSlateLayout, RuntimeSlotsJoinAtTheEndOfTheStatement)
{
	TSharedPtr<SVerticalBox> Column;
	SAssignNew(Column, SVerticalBox);
	SVerticalBox::FSlot* Exposed = nullptr;
	// Padding(0, 4) adds 4 above and 4 below, so this row needs 18. Expose stores the address of
	// the slot being added.
	Column->AddSlot().AutoHeight().Padding(0, 4).Expose(Exposed)[Fixed(10, 10)];
	Column->AddSlot().AutoHeight()[Fixed(10, 20)];
	ASSERT_EQ(Column->NumSlots(), 2);
	EXPECT_EQ(Exposed, &Column->GetSlot(0));
	Column->SlatePrepass();
	// 18 from the first row plus 20 from the second gives 38. The width is the wider child's 10.
	EXPECT_EQ(Column->GetDesiredSize(), FVector2D(10, 38));
	Column->ClearChildren();
	EXPECT_EQ(Column->NumSlots(), 0);
}

TEST(HostSlateLayout, TextWrapsAtTheGivenWidthOrTheAllottedOne)
{
	const FText Long = FText::FromString(TEXT("one two three four five six seven eight nine ten"));
	// This block wraps at 80 whatever space a parent would give it. It is checked on its own,
	// without a surface.
	TSharedRef<STextBlock> Fixed = SNew(STextBlock).Text(Long).WrapTextAt(80);
	Fixed->SlatePrepass();
	EXPECT_LE(Fixed->GetDesiredSize().X, 80);
	// Breaking the ten words at 80 gives more than two lines.
	EXPECT_GT(Fixed->BreakLines(80).Num(), 2);

	TSharedPtr<STextBlock> Auto;
	// AutoWrapText wraps at the width the parent allots, which here is the box's WidthOverride of
	// 120.
	FHostSlate Surface(SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(
	                                              120)[SAssignNew(Auto, STextBlock).Text(Long).AutoWrapText(true)]],
	                   FVector2D(300, 300));
	// Layout runs first, so the block has been given its 120 before its desired size is read.
	Surface.Layout();
	const float LineHeight = FHostSlateFonts::GetLineHeight(Auto->GetFont());
	EXPECT_LE(Auto->GetDesiredSize().X, 120);
	// A wrap width of 0 gives the whole sentence as a single line.
	EXPECT_EQ(Fixed->BreakLines(0).Num(), 1);
	// The wrapped height is the line count times the font's line height.
	EXPECT_FLOAT_EQ(float(Auto->GetDesiredSize().Y), LineHeight * Auto->BreakLines(120).Num());
	EXPECT_GT(Auto->BreakLines(120).Num(), 1);
}

TEST(HostSlateLayout, RenderTransformsMoveWidgetsAfterLayout)
{
	// The lambda reads Lerp by reference at each layout and shifts the box right by (1 - Lerp) *
	// 500.
	float Lerp = 0.f;
	TSharedPtr<SWidget> Sliding, Next;
	TSharedRef<SWidget> Column =
	    SNew(SVerticalBox) +
	    SVerticalBox::Slot().AutoHeight()[SAssignNew(Sliding, SBox)
	                                          .HeightOverride(20)
	                                          .RenderTransform_Lambda(
	                                              [&Lerp] {
		                                              return TOptional<FSlateRenderTransform>(
		                                                  FSlateRenderTransform(FVector2D((1 - Lerp) * 500, 0)));
	                                              })] +
	    SVerticalBox::Slot().AutoHeight()[SAssignNew(Next, SSpacer).Size(FVector2D(10, 10))];
	FHostSlate Surface(Column, FVector2D(600, 100));

	// At Lerp 0 the 600-wide box is drawn 500 to the right. Next still starts at 20, because the
	// transform moves the drawing and not the space the layout gives.
	EXPECT_EQ(Surface.GetRect(Sliding.ToSharedRef()), FSlateRect(500, 0, 1100, 20));
	EXPECT_EQ(Surface.GetRect(Next.ToSharedRef()), FSlateRect(0, 20, 600, 30));
	Lerp = 1.f;
	// At Lerp 1 the offset is 0, so the box returns to its laid-out place.
	EXPECT_EQ(Surface.GetRect(Sliding.ToSharedRef()), FSlateRect(0, 0, 600, 20));
}
