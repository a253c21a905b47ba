// Combo boxes and list views: selection events and their kinds, re-selection, rows made on refresh.

#include "Application/SlateApplicationBase.h"
#include "Brushes/SlateColorBrush.h"
#include "Host/HostSlate.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/STextComboBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/Views/SListView.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
	using FItem = TSharedPtr<FString>;

	// Each call makes new shared strings. Options are compared by pointer, so items with the same
	// text from two calls are still different items.
	TArray<FItem> MakeItems(std::initializer_list<const TCHAR*> Names)
	{
		TArray<FItem> Items;
		for (const TCHAR* Name : Names)
		{
			Items.Add(MakeShared<FString>(Name));
		}
		return Items;
	}

	/** A combo over three workspaces that records its selection events and generated rows. */
	struct FComboFixture
	{
		// The lambdas capture this, so the fixture must stay where it was constructed.
		FComboFixture()
		{
			Options = MakeItems({TEXT("Harbour"), TEXT("Quarry"), TEXT("Mill")});
			Combo = SNew(SComboBox<FItem>)
			            .OptionsSource(&Options)
			            .OnGenerateWidget_Lambda(
			                [this](FItem Item)
			                {
				                // Counts each row widget the combo makes for its menu.
				                ++Generated;
				                return SNew(STextBlock).Text(FText::FromString(*Item));
			                })
			            .OnSelectionChanged_Lambda(
			                [this](FItem Item, ESelectInfo::Type Kind) {
				                // Records every selection change together with its kind.
				                Events.Add({Item, Kind});
			                })[SNew(STextBlock).Text(FText::FromString(TEXT("Workspace")))];
			// The surface is built last, around the finished combo, in a 200 by 100 area.
			Surface = MakeUnique<FHostSlate>(
			    SNew(SVerticalBox) + SVerticalBox::Slot().AutoHeight()[Combo.ToSharedRef()], FVector2D(200, 100));
		}
		// OptionsSource points at this array, so assigning new items to it changes what the combo
		// offers after RefreshOptions.
		TArray<FItem> Options;
		TSharedPtr<SComboBox<FItem>> Combo;
		TUniquePtr<FHostSlate> Surface;
		TArray<TPair<FItem, ESelectInfo::Type>> Events;
		int32 Generated = 0;
	};

	class HostSlateSelection : public ::testing::Test
	{
	protected:
		// Resets the input state after each test, such as focus left by the combo's menu.
		void TearDown() override { FSlateApplicationBase::ResetInputState(); }
	};
} // namespace

TEST_F(HostSlateSelection, ComboSelectionEventsCarryTheirKindAndRepeatsAreSilent)
{
	// Each step has a trace name, an action on the fixture, and the selection and event it should
	// produce.
	struct FStep
	{
		const char* Name;
		std::function<void(FComboFixture&)> Act;
		int32 ExpectedItem;                        // -1: null
		TOptional<ESelectInfo::Type> ExpectedKind; // unset: no event
	};
	// The steps share one fixture and run in order. Each repeat finds its item already selected,
	// so it must produce no event.
	const FStep Steps[] = {
	    {"set from code", [](FComboFixture& F) { F.Combo->SetSelectedItem(F.Options[1]); }, 1, ESelectInfo::Direct},
	    {"set the same from code", [](FComboFixture& F) { F.Combo->SetSelectedItem(F.Options[1]); }, 1, {}},
	    {"user picks another",
	     [](FComboFixture& F) { EXPECT_TRUE(F.Surface->PickComboOption(F.Combo.ToSharedRef(), 2)); }, 2,
	     ESelectInfo::OnMouseClick},
	    {"user picks the selected one",
	     [](FComboFixture& F) { EXPECT_TRUE(F.Surface->PickComboOption(F.Combo.ToSharedRef(), 2)); },
	     2,
	     {}},
	    {"clear", [](FComboFixture& F) { F.Combo->ClearSelection(); }, -1, ESelectInfo::Direct},
	    {"clear again", [](FComboFixture& F) { F.Combo->ClearSelection(); }, -1, {}},
	};
	FComboFixture Fixture;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// Clearing Events first means only the current step's events are checked.
		Fixture.Events.Empty();
		Step.Act(Fixture);
		// An expected index of -1 means the selection should be null.
		const FItem Expected = Step.ExpectedItem < 0 ? FItem() : Fixture.Options[Step.ExpectedItem];
		EXPECT_EQ(Fixture.Combo->GetSelectedItem(), Expected);
		// The menu must be closed after every step, including picks made through it.
		EXPECT_FALSE(Fixture.Combo->IsOpen());
		if (Step.ExpectedKind.IsSet())
		{
			ASSERT_EQ(Fixture.Events.Num(), 1);
			EXPECT_EQ(Fixture.Events[0].Key, Expected);
			EXPECT_EQ(Fixture.Events[0].Value, Step.ExpectedKind.GetValue());
		}
		else
		{
			EXPECT_TRUE(Fixture.Events.IsEmpty());
		}
	}
}

