// Text boxes and search boxes: typing, the kinds of commit, bound text, hints and the clear button.

#include "Application/SlateApplicationBase.h"
#include "Host/HostSlate.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSearchBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include <gtest/gtest.h>
#include <functional>

namespace
{
	/** Records every change and commit of a text box. */
	struct FTextEvents
	{
		// Each OnTextChanged value, in order.
		TArray<FString> Changes;
		// Each committed text, paired with the kind of commit.
		TArray<TPair<FString, ETextCommit::Type>> Commits;
	};

	/** A text box above a focusable button, both recording into Events. */
	struct FTextForm
	{
		// Both lambdas capture Events by reference, so Events must outlive the form's widgets.
		explicit FTextForm(FTextEvents& Events)
		{
			Root =
			    SNew(SVerticalBox) +
			    SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SEditableTextBox)
			                                          .HintText(FText::FromString(TEXT("New project name\u2026")))
			                                          .OnTextChanged_Lambda([&Events](const FText& Text)
			                                                                { Events.Changes.Add(Text.ToString()); })
			                                          .OnTextCommitted_Lambda(
			                                              [&Events](const FText& Text, ETextCommit::Type Kind) {
				                                              Events.Commits.Add({Text.ToString(), Kind});
			                                              })] +
			    SVerticalBox::Slot()
			        .AutoHeight()[SAssignNew(Other, SButton)[SNew(STextBlock).Text(FText::FromString(TEXT("Create")))]];
		}
		// The whole form, handed to FHostSlate as its content.
		TSharedPtr<SWidget> Root;
		TSharedPtr<SEditableTextBox> Box;
		// A second widget that can take focus, so a click on it draws focus away from the box.
		TSharedPtr<SButton> Other;
	};

	class HostSlateTextEntry : public ::testing::Test
	{
	protected:
		// Clears the application's input state after each test, so focus from one test does not
		// carry into the next.
		void TearDown() override { FSlateApplicationBase::ResetInputState(); }
	};
} // namespace

TEST_F(HostSlateTextEntry, EachWayOfLeavingTheBoxCommitsWithItsKind)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FHostSlate&, FTextForm&)> Leave;
		ETextCommit::Type Expected;
		bool bKeepsFocus;
	};
	// Each case leaves the box a different way. Only Enter keeps focus; moving or clearing focus
	// takes it away.
	const FCase Cases[] = {
	    {"Enter", [](FHostSlate& S, FTextForm&) { EXPECT_TRUE(S.PressEnter()); }, ETextCommit::OnEnter, true},
	    {"focus moved away", [](FHostSlate& S, FTextForm&) { S.MoveFocusAway(); }, ETextCommit::OnUserMovedFocus,
	     false},
	    {"click on another widget", [](FHostSlate& S, FTextForm& F) { S.Click(F.Other.ToSharedRef()); },
	     ETextCommit::OnUserMovedFocus, false},
	    {"focus cleared", [](FHostSlate& S, FTextForm&) { S.ClearFocus(); }, ETextCommit::OnCleared, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FTextEvents Events;
		// A fresh form and event log per case, so each case starts with no commits.
		FTextForm Form(Events);
		FHostSlate Surface(Form.Root.ToSharedRef(), FVector2D(300, 100));

		// TypeInto reports whether the box took the text. Stopping here keeps later checks from
		// running on an empty box.
		ASSERT_TRUE(Surface.TypeInto(Form.Box.ToSharedRef(), TEXT("Harbour")));
		// Typing alone commits nothing; only leaving the box does.
		EXPECT_TRUE(Events.Commits.IsEmpty());
		Case.Leave(Surface, Form);
		// Each way of leaving gives exactly one commit.
		ASSERT_EQ(Events.Commits.Num(), 1);
		EXPECT_EQ(Events.Commits[0].Key, TEXT("Harbour"));
		EXPECT_EQ(Events.Commits[0].Value, Case.Expected);
		EXPECT_EQ(Form.Box->HasKeyboardFocus(), Case.bKeepsFocus);
		// Committing leaves the typed text in the box.
		EXPECT_EQ(Form.Box->GetText().ToString(), TEXT("Harbour"));
	}
}

