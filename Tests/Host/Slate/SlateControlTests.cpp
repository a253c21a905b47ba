// Value controls and their layout: spin boxes held to their limits, check boxes, colour swatches,
// uniform grids, and curve sequences on Host's clock.

#include "Animation/CurveSequence.h"
#include "Application/SlateApplicationBase.h"
#include "Host/HostClock.h"
#include "Host/HostSlate.h"
#include "Layout/Visibility.h"
#include "Widgets/Colors/SColorBlock.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SSpinBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/SBoxPanel.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
	// These tests change process-wide state (input focus and capture, and the clock), so TearDown
	// restores it for the tests that follow.
	class HostSlateControls : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			FSlateApplicationBase::ResetInputState();
			FHostClock::UseRealClock();
		}
	};
} // namespace

TEST_F(HostSlateControls, SpinBoxHoldsTypedDraggedAndWheeledValuesToItsLimits)
{
	struct FCase
	{
		const char* Name;
		float Start;
		std::function<void(FHostSlate&, SSpinBox<float>&)> Act;
		float Expected;
	};
	// Limits are 0.5 to 10 with a delta of 0.1. Typed values are clamped and text that is no
	// number leaves the value unchanged; a typed value is committed on Enter or on loss of focus.
	// The 20-unit drag moves one delta per unit: 1 + 20 × 0.1 = 3.
	const FCase Cases[] = {
	    {"typed above the maximum", 1.f,
	     [](FHostSlate& S, SSpinBox<float>& Box)
	     {
		     S.TypeInto(Box.AsShared(), TEXT("12.5"));
		     S.PressEnter();
	     },
	     10.f},
	    {"typed within the limits", 1.f,
	     [](FHostSlate& S, SSpinBox<float>& Box)
	     {
		     S.TypeInto(Box.AsShared(), TEXT("2.25"));
		     S.MoveFocusAway();
	     },
	     2.25f},
	    {"typed text that is no number", 3.f,
	     [](FHostSlate& S, SSpinBox<float>& Box)
	     {
		     S.TypeInto(Box.AsShared(), TEXT("abc"));
		     S.PressEnter();
	     },
	     3.f},
	    {"dragged far left, below the minimum", 1.f,
	     [](FHostSlate& S, SSpinBox<float>&) { S.Drag(FVector2D(50, 10), FVector2D(-400, 10)); }, 0.5f},
	    {"dragged 20 units right in steps of 0.1", 1.f,
	     [](FHostSlate& S, SSpinBox<float>&) { S.Drag(FVector2D(50, 10), FVector2D(70, 10)); }, 3.f},
	    {"wheeled up at the maximum", 10.f, [](FHostSlate& S, SSpinBox<float>&) { S.Scroll(FVector2D(50, 10), 1.f); },
	     10.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The box reads its value only through Value_Lambda, so it shows a new value only once
		// OnValueChanged has written it back to Value.
		float Value = Case.Start;
		TArray<float> Changes;
		TSharedPtr<SSpinBox<float>> Box;
		FHostSlate Surface(SNew(SVerticalBox) +
		                       SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SSpinBox<float>)
		                                                             .MinValue(0.5f)
		                                                             .MaxValue(10.f)
		                                                             .Delta(0.1f)
		                                                             .Value_Lambda([&Value] { return Value; })
		                                                             .OnValueChanged_Lambda(
		                                                                 [&](float New)
		                                                                 {
			                                                                 Value = New;
			                                                                 // Every reported value is kept, so the loop below
			                                                                 // can check that none left the limits, even partway
			                                                                 // through a drag.
			                                                                 Changes.Add(New);
		                                                                 })],
		                   FVector2D(100, 40));
		Case.Act(Surface, *Box);
		EXPECT_NEAR(Value, Case.Expected, 1e-4f);
		for (float Change : Changes)
		{
			EXPECT_GE(Change, 0.5f);
			EXPECT_LE(Change, 10.f);
		}
		// The shown text is the value formatted with %g, e.g. "2.25", or "10" for the clamped
		// case.
		EXPECT_EQ(Box->GetValueAsText(), FString::Printf(TEXT("%g"), double(Value)));
	}
}

