// The Notes tab's flow without its widgets: what its observers are told as a conversation is opened,
// answered, refetched and closed, and a flow let go with requests on their way.

#include "NotesTabTestSupport.h"

using namespace OstraNotesTabTest;

namespace
{
	class NotesFlowTest : public NotesTabTest
	{
	protected:
		void SetUp() override
		{
			NotesTabTest::SetUp();
			// Requests about notes wait for the test to answer them.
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
			SelectAsset();
			Subsystem->Notes = {MakeNote(TEXT("n1"), TEXT("Lamp"), TEXT("node-a")),
			                    MakeNote(TEXT("n2"), TEXT("Rail"), TEXT("node-a"))};
			Flow = MakeShared<FOstraNotesFlow>();
			Flow->OnConversationChanged.AddLambda([this](EOstraNoteConversationChange Change) { Changes.Add(Change); });
			Flow->Start();
		}

		TSharedPtr<FOstraNote> Listed(int32 Index) const { return Flow->GetCameraGroups()[0].Notes[Index]; }

		/** Index of the last request whose URL holds Part; INDEX_NONE when there is none. */
		static int32 LastRequest(const FString& Part)
		{
			const TArray<FHostHttpRecordedRequest> All = FHostHttp::GetRecordedRequests();
			for (int32 Index = All.Num() - 1; Index >= 0; --Index)
			{
				if (All[Index].URL.Contains(Part))
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}

		TSharedPtr<FOstraNotesFlow> Flow;
		TArray<EOstraNoteConversationChange> Changes;
	};

	TEST_F(NotesFlowTest, TheConversationTellsItsObserversWhatChanged)
	{
		using E = EOstraNoteConversationChange;
		ASSERT_EQ(Flow->GetCameraGroups().Num(), 1);
		Flow->OpenNote(Listed(0));
		EXPECT_EQ(Changes, TArray<E>{E::Opened});
		Answer(LastRequest(TEXT("notes/n1/replies")), 200,
		       TEXT("{\"items\": [{\"id\": \"r1\", \"body\": \"Warmer\", \"date_created\": \"2025-03-05T14:07:33Z\", ")
		           TEXT("\"author\": {\"id\": \"u2\", \"name\": \"A\", \"state\": \"live\"}}], \"next\": null}"));
		EXPECT_EQ(Changes.Last(), E::RepliesArrived);

		// A refetch keeps the note open with the replies it had, without a slide.
		Subsystem->OnNotesChanged.Broadcast();
		EXPECT_EQ(Changes.Last(), E::Reloaded);
		ASSERT_TRUE(Flow->IsConversationOpen());
		EXPECT_EQ(Flow->GetActiveNote()->Replies.Num(), 1);

		// A refetch that no longer lists the note closes it, also without a slide.
		Subsystem->Notes[0].Status = TEXT("resolved");
		Subsystem->OnNotesChanged.Broadcast();
		EXPECT_FALSE(Flow->IsConversationOpen());
		EXPECT_EQ(Changes, (TArray<E>{E::Opened, E::RepliesArrived, E::Reloaded}));

		// Another asset closes the conversation with a slide, whether one is open or not, and turns the filters off.
		Flow->SetShowResolved(true);
		Flow->OpenNote(Listed(1));
		Subsystem->OnAssetsChanged.Broadcast();
		Subsystem->OnAssetsChanged.Broadcast();
		EXPECT_EQ(Changes, (TArray<E>{E::Opened, E::RepliesArrived, E::Reloaded, E::Opened, E::Closed, E::Closed}));
		EXPECT_FALSE(Flow->IsConversationOpen());
		EXPECT_FALSE(Flow->IsShowingResolved());
	}

	TEST_F(NotesFlowTest, AFlowLetGoWithRequestsOnTheirWayIsGoneAtOnceAndItsAnswersDoNothing)
	{
		FHostHttp::SetScript([](const FHostHttpRecordedRequest&, FHostHttpScriptedReply&) { return false; });
		const int32 From = FHostHttp::GetNumRecordedRequests();
		Flow->OpenNote(Listed(0));
		Flow->PostReply(TEXT("On it"));
		Flow->ToggleStatus();
		Flow->OpenPreview(Listed(0));
		const int32 To = FHostHttp::GetNumRecordedRequests();
		ASSERT_EQ(To - From, 4);

		const TWeakPtr<FOstraNotesFlow> Weak = Flow;
		const void* Old = Flow.Get();
		Flow.Reset();
		// No request keeps it alive, and no event of the subsystem still reaches it.
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_FALSE(Subsystem->OnNotesChanged.IsBoundToObject(Old));
		EXPECT_FALSE(Subsystem->OnAssetsChanged.IsBoundToObject(Old));
		EXPECT_FALSE(Subsystem->OnAuthStateChanged.IsBoundToObject(Old));
		for (int32 Index = From; Index < To; ++Index)
		{
			Answer(Index, 500, TEXT("{}"));
		}
		EXPECT_FALSE(Status.Contains(TEXT("Failed to fetch the panorama, please try again.")));
	}
} // namespace