TEST_F(HostSlateSelection, ComboMenuRowsComeFromTheOptionsWhenOpenedAndOnRefresh)
{
	FComboFixture Fixture;
	// No rows exist until the menu is first read.
	EXPECT_EQ(Fixture.Generated, 0);
	const TArray<FString> First = {TEXT("Harbour"), TEXT("Quarry"), TEXT("Mill")};
	// Reading the menu texts generates one row for each of the three options.
	EXPECT_EQ(Fixture.Surface->GetComboOptionTexts(Fixture.Combo.ToSharedRef()), First);
	EXPECT_EQ(Fixture.Generated, 3);

	// The options are replaced wholesale, as a panel rebuilding its selector does.
	Fixture.Options = MakeItems({TEXT("Dock"), TEXT("Pier")});
	// RefreshOptions rereads the array, so the menu now offers the two new items.
	Fixture.Combo->RefreshOptions();
	const TArray<FString> Second = {TEXT("Dock"), TEXT("Pier")};
	EXPECT_EQ(Fixture.Surface->GetComboOptionTexts(Fixture.Combo.ToSharedRef()), Second);
	EXPECT_TRUE(Fixture.Surface->PickComboOptionWithText(Fixture.Combo.ToSharedRef(), TEXT("Pier")));
	// The selection is the new "Pier" item, compared by pointer.
	EXPECT_EQ(Fixture.Combo->GetSelectedItem(), Fixture.Options[1]);
	// "Harbour" left the options with the old array, so it cannot be picked.
	EXPECT_FALSE(Fixture.Surface->PickComboOptionWithText(Fixture.Combo.ToSharedRef(), TEXT("Harbour")));
	// The button keeps the caller's content.
	EXPECT_TRUE(Fixture.Surface->FindText(TEXT("Workspace")).IsValid());
}

TEST_F(HostSlateSelection, TextComboStartsOnItsInitialItemAndShowsThePick)
{
	TArray<FItem> Options = MakeItems({TEXT("1080p"), TEXT("1440p"), TEXT("2160p")});
	TArray<ESelectInfo::Type> Kinds;
	TSharedPtr<STextComboBox> Combo;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Combo, STextComboBox)
	                                              .OptionsSource(&Options)
	                                              .InitiallySelectedItem(Options[2])
	                                              .OnSelectionChanged_Lambda([&Kinds](FItem, ESelectInfo::Type Kind)
	                                                                         { Kinds.Add(Kind); })],
	    FVector2D(200, 60));

	// The initial item shows on the button without raising any selection event.
	EXPECT_TRUE(Surface.FindText(TEXT("2160p")).IsValid());
	EXPECT_TRUE(Kinds.IsEmpty());
	EXPECT_TRUE(Surface.PickComboOptionWithText(Combo.ToSharedRef(), TEXT("1440p")));
	EXPECT_EQ(Combo->GetSelectedItem(), Options[1]);
	EXPECT_TRUE(Surface.FindText(TEXT("1440p")).IsValid());
	// A pick made through the menu raises exactly one event, of kind OnMouseClick.
	EXPECT_EQ(Kinds, TArray<ESelectInfo::Type>({ESelectInfo::OnMouseClick}));
}

