// The Notes tab as a user works it against the local review service: the seeded notes grouped by camera
// and by model with their counts, the chips and the search narrowing them, a conversation with its
// replies in order, a reply posted and shown, and a status toggled. Screenshots go to the build folder.

#include "NotesTabTestSupport.h"
#include "Process/ReviewServiceProcess.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SSearchBox.h"

using namespace OstraNotesTabTest;
using namespace OstraSubsystemTest;

namespace
{
	class NotesTabEndToEndTest : public OstraDashboardTest::DashboardTest
	{
	protected:
		void SetUp() override
		{
			DashboardTest::SetUp();
			FHostHttp::UseRealTransport();
			ASSERT_TRUE(Service.Start(OSTRA_REVIEW_SERVICE, TCHAR_TO_UTF8(*FPaths::Combine(Root, TEXT("Service")))));
			FHostHttp::MapOrigin(OstraService::BaseUrl,
			                     FString::Printf(TEXT("http://127.0.0.1:%d"), Service.GetPort()));
		}

		void TearDown() override
		{
			Slate.Reset();
			Tab.Reset();
			FHostEditor::Shutdown();
			Service.Stop();
			DashboardTest::TearDown();
		}

		/** Signs in with a session the service made, and selects the seeded lobby in the harbour project. */
		void SignInOnTheLobby()
		{
			const std::string Reply = LoopbackExchange(
			    Service.GetPort(), "POST /_control/sessions HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
			                       "application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
			const size_t At = Reply.find("\r\n\r\n");
			ASSERT_NE(At, std::string::npos);
			const FString SessionId = JsonMember(UTF8_TO_TCHAR(Reply.substr(At + 4).c_str()), TEXT("session_id"));
			ASSERT_FALSE(SessionId.IsEmpty());
			SaveSession(SessionId);
			StartEditor();
			ASSERT_TRUE(FHostLoop::PumpUntil([&] { return FHostHttp::GetNumInFlight() == 0; }, 30.0));
			ASSERT_TRUE(Subsystem->IsAuthenticated());
			FOstraProject Project;
			Project.Id = TEXT("prj-harbour");
			Project.Name = TEXT("Harbour Pavilion");
			Subsystem->SetActiveProject(Project);
			TArray<FOstraAsset> Assets;
			ASSERT_TRUE(FHostLoop::Await<TArray<FOstraAsset>>(
			    [&](auto Done) { Subsystem->FetchAssetsAsync(TEXT("prj-harbour"), MoveTemp(Done)); }, Assets));
			const FOstraAsset* Lobby =
			    Assets.FindByPredicate([](const FOstraAsset& Asset) { return Asset.Id == TEXT("ast-lobby"); });
			ASSERT_TRUE(Lobby);
			Subsystem->SetActiveAsset(*Lobby);
		}

		/** Pumps the editor loop, ticking the tab, until Condition holds. */
		bool PumpUntil(TFunction<bool()> Condition, double Seconds = 30.0)
		{
			return FHostLoop::PumpUntil(
			    [&]
			    {
				    Slate->Tick();
				    return Condition();
			    },
			    Seconds);
		}

		bool Shows(const FString& Text) { return Slate->FindText(Text).IsValid(); }

		static FString Screenshot(const FString& Name)
		{
			const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Notes"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			return FPaths::Combine(Folder, Name + TEXT(".png"));
		}

		OstraReview::FServiceProcess Service;
		TSharedPtr<SOstraNotesTab> Tab;
		TUniquePtr<FHostSlate> Slate;
	};

	TEST_F(NotesTabEndToEndTest, TheSeededNotesListedFilteredDiscussedAndResolved)
	{
		SignInOnTheLobby();
		Tab = SNew(SOstraNotesTab);
		Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(520, 760));
		ASSERT_TRUE(PumpUntil([&] { return Shows(TEXT("MODEL")); }));
		const FString Lobby = Subsystem->ActiveAsset.Name;
		EXPECT_TRUE(Shows(TEXT("Notes  \u00B7  ") + Lobby));

