// The Notes tab's conversation overlay: replies in order as bubbles, the reply box that sends once, the status
// button, stale answers, a refetch while open, the tab's painted states, and its handlers going with it.

#include "Host/HostSlateImage.h"
#include "NotesTabTestSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"

using namespace OstraNotesTabTest;
using Access = FOstraNotesTabTestAccess;

namespace
{
	const FLinearColor Orange(0.65f, 0.06f, 0.01f);

	/** A reply as the service lists it. */
	FString ReplyJson(const FString& Id, const FString& Body, const FString& UserId, const FString& Date,
	                  const FString& Author)
	{
		return FString::Printf(TEXT("{\"id\": \"%s\", \"body\": \"%s\", \"date_created\": \"%s\", ")
		                           TEXT("\"author\": {\"id\": \"%s\", \"name\": \"%s\", \"state\": \"live\"}}"),
		                       *Id, *Body, *Date, *UserId, *Author);
	}

	class NotesTabConversationTest : public NotesTabTest
	{
	protected:
		void SetUp() override
		{
			NotesTabTest::SetUp();
			// Requests about notes, replies and status wait for the test to answer them.
			FHostHttp::SetScript(
			    [](const FHostHttpRecordedRequest& Request, FHostHttpScriptedReply& Reply)
			    {
				    if (Request.URL.Contains(TEXT("/notes")))
				    {
					    return false;
				    }
				    Reply = FHostHttpScriptedReply::Json(200, TEXT("{\"items\": [], \"next\": null}"));
				    return true;
			    });
			FOstraNote Old = MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a"));
			Old.AssetVersion = 2;
			Old.AssetLatestVersion = 3;
			Notes = {Old, MakeNote(TEXT("n2"), TEXT("Rail"), TEXT("node-a"))};
			// The asset becomes active with the tab open, so that no first fetch runs.
			Open();
			SelectAsset();
			SetNotes(Notes);
			ASSERT_TRUE(Slate->ClickText(TEXT("NODE-A")));
		}

		/** Clicks a note's row, as a user opens its conversation. */
		void OpenRow(const FString& Title)
		{
			ASSERT_TRUE(Slate->ClickText(Title));
			Slide();
		}

		/** Lets the overlay slide in or out; requests held for the test stay held. */
		void Slide()
		{
			FHostClock::Advance(1.0);
			Slate->Tick();
		}

		/** Index of the last request whose "VERB path" is Wanted; INDEX_NONE when there is none. */
		static int32 LastRequest(const FString& Wanted)
		{
			const TArray<FString> All = Requested(0);
			for (int32 Index = All.Num() - 1; Index >= 0; --Index)
			{
				if (All[Index] == Wanted)
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}

		void AnswerReplies(const FString& NoteId, int32 Code, const TArray<FString>& Items)
		{
			const int32 Index = LastRequest(TEXT("GET notes/") + NoteId + TEXT("/replies"));
			ASSERT_NE(Index, INDEX_NONE);
			Answer(Index, Code,
			       FString::Printf(TEXT("{\"items\": [%s], \"next\": null}"), *FString::Join(Items, TEXT(", "))));
			Slate->Layout();
		}

		TSharedPtr<SEditableTextBox> ReplyBox() { return Slate->FindWidget<SEditableTextBox>(1); }

		TArray<FOstraNote> Notes;
	};