TEST_F(HostSlateControls, IntegerSpinBoxStepsByWholeNumbers)
{
	int32 Cameras = 4;
	TSharedPtr<SSpinBox<int32>> Box;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SSpinBox<int32>)
	                                              .MinValue(1)
	                                              .MaxValue(64)
	                                              .Delta(1)
	                                              .Value_Lambda([&Cameras] { return Cameras; })
	                                              .OnValueChanged_Lambda([&Cameras](int32 New) { Cameras = New; })],
	    FVector2D(100, 40));
	// One wheel notch down steps by the delta of 1, from 4 to 3.
	Surface.Scroll(FVector2D(50, 10), -1.f);
	EXPECT_EQ(Cameras, 3);
	// "7.6" is expected to round to 8, not truncate to 7.
	Surface.TypeInto(Box.ToSharedRef(), TEXT("7.6"));
	Surface.PressEnter();
	EXPECT_EQ(Cameras, 8);
	// "0" is below the minimum and is clamped to 1.
	Surface.TypeInto(Box.ToSharedRef(), TEXT("0"));
	Surface.PressEnter();
	EXPECT_EQ(Cameras, 1);
}

TEST_F(HostSlateControls, CheckBoxAsksForTheOtherStateAndShowsItsBinding)
{
	bool bSelected = false;
	TArray<ECheckBoxState> Asked;
	TSharedPtr<SCheckBox> Bound;
	TSharedPtr<SCheckBox> Free;
	FHostSlate Surface(SNew(SVerticalBox) +
	                       SVerticalBox::Slot().AutoHeight()[SAssignNew(Bound, SCheckBox)
	                                                             .IsChecked_Lambda(
	                                                                 [&bSelected] {
		                                                                 return bSelected ? ECheckBoxState::Checked
		                                                                                  : ECheckBoxState::Unchecked;
	                                                                 })
	                                                             .OnCheckStateChanged_Lambda(
	                                                                 [&](ECheckBoxState State)
	                                                                 {
		                                                                 // Records the state each click asks for, so the test
		                                                                 // can show that the handler, not the box, decides
		                                                                 // the shown state.
		                                                                 Asked.Add(State);
		                                                                 bSelected = State == ECheckBoxState::Checked;
	                                                                 })] +
	                       SVerticalBox::Slot().AutoHeight()[SAssignNew(Free, SCheckBox)],
	                   FVector2D(100, 60));

	// The first click asks for Checked; the handler sets bSelected, and the bound IsChecked then
	// reports checked.
	EXPECT_TRUE(Surface.Click(Bound.ToSharedRef()));
	EXPECT_TRUE(bSelected);
	EXPECT_TRUE(Bound->IsChecked());
	// The binding decides: a handler that refuses leaves the box checked.
	Bound->SetIsChecked(TAttribute<ECheckBoxState>::CreateLambda([] { return ECheckBoxState::Checked; }));
	// The box shows Checked, so the click asks for Unchecked; the handler clears bSelected, but
	// the new constant binding keeps the box checked.
	Surface.Click(Bound.ToSharedRef());
	EXPECT_TRUE(Bound->IsChecked());
	EXPECT_EQ(Asked, TArray<ECheckBoxState>({ECheckBoxState::Checked, ECheckBoxState::Unchecked}));

	// Free has no IsChecked binding, so it keeps and toggles its own state.
	Surface.Click(Free.ToSharedRef());
	EXPECT_TRUE(Free->IsChecked());
	// A checked box draws its filled square.
	const FGeometry Geometry = [&]
	{
		FGeometry G;
		Surface.GetGeometry(Free.ToSharedRef(), G);
		return G;
	}();
	// The sampled point lies inside the checked box's drawn square, offset 1 right and 7 down from
	// its top-left corner.
	EXPECT_EQ(
	    Surface.GetPixel(int32(Geometry.GetAbsolutePosition().X) + 1, int32(Geometry.GetAbsolutePosition().Y) + 7),
	    FColor(0x26, 0xBB, 0xFF, 255));
}

TEST_F(HostSlateControls, ColorBlockDrawsItsBoundColourAtItsSizeAndTakesPresses)
{
	FLinearColor Colour(FColor(0xD9, 0x53, 0x4F));
	int32 Presses = 0;
	TSharedPtr<SColorBlock> Block;
	FHostSlate Surface(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight().HAlign(
	                                            HAlign_Left)[SAssignNew(Block, SColorBlock)
	                                                             .Color_Lambda([&Colour] { return Colour; })
	                                                             .Size(FVector2D(48, 20))
	                                                             .OnMouseButtonDown_Lambda(
	                                                                 [&Presses](const FGeometry&, const FPointerEvent&)
	                                                                 {
		                                                                 ++Presses;
		                                                                 return FReply::Handled();
	                                                                 })],
	                   FVector2D(100, 40));
	// HAlign_Left keeps the block at its own 48 x 20 size rather than stretching across the
	// 100-wide slot.
	EXPECT_EQ(Surface.GetRect(Block.ToSharedRef()), FSlateRect(0, 0, 48, 20));
	// (24, 10) is the centre of the 48 x 20 block.
	EXPECT_EQ(Surface.GetPixel(24, 10), FColor(0xD9, 0x53, 0x4F, 255));
	// The colour is read through Color_Lambda each time the block is drawn, so the next pixel read
	// shows the new colour without a rebuild.
	Colour = FLinearColor(FColor(0x26, 0xBB, 0xFF));
	EXPECT_EQ(Surface.GetPixel(24, 10), FColor(0x26, 0xBB, 0xFF, 255));
	// (10, 10) lies inside the block, so the press reaches its OnMouseButtonDown handler.
	EXPECT_TRUE(Surface.MouseDown(FVector2D(10, 10)).IsEventHandled());
	EXPECT_EQ(Presses, 1);
}