TEST_F(HostSlateSelection, ListRowsFollowRefreshesAndScrollToTheBottom)
{
	TArray<FItem> Lines;
	TSharedPtr<SListView<FItem>> List;
	int32 Made = 0;
	FHostSlate Surface(
	    SAssignNew(List, SListView<FItem>)
	        .ListItemsSource(&Lines)
	        .SelectionMode(ESelectionMode::None)
	        .ItemHeight(17)
	        .OnGenerateRow_Lambda(
	            [&Made](FItem Item, const TSharedRef<STableViewBase>& Owner)
	            {
		            ++Made;
		            return SNew(STableRow<FItem>, Owner)
		                .Padding(
		                    FMargin(0, 1, 0,
		                            1))[SNew(SBox).HeightOverride(15)[SNew(STextBlock).Text(FText::FromString(*Item))]];
	            }),
	    FVector2D(200, 100));

	// The lines are added after the list is built, so the list does not yet know about them.
	for (int32 Index = 1; Index <= 20; ++Index)
	{
		Lines.Add(MakeShared<FString>(FString::Printf(TEXT("line %d"), Index)));
	}
	// Rows are not made until a refresh is requested.
	EXPECT_EQ(List->GetNumGeneratedChildren(), 0);
	List->RequestListRefresh();
	List->ScrollToBottom();
	// After the refresh and the scroll, all 20 rows have been made, one call per line.
	EXPECT_EQ(List->GetNumGeneratedChildren(), 20);
	EXPECT_EQ(Made, 20);
	EXPECT_TRUE(List->IsScrolledToBottom());
	const TSharedPtr<STextBlock> Last = Surface.FindText(TEXT("line 20"));
	ASSERT_TRUE(Last.IsValid());
	// Each row is 15 high plus 1 of padding above and below, or 17 in all. The last text ends 1
	// unit above the 100-unit bottom.
	EXPECT_EQ(Surface.GetRect(Last.ToSharedRef()).Bottom, 99);
	// The row made for the twentieth line reports index 19.
	EXPECT_EQ(List->WidgetFromItem(Lines[19])->GetIndexInList(), 19);
}

TEST_F(HostSlateSelection, RowPressesSelectOnlyWhenTheListAllowsIt)
{
	// A blue brush for selected rows lets a selection be seen in the painted pixels.
	const FSlateColorBrush Selected(FLinearColor(FColor(0, 0, 255)));
	FTableRowStyle RowStyle = FTableRowStyle::GetDefault();
	RowStyle.SetActiveBrush(Selected).SetActiveHoveredBrush(Selected);
	// Each mode gets new items, a new list and a new surface.
	for (ESelectionMode::Type Mode : {ESelectionMode::None, ESelectionMode::Single})
	{
		SCOPED_TRACE(int32(Mode));
		TArray<FItem> Items = MakeItems({TEXT("a"), TEXT("b")});
		TArray<ESelectInfo::Type> Kinds;
		int32 ParentPresses = 0;
		TSharedPtr<SListView<FItem>> List;
		// The parent border counts the presses that reach it. A press the row does not handle
		// passes through to the border.
		FHostSlate Surface(
		    SNew(SBorder).Padding(0).OnMouseButtonDown_Lambda(
		        [&ParentPresses](const FGeometry&, const FPointerEvent&)
		        {
			        ++ParentPresses;
			        return FReply::Handled();
		        })[SAssignNew(List, SListView<FItem>)
		               .ListItemsSource(&Items)
		               .SelectionMode(Mode)
		               .OnSelectionChanged_Lambda([&Kinds](FItem, ESelectInfo::Type Kind) { Kinds.Add(Kind); })
		               .OnGenerateRow_Lambda(
		                   [&RowStyle](FItem Item, const TSharedRef<STableViewBase>& Owner)
		                   {
			                   return SNew(STableRow<FItem>, Owner)
			                       .Style(&RowStyle)[SNew(SBox).HeightOverride(
			                           20)[SNew(STextBlock).Text(FText::FromString(*Item))]];
		                   })],
		    FVector2D(100, 60));

		// Clicks the text of the second row.
		Surface.ClickText(TEXT("b"));
		const bool bSelects = Mode != ESelectionMode::None;
		EXPECT_EQ(List->IsItemSelected(Items[1]), bSelects);
		EXPECT_EQ(Kinds.Num(), bSelects ? 1 : 0);
		// In Single mode the row handles the press. In None mode the press reaches the border
		// instead.
		EXPECT_EQ(ParentPresses, bSelects ? 0 : 1);
		// The selected row draws the style's active brush behind its text.
		EXPECT_EQ(Surface.GetPixel(95, 30) == FColor(0, 0, 255, 255), bSelects);
	}
}