	TEST_F(NotesTabConversationTest, AConversationShowsItsRepliesOldestFirstWithTheUsersOwnOnTheRight)
	{
		OpenRow(TEXT("Lamp"));
		EXPECT_TRUE(Access::IsOverlayOpen(*Tab));
		EXPECT_TRUE(Slate->FindText(TEXT("No comments yet.")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("node-a  \u00B7  v2 of 3")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Mark Resolved")).IsValid());

		AnswerReplies(
		    TEXT("n1"), 200,
		    {ReplyJson(TEXT("r3"), TEXT("Third"), TEXT("u2"), TEXT("yesterday afternoon"), TEXT("")),
		     ReplyJson(TEXT("r1"), TEXT("First"), TEXT("U1"), TEXT("2025-03-05T14:07:33Z"), TEXT("Ann")),
		     ReplyJson(TEXT("r2"), TEXT("Second"), TEXT("u2"), TEXT("2025-03-06T09:00:00Z"), TEXT("Reviewer"))});
		EXPECT_FALSE(Slate->FindText(TEXT("No comments yet.")).IsValid());
		const FSlateRect First = Slate->GetRect(Slate->FindText(TEXT("First")).ToSharedRef());
		const FSlateRect Second = Slate->GetRect(Slate->FindText(TEXT("Second")).ToSharedRef());
		const FSlateRect Third = Slate->GetRect(Slate->FindText(TEXT("Third")).ToSharedRef());
		EXPECT_LT(First.Top, Second.Top);
		EXPECT_LT(Second.Top, Third.Top);
		// The user's own reply is pushed right, the others left.
		EXPECT_GT(First.Left, Second.Left + 100.f);
		EXPECT_TRUE(Slate->FindText(TEXT("Ann  \u00B7  Mar 5, 2025  \u00B7  14:07")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Reviewer  \u00B7  Mar 6, 2025  \u00B7  09:00")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Unknown  \u00B7  yesterday aftern")).IsValid());

		// Back closes the conversation and slides it out.
		ASSERT_TRUE(Slate->ClickText(TEXT("\u2039")));
		EXPECT_FALSE(Access::IsOverlayOpen(*Tab));
		Slide();
		EXPECT_FALSE(Slate->FindText(TEXT("First")).IsValid());
	}

	TEST_F(NotesTabConversationTest, AReplyIsSentOnceAndItsLateAnswerLeavesAnotherConversationsTextAlone)
	{
		OpenRow(TEXT("Lamp"));
		ASSERT_TRUE(Slate->TypeInto(ReplyBox().ToSharedRef(), TEXT("  On it  ")));
		ASSERT_TRUE(Slate->ClickText(TEXT("Reply")));
		const int32 Post = LastRequest(TEXT("POST notes/n1/replies"));
		ASSERT_NE(Post, INDEX_NONE);
		EXPECT_EQ(OstraSubsystemTest::JsonMember(Recorded(Post).GetBodyAsString(), TEXT("body")), TEXT("On it"));
		// While it is on its way neither the button nor Enter sends it again.
		EXPECT_FALSE(Slate->FindButtonWithText(TEXT("Reply"))->IsEnabled());
		Slate->SetFocus(ReplyBox().ToSharedRef());
		Slate->PressEnter();
		Slate->ClickText(TEXT("Reply"));
		EXPECT_EQ(Requested(0).FilterByPredicate([](const FString& R) { return R.StartsWith(TEXT("POST")); }).Num(), 1);

		// The user moves to another note and starts typing there.
		ASSERT_TRUE(Slate->ClickText(TEXT("\u2039")));
		Slide();
		OpenRow(TEXT("Rail"));
		EXPECT_TRUE(Slate->FindButtonWithText(TEXT("Reply"))->IsEnabled());
		ASSERT_TRUE(Slate->TypeInto(ReplyBox().ToSharedRef(), TEXT("draft")));
		Answer(Post, 201, TEXT("{}"));
		Slate->Layout();
		EXPECT_EQ(ReplyBox()->GetText().ToString(), TEXT("draft"));

		// A failed post keeps the text and says so; the button is usable again.
		ASSERT_TRUE(Slate->ClickText(TEXT("Reply")));
		Answer(LastRequest(TEXT("POST notes/n2/replies")), 500, TEXT("{}"));
		Slate->Layout();
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to send reply.")).IsValid());
		EXPECT_EQ(ReplyBox()->GetText().ToString(), TEXT("draft"));
		EXPECT_TRUE(Slate->FindButtonWithText(TEXT("Reply"))->IsEnabled());

		// A success on the open note clears its box and the error line; blank text is never sent.
		ASSERT_TRUE(Slate->ClickText(TEXT("Reply")));
		Answer(LastRequest(TEXT("POST notes/n2/replies")), 201, TEXT("{}"));
		Slate->Layout();
		EXPECT_EQ(ReplyBox()->GetText().ToString(), FString());
		EXPECT_FALSE(Slate->FindText(TEXT("Failed to send reply.")).IsValid());
		const int32 Posts =
		    Requested(0).FilterByPredicate([](const FString& R) { return R.StartsWith(TEXT("POST")); }).Num();
		ASSERT_TRUE(Slate->TypeInto(ReplyBox().ToSharedRef(), TEXT("   ")));
		Slate->PressEnter();
		Slate->MoveFocusAway();
		EXPECT_EQ(Requested(0).FilterByPredicate([](const FString& R) { return R.StartsWith(TEXT("POST")); }).Num(),
		          Posts);
	}

	TEST_F(NotesTabConversationTest, StatusButtonAndFailedRequestsAndStaleReplies)
	{
		OpenRow(TEXT("Lamp"));
		ASSERT_TRUE(Slate->ClickText(TEXT("Mark Resolved")));
		const int32 Patch = LastRequest(TEXT("PATCH notes/n1"));
		ASSERT_NE(Patch, INDEX_NONE);
		EXPECT_EQ(OstraSubsystemTest::JsonMember(Recorded(Patch).GetBodyAsString(), TEXT("status")), TEXT("resolved"));
		Answer(Patch, 500, TEXT("{}"));
		Slate->Layout();
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to update status.")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("Mark Resolved")).IsValid());

		AnswerReplies(TEXT("n1"), 500, {});
		EXPECT_TRUE(Slate->FindText(TEXT("Failed to load replies.")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("No comments yet.")).IsValid());

		// Replies of a note the user left arrive after another note was opened: they are dropped.
		ASSERT_TRUE(Slate->ClickText(TEXT("\u2039")));
		Slide();
		OpenRow(TEXT("Lamp"));
		ASSERT_TRUE(Slate->ClickText(TEXT("\u2039")));
		Slide();
		OpenRow(TEXT("Rail"));
		AnswerReplies(TEXT("n1"), 200,
		              {ReplyJson(TEXT("r1"), TEXT("Lamp reply"), TEXT("u2"), TEXT("2025-03-05T14:07:33Z"), TEXT("A"))});
		EXPECT_FALSE(Slate->FindText(TEXT("Lamp reply")).IsValid());
		EXPECT_TRUE(Slate->FindText(TEXT("No comments yet.")).IsValid());
	}

	TEST_F(NotesTabConversationTest, ResolvedAndLegacyNotesAndARefetchWhileOpen)
	{
		Notes[0].Status = TEXT("Resolved");
		Notes[1].bIsLegacy = true;
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		SetNotes(Notes);
		OpenRow(TEXT("Lamp"));
		const TSharedPtr<SButton> Reopen = Slate->FindButtonWithText(TEXT("Reopen"));
		ASSERT_TRUE(Reopen.IsValid());
		AnswerReplies(TEXT("n1"), 200,
		              {ReplyJson(TEXT("r1"), TEXT("Kept"), TEXT("u2"), TEXT("2025-03-05T14:07:33Z"), TEXT("A"))});

		// A refetch keeps the same note open with the replies it showed, then fetches them again.
		const int32 Before = Requested(0).Num();
		SetNotes(Notes);
		EXPECT_TRUE(Access::IsOverlayOpen(*Tab));
		EXPECT_TRUE(Slate->FindText(TEXT("Kept")).IsValid());
		EXPECT_EQ(Requested(Before), TArray<FString>{TEXT("GET notes/n1/replies")});
		// Once the filters hide it, the next refetch closes the conversation without a slide.
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		EXPECT_TRUE(Access::IsOverlayOpen(*Tab));
		SetNotes(Notes);
		EXPECT_FALSE(Access::IsOverlayOpen(*Tab));
		EXPECT_FALSE(Slate->FindText(TEXT("Kept")).IsValid());

		OpenRow(TEXT("Rail"));
		EXPECT_TRUE(Slate->FindText(TEXT("Legacy note, replies no longer supported")).IsValid());
		EXPECT_FALSE(Slate->FindButtonWithText(TEXT("Reply")).IsValid());
	}

	TEST_F(NotesTabConversationTest, TheTabPaintsItsStates)
	{
		struct FProbe
		{
			int32 X, Y;
			FColor Colour;
		};
		const FColor Header = FLinearColor(FColor(0x23, 0x22, 0x21)).ToFColor(true);
		const FColor Body = FLinearColor(0.01f, 0.01f, 0.01f).ToFColor(true);
		const auto Check = [this](const FString& Name, std::initializer_list<FProbe> Probes)
		{
			ASSERT_TRUE(Slate->PaintToPng(Screenshot(Name)));
			for (const FProbe& Probe : Probes)
			{
				EXPECT_TRUE(OstraDashboardTest::PixelNear(Slate->GetPixel(Probe.X, Probe.Y), Probe.Colour))
				    << TCHAR_TO_UTF8(*Name) << " at " << Probe.X << "," << Probe.Y;
			}
		};
		Check(TEXT("list"), {{4, 4, Header}, {4, 740, Body}});
		OpenRow(TEXT("Lamp"));
		AnswerReplies(
		    TEXT("n1"), 200,
		    {ReplyJson(TEXT("r1"), TEXT("Warmer light here, please."), TEXT("u2"), TEXT("2025-03-05T14:07:33Z"),
		               TEXT("Reviewer")),
		     ReplyJson(TEXT("r2"), TEXT("Agreed, 3000 K?"), TEXT("u1"), TEXT("2025-03-05T15:00:00Z"), TEXT("Ann"))});
		const FSlateRect Own = Slate->GetRect(Slate->FindText(TEXT("Agreed, 3000 K?")).ToSharedRef());
		const FSlateRect Button = Slate->GetRect(Slate->FindButtonWithText(TEXT("Reply")).ToSharedRef());
		Check(TEXT("conversation"), {{int32(Own.Left) - 6, int32(Own.Top), Orange.ToFColor(true)},
		                             {int32(Button.Left) + 3, int32(Button.Top) + 3, Orange.ToFColor(true)}});

		// Empty, and loading: a fetch on its way shows what the tab had.
		Tab.Reset();
		Slate.Reset();
		Subsystem->Notes.Empty();
		Subsystem->ActiveAsset = FOstraAsset();
		Open();
		Check(TEXT("empty"), {{4, 4, Header}});
		EXPECT_TRUE(Slate->FindTextContaining(TEXT("No notes yet.")).IsValid());
		FHostHttp::SetScript([](const FHostHttpRecordedRequest&, FHostHttpScriptedReply&) { return false; });
		SelectAsset();
		Open();
		Check(TEXT("loading"), {{4, 4, Header}});
		EXPECT_EQ(FHostHttp::GetNumInFlight(), 1);
	}

	TEST_F(NotesTabConversationTest, ATabThatGoesAwayTakesItsHandlersWithIt)
	{
		const void* Old = &Tab->GetFlow();
		Slate.Reset();
		Tab.Reset();
		EXPECT_FALSE(Subsystem->OnAuthStateChanged.IsBoundToObject(Old));
		EXPECT_FALSE(Subsystem->OnAssetsChanged.IsBoundToObject(Old));
		EXPECT_FALSE(Subsystem->OnNotesChanged.IsBoundToObject(Old));
		Open();
		EXPECT_TRUE(Subsystem->OnNotesChanged.IsBoundToObject(&Tab->GetFlow()));
	}
} // namespace
