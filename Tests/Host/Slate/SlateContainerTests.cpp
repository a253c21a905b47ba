// Wrap boxes, scale boxes, overlays and switchers.

#include "Host/HostSlate.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "Widgets/Layout/SSpacer.h"
#include "Widgets/Layout/SWidgetSwitcher.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>

TEST(HostSlateContainers, FlowRowKeepsOneLineWhenItFitsAndDropsTheRightPartSixUnitsLowerWhenNot)
{
	struct FCase
	{
		float Width;
		FSlateRect Right;
		float Height;
	};
	// At width 300 both parts fit on one line (100 + 12 padding + 80 = 192), so the right part is
	// pushed to 300 - 80 = 220 and centred in the 20-high row at y 5 to 15; at width 150 it wraps
	// below, at 20 + 6 inner padding = 26, still right-aligned at 150 - 80 = 70, and the wrap box
	// grows to 20 + 6 + 10 = 36.
	const FCase Cases[] = {
	    {300, FSlateRect(220, 5, 300, 15), 20},
	    {150, FSlateRect(70, 26, 150, 36), 36},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<SWidget> Left, Right;
		TSharedPtr<SWrapBox> Wrap;
		TSharedRef<SWidget> Root =
		    SNew(SVerticalBox) +
		    SVerticalBox::Slot()
		        .AutoHeight()[SAssignNew(Wrap, SWrapBox).UseAllottedSize(true).InnerSlotPadding(FVector2D(0, 6)) +
		                      SWrapBox::Slot()
		                          .Padding(FMargin(0, 0, 12, 0))
		                          .VAlign(VAlign_Center)[SAssignNew(Left, SSpacer).Size(FVector2D(100, 20))] +
		                      SWrapBox::Slot()
		                          .FillEmptySpace(true)
		                          .HAlign(HAlign_Right)
		                          .VAlign(VAlign_Center)[SAssignNew(Right, SSpacer).Size(FVector2D(80, 10))]];
		// FHostSlate lays the tree out at the given size; GetRect then returns a widget's
		// rectangle in absolute coordinates.
		FHostSlate Surface(Root, FVector2D(Case.Width, 200));
		EXPECT_EQ(Surface.GetRect(Left.ToSharedRef()), FSlateRect(0, 0, 100, 20)) << Case.Width;
		EXPECT_EQ(Surface.GetRect(Right.ToSharedRef()), Case.Right) << Case.Width;
		// The desired height shows whether the row wrapped: 20 for one line, 36 for two.
		EXPECT_EQ(Wrap->GetDesiredSize().Y, Case.Height) << Case.Width;
	}
}

TEST(HostSlateContainers, ScaleBoxShrinksToTheWidthAndNeverEnlarges)
{
	struct FCase
	{
		float ContentWidth;
		float Scale;
		FVector2D DrawnSize;
	};
	// ScaleToFitX scales the content by 100 / ContentWidth and DownOnly caps that at 1: 200 gives
	// 0.5 and a drawn size of 100 x 10, while 50 would give 2 but stays at 1, drawn at 50 x 20.
	const FCase Cases[] = {
	    {200, 0.5f, FVector2D(100, 10)},
	    {50, 1.f, FVector2D(50, 20)},
	};
	for (const FCase& Case : Cases)
	{
		TSharedPtr<SWidget> Content;
		TSharedRef<SWidget> Root =
		    SNew(SHorizontalBox) +
		    SHorizontalBox::Slot().AutoWidth()[SNew(SBox).WidthOverride(100).HeightOverride(
		        40)[SNew(SScaleBox)
		                .Stretch(EStretch::ScaleToFitX)
		                .StretchDirection(EStretchDirection::DownOnly)
		                .HAlign(HAlign_Left)
		                .VAlign(VAlign_Center)[SAssignNew(Content, SSpacer).Size(FVector2D(Case.ContentWidth, 20))]]];
		FHostSlate Surface(Root, FVector2D(300, 40));
		FGeometry Geometry;
		ASSERT_TRUE(Surface.GetGeometry(Content.ToSharedRef(), Geometry));
		EXPECT_FLOAT_EQ(Geometry.GetScale(), Case.Scale);
		EXPECT_EQ(Geometry.GetAbsoluteSize(), Case.DrawnSize);
		// VAlign_Center puts the drawn content in the middle of the 40-high box: y = 15 for a
		// height of 10, y = 10 for 20.
		EXPECT_EQ(Geometry.GetAbsolutePosition(), FVector2D(0, (40 - Case.DrawnSize.Y) / 2));
	}
}

TEST(HostSlateContainers, OverlayLaysItsSecondSlotOverTheRightEdge)
{
	TSharedPtr<SWidget> Bar, Content;
	TSharedRef<SWidget> Root =
	    SNew(SOverlay) + SOverlay::Slot()[SAssignNew(Content, SSpacer).Size(FVector2D(10, 10))] +
	    SOverlay::Slot().HAlign(HAlign_Right).VAlign(VAlign_Fill)[SAssignNew(Bar, SSpacer).Size(FVector2D(6, 1))];
	FHostSlate Surface(Root, FVector2D(100, 50));
	// The first slot has no alignment set and fills the whole 100 x 50 overlay.
	EXPECT_EQ(Surface.GetRect(Content.ToSharedRef()), FSlateRect(0, 0, 100, 50));
	// The 6-wide bar is right-aligned, so it starts at 100 - 6 = 94, and VAlign_Fill stretches it
	// over the full height of 50.
	EXPECT_EQ(Surface.GetRect(Bar.ToSharedRef()), FSlateRect(94, 0, 100, 50));
	// SlatePrepass computes the desired sizes before they are read; the overlay's is the larger of
	// its children's, 10 x 10 against 6 x 1.
	Root->SlatePrepass();
	EXPECT_EQ(Root->GetDesiredSize(), FVector2D(10, 10));
}

TEST(HostSlateContainers, SwitcherShowsOnlyItsActiveSlot)
{
	TSharedPtr<SWidgetSwitcher> Switcher;
	FHostSlate Surface(SAssignNew(Switcher, SWidgetSwitcher) +
	                       SWidgetSwitcher::Slot()[SNew(STextBlock).Text(FText::FromString(TEXT("Sign in")))] +
	                       SWidgetSwitcher::Slot()[SNew(STextBlock).Text(FText::FromString(TEXT("Dashboard")))],
	                   FVector2D(200, 50));
	// GetAllTexts reports only the texts of the active slot.
	EXPECT_EQ(Surface.GetAllTexts(), TArray<FString>({TEXT("Sign in")}));
	Switcher->SetActiveWidgetIndex(1);
	EXPECT_EQ(Surface.GetAllTexts(), TArray<FString>({TEXT("Dashboard")}));
	EXPECT_EQ(Switcher->GetNumWidgets(), 2);
	// The inactive slot's text cannot be clicked, so ClickText reports failure.
	EXPECT_FALSE(Surface.ClickText(TEXT("Sign in")));
}