TEST_F(HostSlateTextEntry, EveryKeystrokeAndBackspaceReportsTheNewText)
{
	FTextEvents Events;
	FTextForm Form(Events);
	FHostSlate Surface(Form.Root.ToSharedRef(), FVector2D(300, 100));

	// Typing "Dock" gives four changes, one per character.
	Surface.TypeInto(Form.Box.ToSharedRef(), TEXT("Dock"));
	// A Backspace key press and each "\b" in typed text remove one character each, giving Doc, Do,
	// D.
	Surface.PressKey(EKeys::BackSpace);
	Surface.TypeText(TEXT("\b\b"));
	const TArray<FString> Expected = {TEXT("D"),   TEXT("Do"), TEXT("Doc"), TEXT("Dock"),
	                                  TEXT("Doc"), TEXT("Do"), TEXT("D")};
	EXPECT_EQ(Events.Changes, Expected);
	// Setting the text from code is no edit.
	Form.Box->SetText(FText::FromString(TEXT("Quay")));
	// The count is unchanged, so SetText raised no OnTextChanged.
	EXPECT_EQ(Events.Changes.Num(), Expected.Num());
	EXPECT_EQ(Form.Box->GetText().ToString(), TEXT("Quay"));
}

TEST_F(HostSlateTextEntry, BoundTextIsShownUntilEditedAndADisabledBoxTakesNoFocus)
{
	// Captured by reference, so the box's text attribute reads the current template.
	FString Template = TEXT("{name}_{date}");
	bool bEnabled = false;
	TSharedPtr<SEditableTextBox> Box;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Box, SEditableTextBox)
	                                              .Text_Lambda([&Template] { return FText::FromString(Template); })
	                                              .IsEnabled_Lambda([&bEnabled] { return bEnabled; })],
	    FVector2D(300, 60));

	// Changed after construction. The box still shows the new value because its text is bound to
	// the lambda.
	Template = TEXT("{name}");
	EXPECT_EQ(Box->GetText().ToString(), TEXT("{name}"));
	// While IsEnabled returns false, TypeInto fails and the box takes no focus.
	EXPECT_FALSE(Surface.TypeInto(Box.ToSharedRef(), TEXT("x")));
	bEnabled = true;
	// Once enabled, typing appends to the bound text shown, giving "{name}" + "_v2".
	EXPECT_TRUE(Surface.TypeInto(Box.ToSharedRef(), TEXT("_v2")));
	EXPECT_EQ(Box->GetText().ToString(), TEXT("{name}_v2"));
}

TEST_F(HostSlateTextEntry, SearchBoxClearButtonEmptiesTheTextAndReportsIt)
{
	TArray<FString> Changes;
	TSharedPtr<SSearchBox> Search;
	FHostSlate Surface(
	    SNew(SVerticalBox) +
	        SVerticalBox::Slot().AutoHeight()[SAssignNew(Search, SSearchBox)
	                                              .HintText(FText::FromString(TEXT("Search notes...")))
	                                              .OnTextChanged_Lambda([&Changes](const FText& Text)
	                                                                    { Changes.Add(Text.ToString()); })],
	    FVector2D(300, 60));

	// Receives the clear button's geometry when GetGeometry finds it on the surface.
	FGeometry Clear;
	// With no text, the clear button has no geometry on the surface.
	EXPECT_FALSE(Surface.GetGeometry(Search->HostGetClearButton().ToSharedRef(), Clear));
	// Five characters give five changes, and the clear button appears.
	Surface.TypeInto(Search.ToSharedRef(), TEXT("crack"));
	ASSERT_TRUE(Surface.GetGeometry(Search->HostGetClearButton().ToSharedRef(), Clear));
	EXPECT_TRUE(Surface.Click(Search->HostGetClearButton().ToSharedRef()));
	EXPECT_EQ(Changes.Last(), TEXT(""));
	// Six changes: one per letter of "crack" and one empty string from the clear.
	EXPECT_EQ(Changes.Num(), 6);
	EXPECT_TRUE(Search->GetText().IsEmpty());
	// Clearing empties the text but leaves the hint.
	EXPECT_EQ(Search->GetHintText().ToString(), TEXT("Search notes..."));
	// Once empty, the clear button is gone from the surface again.
	EXPECT_FALSE(Surface.GetGeometry(Search->HostGetClearButton().ToSharedRef(), Clear));
}
