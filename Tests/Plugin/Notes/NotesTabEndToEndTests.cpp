// The Notes tab as a user works it against the local review service: the seeded notes grouped by camera
// and by model with their counts, the chips and the search narrowing them, a conversation with its
// replies in order, a reply posted and shown, a status toggled, a note framed in the level viewport, and a
// panorama, a photo and a model opened in the real viewer on a virtual display. Screenshots go to the build folder.

#include "HAL/PlatformProcess.h"
#include "Host/HostLevelViewport.h"
#include "Host/HostSampleLevel.h"
#include "LevelEditorViewport.h"
#include "Notes/OstraViewerLauncher.h"
#include "NotesTabTestSupport.h"
#include "XvfbDisplay.h"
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
			Subsystem->OnStatus.AddLambda([this](FString Line) { Status.Add(Line); });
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

		/** Clicks the Index-th drawn button whose tooltip is ToolTip. */
		bool ClickButton(const FString& ToolTip, int32 Index)
		{
			for (const TSharedRef<SButton>& Button : Slate->FindWidgets<SButton>())
			{
				if (Button->GetToolTipText().ToString() == ToolTip && Index-- == 0)
				{
					return Slate->Click(Button);
				}
			}
			return false;
		}

		static FString Screenshot(const FString& Name)
		{
			const FString Folder = FPaths::Combine(TEXT(OSTRA_BINARY_DIR), TEXT("Screenshots"), TEXT("Notes"));
			IFileManager::Get().MakeDirectory(*Folder, true);
			return FPaths::Combine(Folder, Name + TEXT(".png"));
		}

		OstraReview::FServiceProcess Service;
		TArray<FString> Status;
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

		// Camera: the grid node's two open notes, under the label of the render-location marker placed at
		// their capture position, and the facade photo's one; Model: the chair's armrest. The resolved legacy
		// note stays hidden.
		EXPECT_TRUE(Shows(TEXT("OSTRANOTE_RENDERCAM_01")));
		EXPECT_TRUE(Shows(TEXT("FACADE RENDER")));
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

	/** Whether the file exists with some content. */
	bool HasFile(const FString& Path)
	{
		return IFileManager::Get().FileSize(*Path) > 0;
	}

	TEST_F(NotesTabEndToEndTest, ANoteFramedInTheLevelAndPreviewedInTheViewer)
	{
		SignInOnTheLobby();
		FString LevelError;
		ASSERT_TRUE(FHostSampleLevel::LoadIntoEditorWorld(&LevelError)) << TCHAR_TO_UTF8(*LevelError);
		FLevelEditorViewportClient* Viewport = FHostEditor::FocusLevelViewport();
		ASSERT_TRUE(Viewport);
		Viewport->SetViewLocation(FVector(-1500, -1300, 900));
		Viewport->SetViewRotation(FRotator(-28, 40, 0));
		Tab = SNew(SOstraNotesTab);
		Slate = MakeUnique<FHostSlate>(Tab.ToSharedRef(), FVector2D(520, 760));
		ASSERT_TRUE(PumpUntil([&] { return Shows(TEXT("MODEL")); }));
		PumpUntil([] { return false; }, 0.5);
		// The grid node's card, named by the render-location marker at its capture position.
		ASSERT_TRUE(Slate->ClickText(TEXT("[2 OPEN]")));

		// The first row's frame button moves the level viewport to that note's marker.
		const FVector Before = Viewport->GetViewLocation();
		// The second row is the comment left on the grid node, whose marker sits where its view meets the level.
		ASSERT_TRUE(ClickButton(TEXT("Frame marker in viewport"), 1));
		EXPECT_NE(Viewport->GetViewLocation(), Before);
		const FString Framed = Screenshot(TEXT("e2e_framed"));
		ASSERT_TRUE(FHostLevelViewport::SaveScreenshot(Framed, 1280, 720));

		// Previews in the real viewer, on a virtual display: the panorama with its tiles, the photo, the model.
		ASSERT_TRUE(ostra::viewer::test::EnsureXvfbDisplay());
		const FString Preview = FOstraViewerLauncher::GetPreviewDir();
		struct FCase
		{
			const TCHAR* Card;
			const TCHAR* ToolTip;
			const TCHAR* File;
			const TCHAR* Shot;
		};
		const FCase Cases[] = {
		    {nullptr, TEXT("Preview panorama in the Ostra Viewer"), TEXT("preview_panorama_note-lobby-sketch.jpg"),
		     TEXT("e2e_viewer_panorama")},
		    {TEXT("FACADE RENDER"), TEXT("Preview photo in the Ostra Viewer"),
		     TEXT("preview_image_note-facade-sky.jpg"), TEXT("e2e_viewer_image")},
		    {TEXT("ARMREST"), TEXT("Preview model in the Ostra Viewer"), TEXT("preview_model_note-chair-arm.glb"),
		     TEXT("e2e_viewer_model")},
		};
		for (const FCase& Case : Cases)
		{
			if (Case.Card)
			{
				ASSERT_TRUE(Slate->ClickText(Case.Card)) << Case.Card;
			}
			Status.Empty();
			ASSERT_TRUE(ClickButton(Case.ToolTip, 0)) << Case.ToolTip;
			const FString File = FPaths::Combine(Preview, Case.File);
			const FString Data = FPaths::GetBaseFilename(File, false) + TEXT("_data.json");
			ASSERT_TRUE(PumpUntil([&] { return Status.Num() >= 1 && HasFile(File) && HasFile(Data); }, 60.0))
			    << Case.File;
			// A successful launch adds nothing after the opening line.
			PumpUntil([] { return false; }, 1.0);
			EXPECT_EQ(Status.Num(), 1) << TCHAR_TO_UTF8(*FString::Join(Status, TEXT(" / ")));
			// The viewer decodes and draws within a few seconds on a busy machine.
			FPlatformProcess::Sleep(6.f);
			const FString Shot = Screenshot(Case.Shot);
			const ostra::viewer::test::ProcessResult Grab = ostra::viewer::test::RunProcess(
			    {OSTRA_FFMPEG_PROGRAM, "-loglevel", "error", "-y", "-f", "x11grab", "-draw_mouse", "0", "-video_size",
			     "1280x1024", "-i", getenv("DISPLAY"), "-frames:v", "1", TCHAR_TO_UTF8(*Shot)});
			EXPECT_EQ(Grab.exitCode, 0) << Grab.standardError;
		}
		// The panorama's 32 tiles are in the cache folder named by the node's tile hash.
		TArray<FString> TileFolders;
		IFileManager::Get().FindFiles(TileFolders, *FPaths::Combine(Preview, TEXT("pano_tiles"), TEXT("*")), false,
		                              true);
		ASSERT_EQ(TileFolders.Num(), 1);
		TArray<FString> Tiles;
		IFileManager::Get().FindFiles(Tiles, *FPaths::Combine(Preview, TEXT("pano_tiles"), TileFolders[0], TEXT("*")),
		                              true, false);
		EXPECT_EQ(Tiles.Num(), 32);
	}
} // namespace