TEST_F(HostSlateControls, UniformGridSharesTheSpaceInEqualPaddedCells)
{
	TSharedRef<SUniformGridPanel> Grid = SNew(SUniformGridPanel).SlotPadding(FMargin(6));
	TArray<TSharedPtr<SBox>> Cells;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		TSharedPtr<SBox> Cell;
		// Index % 3 gives the column and Index / 3 the row, so the five cells fill row 0 and the
		// first two columns of row 1.
		Grid->AddSlot(Index % 3, Index / 3)[SAssignNew(Cell, SBox).WidthOverride(20).HeightOverride(10)];
		Cells.Add(Cell);
	}
	FHostSlate Surface(SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Grid], FVector2D(300, 200));
	// Two rows of cells 32 x 22 high as desired; three columns of 100 across the width.
	EXPECT_EQ(Surface.GetRect(Grid), FSlateRect(0, 0, 300, 44));
	// Cell 4 sits in column 1, row 1: x from 100 + 6 = 106 to 200 - 6 = 194, y from 22 + 6 = 28 to
	// 44 - 6 = 38, stretched across the width and kept to the 10 height.
	EXPECT_EQ(Surface.GetRect(Cells[4].ToSharedRef()), FSlateRect(106, 28, 194, 38));
	Grid->ClearChildren();
	// With no children left, the auto-height slot gives the grid no height.
	EXPECT_EQ(Surface.GetRect(Grid).GetSize().Y, 0);
}

TEST_F(HostSlateControls, CurveSequencePlaysForwardAndBackOnTheControllableClock)
{
	// Under the manual clock time moves only through Advance; TearDown switches back to the real
	// clock.
	FHostClock::UseManualClock();
	TSharedRef<SBox> Owner = SNew(SBox);
	FCurveSequence Sequence;
	// One curve starting at 0 and lasting 0.3 seconds; with the cubic in-out ease, a quarter of
	// the way through gives 4 × 0.25³ = 0.0625 and halfway gives 0.5.
	Sequence.AddCurve(0.f, 0.3f, ECurveEaseFunction::CubicInOut);
	EXPECT_EQ(Sequence.GetLerp(), 0.f);
	EXPECT_FALSE(Sequence.IsPlaying());

	struct FStep
	{
		double Advance;
		float Lerp;
		bool bPlaying;
	};
	Sequence.Play(Owner);
	for (const FStep& Step : {FStep{0.0, 0.f, true}, FStep{0.075, 0.0625f, true}, FStep{0.075, 0.5f, true},
	                          FStep{0.15, 1.f, false}, FStep{1.0, 1.f, false}})
	{
		// Advances add up: the steps reach 0, 0.075, 0.15 and 0.3 seconds, where the sequence ends
		// at 1 and stops, and the last step past the end keeps it there.
		FHostClock::Advance(Step.Advance);
		EXPECT_NEAR(Sequence.GetLerp(), Step.Lerp, 1e-4f);
		EXPECT_EQ(Sequence.IsPlaying(), Step.bPlaying);
	}
	Sequence.PlayReverse(Owner);
	EXPECT_NEAR(Sequence.GetLerp(), 1.f, 1e-4f);
	// Reversing from the end, 0.225 seconds leaves 0.075 seconds of the curve, the same point as
	// the forward quarter, 0.0625.
	FHostClock::Advance(0.225);
	EXPECT_NEAR(Sequence.GetLerp(), 0.0625f, 1e-4f);
	EXPECT_TRUE(Sequence.IsInReverse());
	// Another 0.1 seconds passes the start, so the sequence stops at exactly 0.
	FHostClock::Advance(0.1);
	EXPECT_EQ(Sequence.GetLerp(), 0.f);
	EXPECT_FALSE(Sequence.IsPlaying());
	EXPECT_TRUE(Sequence.IsAtStart());
}