		// Camera: the render location of the grid node's two open notes and the facade photo's one; Model: the
		// chair's armrest.
		// The resolved legacy note stays hidden.
		EXPECT_TRUE(Shows(TEXT("OSTRANOTE_RENDERCAM_01")));
		EXPECT_TRUE(Shows(TEXT("[2 OPEN]")));
		EXPECT_TRUE(Shows(TEXT("ARMREST")));
		EXPECT_TRUE(Shows(TEXT("CAMERA")));
		EXPECT_TRUE(Shows(TEXT("3")));
		EXPECT_TRUE(Shows(TEXT("1")));
		EXPECT_EQ(Slate->GetAllTexts().FilterByPredicate([](const FString& T) { return T == TEXT("[1 OPEN]"); }).Num(),
		          2);
		EXPECT_FALSE(Shows(TEXT("(UNKNOWN)")));

		// The chips and the search narrow the list.
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		EXPECT_TRUE(Shows(TEXT("(UNKNOWN)")));
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		const TSharedPtr<SSearchBox> Search = Slate->FindWidget<SSearchBox>();
		ASSERT_TRUE(Slate->TypeInto(Search.ToSharedRef(), TEXT("bench")));
		EXPECT_TRUE(Shows(TEXT("\u270E  Move the bench")));
		EXPECT_FALSE(Shows(TEXT("Warmer light here")));
		EXPECT_FALSE(Shows(TEXT("ARMREST")));
		ASSERT_TRUE(Slate->Click(Search->HostGetClearButton().ToSharedRef()));
		ASSERT_TRUE(Slate->ClickText(TEXT("OSTRANOTE_RENDERCAM_01")));
		Slate->PaintToPng(Screenshot(TEXT("e2e_list")));

		// The conversation: the seeded replies oldest first.
		ASSERT_TRUE(Slate->ClickText(TEXT("Warmer light here")));
		ASSERT_TRUE(PumpUntil([&] { return Shows(TEXT("Yes, 3000 K.")); }));
		// The conversation finishes sliding in.
		PumpUntil([] { return false; }, 0.5);
		EXPECT_LT(Slate->GetRect(Slate->FindText(TEXT("Agreed, 3000 K?")).ToSharedRef()).Top,
		          Slate->GetRect(Slate->FindText(TEXT("Yes, 3000 K.")).ToSharedRef()).Top);

		// A reply posted comes back through the refetch, under the others.
		ASSERT_TRUE(
		    Slate->TypeInto(Slate->FindWidget<SEditableTextBox>(1).ToSharedRef(), TEXT("Done in the next pass.")));
		ASSERT_TRUE(Slate->ClickText(TEXT("Reply")));
		ASSERT_TRUE(PumpUntil([&] { return Shows(TEXT("Done in the next pass.")); }));
		EXPECT_LT(Slate->GetRect(Slate->FindText(TEXT("Yes, 3000 K.")).ToSharedRef()).Top,
		          Slate->GetRect(Slate->FindText(TEXT("Done in the next pass.")).ToSharedRef()).Top);
		Slate->PaintToPng(Screenshot(TEXT("e2e_conversation")));

		// The status: resolved on the service, and the button turns to Reopen; the filters still show the
		// conversation until it is closed.
		ASSERT_TRUE(Slate->ClickText(TEXT("Mark Resolved")));
		ASSERT_TRUE(PumpUntil([&] { return Shows(TEXT("Reopen")) || !FOstraNotesTabTestAccess::IsOverlayOpen(*Tab); }));
		const FOstraNote* Light = Subsystem->Notes.FindByPredicate([](const FOstraNote& Note)
		                                                           { return Note.Id == TEXT("note-lobby-light"); });
		ASSERT_TRUE(Light);
		EXPECT_EQ(Light->Status, TEXT("resolved"));
		// Hidden by the "Resolved" chip being off, the note's conversation went with the refetch.
		EXPECT_FALSE(FOstraNotesTabTestAccess::IsOverlayOpen(*Tab));
		ASSERT_TRUE(Slate->ClickText(TEXT("Resolved")));
		EXPECT_TRUE(Shows(TEXT("Warmer light here")));
		ASSERT_TRUE(Slate->ClickText(TEXT("Warmer light here")));
		EXPECT_TRUE(Shows(TEXT("Reopen")));
	}
} // namespace
